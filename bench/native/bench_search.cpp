// Search for an absent 4-byte pattern in 256 MiB against memcpy.
//   build/native/bench_search [rounds]
#include <cstdlib>

#include "../common/SearchBench.h"

int main(int argc, char** argv) { return runSearchBench(argc > 1 ? std::atoi(argv[1]) : 7); }
