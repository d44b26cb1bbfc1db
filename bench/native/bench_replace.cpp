// Replace all with one million hits in 64 MiB against memcpy.
//   build/native/bench_replace [rounds]
#include <cstdlib>

#include "../common/ReplaceBench.h"

int main(int argc, char** argv) { return runReplaceBench(argc > 1 ? std::atoi(argv[1]) : 7); }
