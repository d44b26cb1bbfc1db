/*
 * Works out and range-checks offsets for the two dialogs, keeping no state.
 */
#include "tools/GotoMath.h"

int64_t gotoTarget(JumpMode mode, uint32_t caret, uint32_t value, uint32_t documentLength) {
    int64_t target = value;
    if (mode == JumpMode::Add) target = int64_t(caret) + value;
    // Caret 5 minus 8 gives -3 here, which the check below refuses; 32 bits would wrap to a huge
    // offset.
    if (mode == JumpMode::Sub) target = int64_t(caret) - value;
    if (target < 0 || target > int64_t(documentLength)) return -1;
    return target;
}

BlockField checkSelectBlock(uint32_t start, uint32_t end, uint32_t documentLength) {
    if (start >= documentLength) return BlockField::Start;
    if (end >= documentLength) return BlockField::End;
    return BlockField::None;
}

uint32_t selectBlockDefault(uint32_t caret, uint32_t documentLength) {
    // Caret 0 stays 0 in an empty document, where subtracting would wrap.
    return caret >= documentLength && caret > 0 ? caret - 1 : caret;
}
