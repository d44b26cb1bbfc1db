/*
 * Decides at run time which vector paths may run, by combining what the processor offers with two
 * switches for tests. Processor answers are worked out once and kept; the switches are read on
 * each call, so a change takes effect at the next query.
 */
#include "base/Simd.h"

namespace {
// Plain flags without synchronization: set them while no other thread is asking.
bool forcedScalar = false;
bool forcedBelowAvx2 = false;

bool processorHasSse2() {
#if VELMOR_HAVE_SSE2_CODE
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse2") != 0;
    }();
    return has;
#else
    return false;
#endif
}

bool processorHasSsse3() {
#if VELMOR_HAVE_SSE2_CODE
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse2") != 0 && __builtin_cpu_supports("ssse3") != 0;
    }();
    return has;
#else
    return false;
#endif
}

bool processorHasAvx2() {
#if VELMOR_HAVE_SSE2_CODE
    // The compiler's check includes the system's support for the registers.
    static const bool has = [] {
        __builtin_cpu_init();
        return processorHasSsse3() && __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
#else
    return false;
#endif
}
}  // namespace

bool useSse2() { return !forcedScalar && processorHasSse2(); }

bool useSsse3() { return !forcedScalar && processorHasSsse3(); }

// With only forceBelowAvx2(true), this returns false while useSsse3() still follows the processor.
bool useAvx2() { return !forcedScalar && !forcedBelowAvx2 && processorHasAvx2(); }

void forceScalarPaths(bool scalar) { forcedScalar = scalar; }

void forceBelowAvx2(bool below) { forcedBelowAvx2 = below; }
