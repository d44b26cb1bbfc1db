// The byte store's edge cases, run under Wine with the Win32 heap.
#include "../unit/test_bytestore.cpp"
