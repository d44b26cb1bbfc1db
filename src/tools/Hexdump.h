// Window-free hexdump text of a range of bytes, in the layout of the view
// (offset, hex bytes in groups of four, characters; one line per B bytes,
// lines apart by CR LF) or as one run of hex digits. Produced in chunks of
// whole lines so that a file export never holds the whole text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/Spans.h"

namespace hexdump {

enum class Layout { Default, HexLine };

struct Range {
    const CSpanReader* bytes;  // the document
    uint64_t first, last;   // inclusive, first <= last
    unsigned bytesPerLine;  // clamped to 1..85 like the view
    uint64_t base;          // added to the offsets shown (file offsets of a block);
                            // an offset shows at least 7 hex digits, as many as it needs
    Layout layout;
};

// The exact length of the text, in 64 bits.
uint64_t textSize(const Range& range);

// Room next() needs at least: one full line of 85 bytes, its line break and
// slack for whole-word stores.
constexpr size_t kMinRoom = 512;

// Whether full lines of 16 bytes use the vector kernel when the processor
// has one (the default); the table-driven path gives the same text.
void useVectorLines(bool on);

class CFormatter {
public:
    explicit CFormatter(const Range& range);
    // Writes the next whole lines (or hex digits) into out, room >= kMinRoom
    // bytes; the count written, 0 once the text is complete.
    size_t next(char* out, size_t room);
    bool finished() const { return done; }
    // Input bytes formatted so far, of total().
    uint64_t consumed() const { return done ? total() : uint64_t(at) - range.first; }
    uint64_t total() const { return uint64_t(range.last) - range.first + 1; }

private:
    size_t defaultLines(char* out, size_t room);
    size_t hexDigits(char* out, size_t room);
    // Makes the next n bytes from at readable through window: in place when
    // they are one span, else copied into staging (a line split across
    // spans).
    void fetch(uint64_t n);
    const uint8_t* bytesAt(uint64_t pos) const { return window + (pos - windowStart); }

    Range range;
    uint64_t at;  // the next byte to format
    bool done = false;
    unsigned lineLength;         // a full line after its offset digits, without break
    unsigned charColumn;         // where the characters start, after the offset digits
    uint16_t pairAt[85];         // where each byte's digits go, after the offset digits
    char blankLine[400];         // a full line's text after the offset: blanks
    const uint8_t* window = nullptr;
    uint64_t windowStart = 0;
    std::vector<uint8_t> staging;
};

}  // namespace hexdump
