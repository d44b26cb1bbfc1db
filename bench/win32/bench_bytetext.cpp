// The escaped byte text benchmark under Wine:
//   tests/wineenv.sh --state build/benchenv run wine build/bench/bench_bytetext.exe [rounds]
#include "../native/bench_bytetext.cpp"
