// The search and replace benchmarks under Wine, where msvcrt's memcpy and
// memchr differ from glibc's:
//   tests/wineenv.sh --state build/benchenv run wine build/bench/bench_search.exe [rounds]
#include <cstdlib>

#include "../common/ReplaceBench.h"
#include "../common/SearchBench.h"

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    return runSearchBench(rounds) | runReplaceBench(rounds);
}
