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
    uint64_t start;
    uint64_t count;
    bool inside;  // false: the range leaves the document; refuse it
};

// The range from the start offset and either the inclusive end offset
// (countForm false) or the byte count. An end exactly one below the start
// is the empty range; an end further below, or any range that leaves the
// documentLength bytes (the end slot is no byte), is outside. count is the
// count the range asks for (0 for an end further below the start).
CopyRange checkCopyRange(uint64_t start, uint64_t second, bool countForm, uint64_t documentLength);
