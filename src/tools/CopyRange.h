// The range rule of the Copy and Cut/Delete dialogs, and the reading of their
// digits-only count fields. Window-free.
#pragma once

#include <cstdint>

// A digits-only field as the dialogs read it: empty or unreadable text gives
// 0 (as the system's own reading does); a number beyond 32 bits is flagged.
struct CountField {
    uint32_t value;
    bool tooLarge;
};
CountField readCountField(const char* text);

struct CopyRange {
    uint32_t start;
    uint32_t count;
    bool inside;  // false: the range leaves the document; refuse it
};

// The range from the start offset and either the inclusive end offset
// (countForm false) or the byte count. An end exactly one below the start
// is the empty range; an end further below, or any range that leaves the
// documentLength bytes (the end slot is no byte), is outside. count is the
// 32-bit count the range asks for.
CopyRange checkCopyRange(uint32_t start, uint32_t second, bool countForm, uint32_t documentLength);
