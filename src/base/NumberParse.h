// Reading the number fields of the dialogs: decimal, or hexadecimal after a
// leading 'x' or 'X'. Window-free; the message boxes live in NumberEntry.
#pragma once

#include <cstdint>

enum class NumberError { None, InvalidDecimal, InvalidHex };

struct ParsedNumber {
    uint32_t value;     // 0xFFFFFFFF when error is not None
    NumberError error;
};

constexpr uint32_t kInvalidNumber = 0xFFFFFFFFu;

// The whole text must match; nothing is trimmed. "" and "x" read as 0.
// Values wrap modulo 2^32.
ParsedNumber parseNumberText(const char* text);

// The same number read for a position in 64 bits: the value modulo 2^64
// and whether the number went past 2^63 - 1, the largest position.
struct ParsedPosition {
    uint64_t value;     // 0 when error is not None
    bool beyond;        // more than kMaxPosition
    NumberError error;
};
constexpr uint64_t kMaxPosition = 0x7FFFFFFFFFFFFFFFull;
ParsedPosition parsePositionText(const char* text);
// What an offset field's number means in a document of documentSize bytes:
// up to 4 GiB it wraps modulo 2^32 as the 32-bit fields always did (the
// wrapped value is the one parseNumberText gives); in a larger document it
// is the 64-bit value, and a number past kMaxPosition is beyond every
// position (UINT64_MAX).
uint64_t positionValue(const ParsedPosition& parsed, uint64_t documentSize);
// The characters an offset field takes: 10 (up to 4 GiB), else 20.
unsigned positionFieldLimit(uint64_t documentSize);

// The value of a hexadecimal digit of either case, or -1.
int hexDigit(char c);

// A bare run of hexadecimal digits: 1 and the value (only the last eight
// digits survive), or 0 with value untouched when a character is no digit.
int parseHexDigits(const char* text, uint32_t* value);
