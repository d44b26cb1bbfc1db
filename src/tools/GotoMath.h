// The arithmetic of Goto Offset and Select Block. Window-free.
#pragma once

#include <cstdint>

enum class JumpMode { Absolute, Add, Sub };

// The caret's new offset for value in the mode, or -1 when it lies before
// offset 0 or beyond the end slot (documentLength). Computed without wrapping:
// adding past 2^32 or subtracting more than the caret is out of range.
// Positions and values are 64-bit (a value past 2^63 - 1 is out of range).
int64_t gotoTarget(JumpMode mode, uint64_t caret, uint64_t value, uint64_t documentLength);

// Which field of Select Block is out of range: a and b must name document bytes.
enum class BlockField { None, Start, End };
BlockField checkSelectBlock(uint64_t start, uint64_t end, uint64_t documentLength);

// The offset both Select Block fields show when there is no selection: the
// caret, or the last byte when the caret stands on the end slot.
uint64_t selectBlockDefault(uint64_t caret, uint64_t documentLength);
