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
// SSSE3 (byte shuffles) on top of SSE2, behind useSsse3().
#include <tmmintrin.h>
#define VELMOR_SSSE3 __attribute__((target("ssse3")))
#define VELMOR_SSSE3_INLINE __attribute__((target("ssse3"), always_inline)) inline
// AVX2 likewise, behind useAvx2() (which also asks the system keeps the
// 256-bit registers).
#include <immintrin.h>
#define VELMOR_AVX2 __attribute__((target("avx2")))
#define VELMOR_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline
#else
#define VELMOR_HAVE_SSE2_CODE 0
#define VELMOR_SSE2
#define VELMOR_SSE2_INLINE inline
#define VELMOR_SSSE3
#define VELMOR_SSSE3_INLINE inline
#define VELMOR_AVX2
#define VELMOR_AVX2_INLINE inline
#endif

// True when the vector paths may run: the processor has SSE2 and no test
// has asked for the scalar paths.
bool useSse2();
// The same for SSSE3 (which implies SSE2).
bool useSsse3();
bool useAvx2();
// Tests and benchmarks: force the scalar paths (true) or allow SSE2 again.
void forceScalarPaths(bool scalar);
// Tests: keep the paths below AVX2 (true) or allow AVX2 again.
void forceBelowAvx2(bool below);
