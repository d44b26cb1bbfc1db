#include "tools/Hexdump.h"

#include <cstring>

#include "view/RowText.h"
#include "view/ViewMath.h"

namespace hexdump {
namespace {

constexpr uint64_t kEightDigits = 0x10000000u;  // offsets from here on have eight digits

struct CharTable {
    char shown[256];
    CharTable() {
        for (int b = 0; b < 256; ++b) shown[b] = view::showsAsItself(uint8_t(b)) ? char(b) : '.';
    }
};

const CharTable& charTable() {
    static const CharTable table;
    return table;
}

unsigned hexFieldWidth(unsigned b) { return 3 * b - 1 + (b - 1) / 4; }

// Lines k in [0, lines) whose unwrapped offset start + k * step lies below x.
uint64_t linesBelow(uint64_t start, uint64_t step, uint64_t lines, uint64_t x) {
    if (x <= start) return 0;
    uint64_t n = (x - start + step - 1) / step;
    return n < lines ? n : lines;
}

const char kDigits[] = "0123456789abcdef";

// "%07lx" of value; returns the digit count (7 or 8).
inline unsigned putOffset(char* out, uint32_t value) {
    if (value >= kEightDigits) {
        for (int i = 7; i >= 0; --i, value >>= 4) out[i] = kDigits[value & 15];
        return 8;
    }
    for (int i = 6; i >= 0; --i, value >>= 4) out[i] = kDigits[value & 15];
    return 7;
}

}  // namespace

uint64_t textSize(const Range& range) {
    const uint64_t count = uint64_t(range.last) - range.first + 1;
    if (range.layout == Layout::HexLine) return 2 * count;
    const uint64_t b = view::clampBytesPerLine(range.bytesPerLine);
    const uint64_t lines = (count + b - 1) / b;
    const uint64_t full = 4 * b + 12 + (b - 1) / 4;
    const uint64_t lastBytes = count - (lines - 1) * b;
    uint64_t size = lines * full + 2 * (lines - 1) - (b - lastBytes);
    // Offsets are 32-bit and wrap; count the lines shown with eight digits.
    const uint64_t start = uint64_t(range.first) + range.base;
    const uint64_t wrap = 0x100000000ull;
    size += linesBelow(start, b, lines, wrap) - linesBelow(start, b, lines, kEightDigits);
    size += linesBelow(start, b, lines, 2 * wrap) - linesBelow(start, b, lines, wrap + kEightDigits);
    return size;
}

CFormatter::CFormatter(const Range& r) : range(r), at(r.first) {
    range.bytesPerLine = view::clampBytesPerLine(r.bytesPerLine);
    const unsigned b = range.bytesPerLine;
    const unsigned hexWidth = hexFieldWidth(b);
    charColumn = 3 + hexWidth + 3;
    lineLength = charColumn + b;
    std::memset(blankLine, ' ', sizeof(blankLine));
    unsigned x = 3;
    for (unsigned j = 0; j < b; ++j) {
        if (j) x += (j % 4 == 0) ? 2 : 1;
        pairAt[j] = uint16_t(x);
        x += 2;
    }
}

size_t CFormatter::next(char* out, size_t room) {
    if (done || room < kMinRoom) return 0;
    return range.layout == Layout::HexLine ? hexDigits(out, room) : defaultLines(out, room);
}

size_t CFormatter::hexDigits(char* out, size_t room) {
    const view::HexPairs& hex = view::hexPairs();
    uint64_t left = uint64_t(range.last) - at + 1;
    uint32_t n = uint32_t(left < room / 2 ? left : room / 2);
    const uint8_t* p = range.data + at;
    for (uint32_t i = 0; i < n; ++i) std::memcpy(out + 2 * i, hex.pair[p[i]], 2);
    if (n == left) done = true;
    else at += n;
    return 2 * size_t(n);
}

size_t CFormatter::defaultLines(char* out, size_t room) {
    const view::HexPairs& hex = view::hexPairs();
    const char* shown = charTable().shown;
    const unsigned b = range.bytesPerLine;
    // A line takes at most 8 offset digits, the rest and its break.
    const size_t worst = 8 + lineLength + 2;
    char* o = out;
    while (size_t(o - out) + worst <= room) {
        const uint8_t* p = range.data + at;
        const uint64_t left = uint64_t(range.last) - at + 1;
        o += putOffset(o, at + range.base);
        if (left > b) {
            std::memcpy(o, blankLine, lineLength);
            for (unsigned j = 0; j < b; ++j) std::memcpy(o + pairAt[j], hex.pair[p[j]], 2);
            char* chars = o + charColumn;
            for (unsigned j = 0; j < b; ++j) chars[j] = shown[p[j]];
            o += lineLength;
            o[0] = '\r';
            o[1] = '\n';
            o += 2;
            at += b;
            continue;
        }
        // The last line: missing bytes leave blanks in the hex field, and the
        // characters end with the last byte.
        const unsigned r = unsigned(left);
        std::memcpy(o, blankLine, charColumn + r);
        for (unsigned j = 0; j < r; ++j) std::memcpy(o + pairAt[j], hex.pair[p[j]], 2);
        char* chars = o + charColumn;
        for (unsigned j = 0; j < r; ++j) chars[j] = shown[p[j]];
        o += charColumn + r;
        done = true;
        break;
    }
    return size_t(o - out);
}

}  // namespace hexdump
