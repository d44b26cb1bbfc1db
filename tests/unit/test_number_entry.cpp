// Number fields: decimal, or hexadecimal after 'x'/'X', wrapping modulo 2^32.
#include <gtest/gtest.h>

#include <string>

#include "base/NumberParse.h"

namespace {

// Both halves of a result are listed because parseNumberText reports the value and the error
// separately. A refused text pairs kInvalidNumber with the error of the form it was read in: hex
// after a leading x, decimal otherwise.
struct Case {
    const char* text;
    uint32_t value;
    NumberError error;
};

// An empty field and a bare x both count as 0 without an error. Signs and spaces are refused, even
// at the ends. Too many digits are no error: x100000010 keeps its low 32 bits, 0x10, and
// 4294967297 leaves 1.
const Case kCases[] = {
    {"", 0, NumberError::None},
    {"x", 0, NumberError::None},
    {"X1f", 31, NumberError::None},
    {"x1F", 31, NumberError::None},
    {"31", 31, NumberError::None},
    {"0", 0, NumberError::None},
    {"0x10", kInvalidNumber, NumberError::InvalidDecimal},
    {"-1", kInvalidNumber, NumberError::InvalidDecimal},
    {"+5", kInvalidNumber, NumberError::InvalidDecimal},
    {" 5", kInvalidNumber, NumberError::InvalidDecimal},
    {"5 ", kInvalidNumber, NumberError::InvalidDecimal},
    {"12a", kInvalidNumber, NumberError::InvalidDecimal},
    {"xg", kInvalidNumber, NumberError::InvalidHex},
    {"x 1", kInvalidNumber, NumberError::InvalidHex},
    {"xx1", kInvalidNumber, NumberError::InvalidHex},
    {"x100000010", 0x10, NumberError::None},
    {"4294967296", 0, NumberError::None},
    {"4294967297", 1, NumberError::None},
    {"xffffffff", 0xFFFFFFFFu, NumberError::None},
    {"4294967295", 0xFFFFFFFFu, NumberError::None},
    {"4294967294", 0xFFFFFFFEu, NumberError::None},
    {"1234567890", 1234567890u, NumberError::None},
    {"xDeadBeef", 0xDEADBEEFu, NumberError::None},
};

}  // namespace

TEST(NumberEntry, EveryFormOfTheGrammar) {
    for (const Case& c : kCases) {
        ParsedNumber parsed = parseNumberText(c.text);
        EXPECT_EQ(parsed.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(int(parsed.error), int(c.error)) << '"' << c.text << '"';
    }
}

TEST(NumberEntry, HexDigitsStoreOnlyOnSuccess) {
    uint32_t value = 77;
    // The g comes after two good digits, so the 77 still in place shows that no partial result is
    // stored.
    EXPECT_EQ(parseHexDigits("12g4", &value), 0);
    EXPECT_EQ(value, 77u);
    EXPECT_EQ(parseHexDigits("", &value), 1);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(parseHexDigits("aBcDeF09", &value), 1);
    EXPECT_EQ(value, 0xABCDEF09u);
    // Nine digits make 36 bits, so the leading 1 falls out of the 32-bit value.
    EXPECT_EQ(parseHexDigits("123456789", &value), 1);  // the last eight digits survive
    EXPECT_EQ(value, 0x23456789u);
    EXPECT_EQ(parseHexDigits("x1", &value), 0);         // no prefix here
}

TEST(NumberEntry, NoCharacterBeyondAsciiDigitsIsADigit) {
    // Starts at 1 because a zero byte would make the text empty, which both parsers accept.
    for (int c = 1; c < 256; ++c) {
        char text[2] = {char(c), 0};
        bool decimal = c >= '0' && c <= '9';
        bool prefix = c == 'x' || c == 'X';  // the hex form with no digits
        bool hex = decimal || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        EXPECT_EQ(parseNumberText(text).error == NumberError::None, decimal || prefix) << c;
        uint32_t v = 0;
        EXPECT_EQ(parseHexDigits(text, &v) == 1, hex) << c;
    }
}
