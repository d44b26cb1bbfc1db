/*
 * Computes and checks target offsets from plain numbers, with no editor or window involved.
 */
#include "tools/GotoMath.h"

int64_t gotoTarget(JumpMode mode, uint64_t caret, uint64_t value, uint64_t documentLength) {
    // Every position is below 2^63: no sum or difference below wraps.
    constexpr uint64_t kMax = uint64_t(INT64_MAX);
    if (value > kMax || caret > kMax || documentLength > kMax) return -1;
    int64_t target = int64_t(value);
    if (mode == JumpMode::Add) {
        // Compared this way round because caret + value could exceed kMax.
        if (value > kMax - caret) return -1;
        target = int64_t(caret + value);
    }
    // May go negative: caret 5 minus 8 gives -3, which the next test refuses.
    if (mode == JumpMode::Sub) target = int64_t(caret) - int64_t(value);
    if (target < 0 || uint64_t(target) > documentLength) return -1;
    return target;
}

BlockField checkSelectBlock(uint64_t start, uint64_t end, uint64_t documentLength) {
    if (start >= documentLength) return BlockField::Start;
    if (end >= documentLength) return BlockField::End;
    return BlockField::None;
}

uint64_t selectBlockDefault(uint64_t caret, uint64_t documentLength) {
    // With 10 bytes, a caret at 10 gives 9. In an empty document 0 stays 0 and does not wrap.
    return caret >= documentLength && caret > 0 ? caret - 1 : caret;
}
