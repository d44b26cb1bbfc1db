// The document side of Cut/Delete, Paste and Copy (bench/native/bench_clipboard.cpp)
// under Wine:
//   tests/wineenv.sh --state build/benchenv run wine build/bench/bench_clipboard_store.exe [rounds]
#include "../native/bench_clipboard.cpp"
