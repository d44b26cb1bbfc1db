// Vector code on x86: SSE2 is used only inside functions marked VELMOR_SSE2
// and only when useSse2() says the processor has it (the 32-bit build does
// not assume it). Every vector path has a scalar twin with the same results.
#pragma once

#if defined(__i386__) || defined(__x86_64__)
#define VELMOR_HAVE_SSE2_CODE 1
#include <emmintrin.h>
#define VELMOR_SSE2 __attribute__((target("sse2")))
// Small vector helpers, always inlined into VELMOR_SSE2 functions.
#define VELMOR_SSE2_INLINE __attribute__((target("sse2"), always_inline)) inline
#else
#define VELMOR_HAVE_SSE2_CODE 0
#define VELMOR_SSE2
#define VELMOR_SSE2_INLINE inline
#endif

// True when the vector paths may run: the processor has SSE2 and no test
// has asked for the scalar paths.
bool useSse2();
// Tests and benchmarks: force the scalar paths (true) or allow SSE2 again.
void forceScalarPaths(bool scalar);
