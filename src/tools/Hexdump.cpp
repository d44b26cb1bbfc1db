#include "tools/Hexdump.h"

#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <tmmintrin.h>
#define VELMOR_HEXDUMP_SSSE3 1
#endif

#include "view/RowText.h"
#include "view/ViewMath.h"

namespace hexdump {
namespace {

constexpr uint64_t kEightDigits = 0x10000000u;  // offsets from here on have eight digits
constexpr unsigned kMaxOffsetDigits = 16;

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

// The digits "%07llx" gives value: 7 to 16.
inline unsigned offsetDigits(uint64_t value) {
    unsigned digits = 7;
    while (digits < kMaxOffsetDigits && (value >> (4 * digits)) != 0) ++digits;
    return digits;
}

// "%07llx" of value; returns the digit count.
inline unsigned putOffset(char* out, uint64_t value) {
    const unsigned digits = value < kEightDigits ? 7 : offsetDigits(value);
    for (int i = int(digits) - 1; i >= 0; --i, value >>= 4) out[i] = kDigits[value & 15];
    return digits;
}

#ifdef VELMOR_HEXDUMP_SSSE3

bool vectorLines = true;

bool haveSsse3() {
    static const bool have = __builtin_cpu_supports("ssse3");
    return have;
}

// Where the 16-byte line kernel puts each digit: after the offset digits
// come "   ", 16 pairs in groups of four, "   " and the characters; the
// digit d of byte j stands at 3 + 3j + j / 4 + d. Four 16-byte blocks cover
// everything before the characters.
struct LineMasks {
    int8_t fromLow[4][16];   // positions taken from the digits of bytes 0..7
    int8_t fromHigh[4][16];  // ... of bytes 8..15
    int8_t blanks[4][16];    // ' ' where neither writes
    LineMasks() {
        std::memset(fromLow, -128, sizeof(fromLow));
        std::memset(fromHigh, -128, sizeof(fromHigh));
        std::memset(blanks, ' ', sizeof(blanks));
        for (int j = 0; j < 16; ++j) {
            for (int d = 0; d < 2; ++d) {
                const int x = 3 + 3 * j + j / 4 + d;
                const int8_t digit = int8_t(2 * (j % 8) + d);  // in the interleaved digits of its half
                if (j < 8) fromLow[x / 16][x % 16] = digit;
                else fromHigh[x / 16][x % 16] = digit;
                blanks[x / 16][x % 16] = 0;
            }
        }
    }
};

const LineMasks& lineMasks() {
    static const LineMasks masks;
    return masks;
}

__attribute__((target("ssse3"))) inline __m128i loadMask(const int8_t* m) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(m));
}

// Bytes of v within [low, high], unsigned, as 0xFF.
__attribute__((target("ssse3"))) inline __m128i within(__m128i v, uint8_t low, uint8_t high) {
    const __m128i l = _mm_set1_epi8(char(low)), h = _mm_set1_epi8(char(high));
    return _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(v, l), v), _mm_cmpeq_epi8(_mm_min_epu8(v, h), v));
}

// Full lines of 16 bytes, each followed by CR LF: the hex digits by nibble
// lookups, spread into the field with its blanks by shuffles, and the
// characters by a printable mask. offset is the first line's shown offset;
// returns the bytes written.
__attribute__((target("ssse3"))) size_t vectorLines16(char* out, const uint8_t* p, uint64_t offset,
                                                     size_t lines) {
    const LineMasks& masks = lineMasks();
    const __m128i digits = _mm_setr_epi8('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f');
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i dot = _mm_set1_epi8('.');
    char* o = out;
    for (size_t line = 0; line < lines; ++line, p += 16, offset += 16) {
        o += putOffset(o, offset);
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hi = _mm_shuffle_epi8(digits, _mm_and_si128(_mm_srli_epi16(v, 4), nibble));
        const __m128i lo = _mm_shuffle_epi8(digits, _mm_and_si128(v, nibble));
        const __m128i first = _mm_unpacklo_epi8(hi, lo);
        const __m128i second = _mm_unpackhi_epi8(hi, lo);
        for (int b = 0; b < 4; ++b) {
            __m128i block = _mm_or_si128(_mm_shuffle_epi8(first, loadMask(masks.fromLow[b])),
                                         _mm_shuffle_epi8(second, loadMask(masks.fromHigh[b])));
            block = _mm_or_si128(block, loadMask(masks.blanks[b]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16 * b), block);
        }
        // Printable: 0x20..0x7E, 0x91..0x92, 0xA0..0xFF.
        const __m128i shown =
            _mm_or_si128(_mm_or_si128(within(v, 0x20, 0x7E), within(v, 0x91, 0x92)), within(v, 0xA0, 0xFF));
        const __m128i chars = _mm_or_si128(_mm_and_si128(shown, v), _mm_andnot_si128(shown, dot));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 56), chars);
        o[72] = '\r';
        o[73] = '\n';
        o += 74;
    }
    return size_t(o - out);
}

#else
bool vectorLines = false;
bool haveSsse3() { return false; }
size_t vectorLines16(char*, const uint8_t*, uint64_t, size_t) { return 0; }
#endif

}  // namespace

void useVectorLines(bool on) { vectorLines = on; }

uint64_t textSize(const Range& range) {
    const uint64_t count = uint64_t(range.last) - range.first + 1;
    if (range.layout == Layout::HexLine) return 2 * count;
    const uint64_t b = view::clampBytesPerLine(range.bytesPerLine);
    const uint64_t lines = (count + b - 1) / b;
    const uint64_t full = 4 * b + 12 + (b - 1) / 4;
    const uint64_t lastBytes = count - (lines - 1) * b;
    uint64_t size = lines * full + 2 * (lines - 1) - (b - lastBytes);
    // Seven digits at least: one more for each line whose offset reaches
    // 16^7, 16^8, … 16^15.
    const uint64_t start = range.first + range.base;
    for (unsigned d = 7; d < kMaxOffsetDigits; ++d) size += lines - linesBelow(start, b, lines, 1ull << (4 * d));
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

void CFormatter::fetch(uint64_t n) {
    const uint64_t left = uint64_t(range.last) - at + 1;
    if (n > left) n = left;
    windowStart = at;
    window = contiguousSpan(*range.bytes, at, at + n);
    if (window) return;
    staging.resize(size_t(n));
    range.bytes->read(at, size_t(n), staging.data());
    window = staging.data();
}

size_t CFormatter::next(char* out, size_t room) {
    if (done || room < kMinRoom) return 0;
    // What this call may format at most: half the room in hex digits, or
    // one line more than fit when every line were as short as its text
    // and break without the offset.
    fetch(range.layout == Layout::HexLine ? room / 2 : (room / (lineLength + 2) + 1) * range.bytesPerLine);
    return range.layout == Layout::HexLine ? hexDigits(out, room) : defaultLines(out, room);
}

size_t CFormatter::hexDigits(char* out, size_t room) {
    const view::HexPairs& hex = view::hexPairs();
    uint64_t left = uint64_t(range.last) - at + 1;
    uint32_t n = uint32_t(left < room / 2 ? left : room / 2);
    const uint8_t* p = bytesAt(at);
    for (uint32_t i = 0; i < n; ++i) std::memcpy(out + 2 * i, hex.pair[p[i]], 2);
    if (n == left) done = true;
    else at += n;
    return 2 * size_t(n);
}

size_t CFormatter::defaultLines(char* out, size_t room) {
    const view::HexPairs& hex = view::hexPairs();
    const char* shown = charTable().shown;
    const unsigned b = range.bytesPerLine;
    // A line takes at most the last offset's digits (8 at least), the rest
    // and its break.
    const unsigned lastDigits = offsetDigits(range.last + range.base);
    const size_t worst = (lastDigits > 8 ? lastDigits : 8) + lineLength + 2;
    char* o = out;
    if (b == 16 && vectorLines && haveSsse3()) {
        // Every line but the last is a full one with a break.
        const uint64_t full = (uint64_t(range.last) - at) / 16;
        uint64_t lines = room / worst;
        if (lines > full) lines = full;
        o += vectorLines16(o, bytesAt(at), at + range.base, size_t(lines));
        at += lines * 16;
    }
    while (size_t(o - out) + worst <= room) {
        const uint8_t* p = bytesAt(at);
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
