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

// The value of a hexadecimal digit of either case, or -1.
int hexDigit(char c);

// A bare run of hexadecimal digits: 1 and the value (only the last eight
// digits survive), or 0 with value untouched when a character is no digit.
int parseHexDigits(const char* text, uint32_t* value);
