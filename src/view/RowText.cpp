/*
 * Turns one row's offset and bytes into the null-terminated texts that the view draws, in buffers
 * the caller supplies. The hex pair table is built on first use and shared from then on. Both byte
 * formatters treat a null pointer as an empty row and cut the count to kMaxBytesPerLine, so their
 * texts stay within kRowTextSize.
 */
#include "view/RowText.h"

#include "view/ViewMath.h"

namespace view {
namespace {

const char kDigits[] = "0123456789abcdef";

HexPairs makeHexPairs() {
    HexPairs table;
    for (int b = 0; b < 256; ++b) {
        table.pair[b][0] = kDigits[b >> 4];
        table.pair[b][1] = kDigits[b & 15];
    }
    return table;
}

size_t limit(size_t count) { return count > kMaxBytesPerLine ? kMaxBytesPerLine : count; }

}  // namespace

const HexPairs& hexPairs() {
    static const HexPairs table = makeHexPairs();
    return table;
}

size_t formatOffset(char* out, uint64_t value) {
    // Leading zero nibbles are dropped down to seven digits: 0 gives 0000000, 0x12345678 gives all
    // eight of its digits.
    int digits = 16;
    while (digits > 7 && ((value >> ((digits - 1) * 4)) & 15) == 0) --digits;
    for (int i = 0; i < digits; ++i) out[i] = kDigits[(value >> ((digits - 1 - i) * 4)) & 15];
    out[digits] = 0;
    return size_t(digits);
}

size_t formatRowHex(char* out, const uint8_t* bytes, size_t count) {
    const HexPairs& table = hexPairs();
    count = bytes ? limit(count) : 0;
    char* p = out;
    for (size_t i = 0; i < count; ++i) {
        const char* pair = table.pair[bytes[i]];
        p[0] = pair[0];
        p[1] = pair[1];
        p[2] = ' ';
        p += 3;
    }
    *p = 0;
    return size_t(p - out);
}

size_t formatRowChars(char* out, const uint8_t* bytes, size_t count) {
    count = bytes ? limit(count) : 0;
    for (size_t i = 0; i < count; ++i) out[i] = showsAsItself(bytes[i]) ? char(bytes[i]) : '.';
    out[count] = 0;
    return count;
}

}  // namespace view
