/*
 * Chooses between vector and scalar code at run time: the processor is asked once, while the
 * override is read on each call.
 */
#include "tools/Simd.h"

namespace {
bool forcedScalar = false;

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
}  // namespace

bool useSse2() { return !forcedScalar && processorHasSse2(); }

void forceScalarPaths(bool scalar) { forcedScalar = scalar; }
