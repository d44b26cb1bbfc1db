// The texts and range rules of Modify Bits, Enter Decimal and the
// floating-point reading.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "tools/ValueText.h"

using namespace values;

TEST(ValueText, BitsAndOffsetTexts) {
    // The signed reading is the two's complement of the byte: 165 - 256 = -91. From 0x80 up the
    // two readings differ; below it, as with 0x25, they agree.
    EXPECT_EQ(bitsValueText(0xA5), "0xa5,  Signed -91,  Unsigned 165");
    EXPECT_EQ(bitsValueText(0x25), "0x25,  Signed 37,  Unsigned 37");
    EXPECT_EQ(bitsValueText(0xFF), "0xff,  Signed -1,  Unsigned 255");
    EXPECT_EQ(bitsValueText(0x80), "0x80,  Signed -128,  Unsigned 128");
    // Hex digits are not padded, so zero is "0x0" and not "0x00".
    EXPECT_EQ(bitsValueText(0), "0x0,  Signed 0,  Unsigned 0");
    EXPECT_EQ(offsetText(26), "26=0x1a");
    EXPECT_EQ(offsetText(0), "0=0x0");
    EXPECT_EQ(offsetText(0x7FFFFFFE), "2147483646=0x7ffffffe");
}

// A leading "x" marks hex, and an empty text or a lone "x" reads as 0. Numbers beyond 32 bits are
// all pinned to 0x100000000 with the overflow flag set, which keeps them apart from the valid
// 4294967295. The size of the number counts, not its length, so 42 behind many zeros is still 42.
// "0x10" is refused because its "x" is not the first character.
TEST(ValueText, WideNumbersNeverWrap) {
    struct Case {
        const char* text;
        bool valid;
        uint64_t value;
        bool overflow;
    };
    const Case cases[] = {
        {"", true, 0, false},
        {"x", true, 0, false},
        {"70000", true, 70000, false},
        {"x1F", true, 31, false},
        {"4294967295", true, 0xFFFFFFFFu, false},
        {"xffffffff", true, 0xFFFFFFFFu, false},
        {"4294967296", true, 0x100000000ull, true},  // a 32-bit reading gives 0
        {"9999999999", true, 0x100000000ull, true},
        {"x100000010", true, 0x100000000ull, true},
        {"00000000000000000000000000042", true, 42, false},
        {"-5", false, 0, false},
        {"0x10", false, 0, false},
        {"xg", false, 0, false},
        {" 1", false, 0, false},
    };
    for (const Case& c : cases) {
        WideNumber n = parseWideNumber(c.text);
        EXPECT_EQ(n.valid, c.valid) << c.text;
        // For a refused text the value and the overflow flag are not checked.
        if (!c.valid) continue;
        EXPECT_EQ(n.value, c.value) << c.text;
        EXPECT_EQ(n.overflow, c.overflow) << c.text;
    }
}

// For one and two bytes a value that is too large becomes the largest that fits, so 256 gives 255
// and 70000 gives 65535. For four bytes anything beyond 0xFFFFFFFF is refused; 0x100000000, the
// pinned result of parseWideNumber, is such a value.
TEST(ValueText, ValuesSaturateAndDoubleWordsBeyondAreRefused) {
    struct Case {
        uint64_t value;
        unsigned size;
        bool accepted;
        uint32_t out;
    };
    const Case cases[] = {
        {0, 1, true, 0},
        {255, 1, true, 255},
        {256, 1, true, 255},
        {0x100000000ull, 1, true, 255},  // "4294967296" left over from a wider size
        {70000, 2, true, 65535},
        {65535, 2, true, 65535},
        {0x100000000ull, 2, true, 65535},
        {0xFFFFFFFEu, 4, true, 0xFFFFFFFEu},
        {0xFFFFFFFFu, 4, true, 0xFFFFFFFFu},
        {0x100000000ull, 4, false, 0},
    };
    for (const Case& c : cases) {
        // The preset matches no expected result, so an accepted value that is never written out is
        // noticed.
        uint32_t out = 12345;
        EXPECT_EQ(saturateValue(c.value, c.size, &out), c.accepted) << c.value << "/" << c.size;
        if (c.accepted) {
            EXPECT_EQ(out, c.out) << c.value << "/" << c.size;
        }
    }
}

// A range fits when the count is positive and offset + size * times is at most the length: 16 + 2
// * 2 = 20 just fits. The sum must be formed in 64 bits. In 32 bits, 4 * 0x40000000 wraps to 0 and
// the last row would seem to fit, and offset 0xFFFFFFFF plus 4 would wrap to 3.
TEST(ValueText, DecimalRangeIn64Bits) {
    struct Case {
        uint32_t offset;
        unsigned size;
        int64_t times;
        uint32_t length;
        bool fits;
    };
    const Case cases[] = {
        {16, 2, 2, 20, true},             // ends exactly on the last byte
        {16, 2, 3, 21, false},            // one byte further
        {17, 4, 1, 20, false},
        {0, 1, 20, 20, true},
        {0, 1, 0, 20, false},
        {0, 1, -5, 20, false},            // a negative count is no count
        {0, 4, 2147483647, 0x7FFFFFFFu, false},
        {0, 1, 2147483647, 0x7FFFFFFFu, true},
        {1, 1, 2147483647, 0x7FFFFFFFu, false},
        {0xFFFFFFFFu, 4, 1, 0x7FFFFFFFu, false},
        {0x7FFFFFFFu, 1, 1, 0x7FFFFFFFu, false},
        {0x40000000u, 4, 0x40000000, 0x7FFFFFFFu, false},  // size * times wraps 32 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(decimalRangeFits(c.offset, c.size, c.times, c.length), c.fits)
            << c.offset << " " << c.size << " " << c.times << " " << c.length;
}

TEST(ValueText, EncodeAndDecodeInBothOrders) {
    // All the encodings share this buffer. A two-byte value leaves out[2] and out[3] as they were,
    // so only the first two are checked then.
    uint8_t out[4] = {};
    encodeValue(0x01020304u, 4, true, out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{4, 3, 2, 1}));
    encodeValue(1, 4, false, out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{0, 0, 0, 1}));
    encodeValue(65535, 2, true, out);
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(out[1], 0xFF);
    encodeValue(0x1234, 2, false, out);
    EXPECT_EQ(out[0], 0x12);
    EXPECT_EQ(out[1], 0x34);

    const uint8_t bytes[] = {0x00, 0x01, 0x00, 0x80};
    // The second argument is the number of bytes that may be read, the third the size of the
    // value. 00 01 is 256 in little-endian order and 1 in big-endian order.
    EXPECT_EQ(decodeValue(bytes, 4, 1, true), 0u);
    EXPECT_EQ(decodeValue(bytes, 4, 2, true), 256u);
    EXPECT_EQ(decodeValue(bytes, 4, 2, false), 1u);
    EXPECT_EQ(decodeValue(bytes, 4, 4, true), 0x80000100u);  // unsigned: no "-2147483392"
    EXPECT_EQ(decodeValue(bytes, 4, 4, false), 0x00010080u);
    // Fewer bytes than the size: the missing ones count as zero.
    EXPECT_EQ(decodeValue(bytes + 1, 3, 4, true), 0x00800001u);
    // The missing bytes lie behind the present one, so in big-endian order 0x80 stays the highest
    // byte, while in little-endian order below it is the lowest.
    EXPECT_EQ(decodeValue(bytes + 3, 1, 4, false), 0x80000000u);
    EXPECT_EQ(decodeValue(bytes + 3, 1, 2, true), 0x80u);
    for (unsigned size : {1u, 2u, 4u})
        for (bool little : {true, false}) {
            // The value is wider than the smaller sizes, so only its low bytes are stored: 0xD4
            // for one byte, 0xC3D4 for two.
            encodeValue(0xA1B2C3D4u, size, little, out);
            // Size 4 has its own case because shifting a 32-bit value by 32 is undefined in C++.
            uint32_t mask = size == 4 ? 0xFFFFFFFFu : (1u << (8 * size)) - 1;
            EXPECT_EQ(decodeValue(out, 4, size, little), 0xA1B2C3D4u & mask) << size << little;
        }
}

// Both readings start at the first byte: the float takes four bytes, the double eight. In the
// second row 3F F0 00 00 alone is the float 1.875, while all eight bytes make the double 1. Floats
// are written with six decimals, even the 39 digits of the largest one. Doubles are shortened, so
// 810000000 appears as 8.1e+08.
TEST(ValueText, FloatReports) {
    const char* question = "\nDo you want to copy the above text to clipboard?\n";
    struct Case {
        std::vector<uint8_t> bytes;
        bool little;
        std::string shown;  // message without the question
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, true, "Float Value:\n0.000000\n\nDouble Value:\n1\n"},
        {{0x3F, 0xF0, 0, 0, 0, 0, 0, 0}, false, "Float Value:\n1.875000\n\nDouble Value:\n1\n"},
        {{0x40, 0x49, 0x0F, 0xDB}, false,
         "Float Value:\n3.141593\n\nDouble Value: Not enough space to read!\n"},
        {{0x40, 0x49, 0x0F}, false,
         "Float Value: Not enough space to read!\n\nDouble Value: Not enough space to read!\n"},
        {{}, true, "Float Value: Not enough space to read!\n\nDouble Value: Not enough space to read!\n"},
        {{0xFF, 0xFF, 0x7F, 0x7F}, true,
         "Float Value:\n340282346638528859811704183484516925440.000000\n\nDouble Value: Not enough space to read!\n"},
        {{0xFF, 0xFF, 0x7F, 0xFF, 1, 2, 3}, true,
         "Float Value:\n-340282346638528859811704183484516925440.000000\n\nDouble Value: Not enough space to read!\n"},
        {{0, 0, 0, 0, 0, 0, 0x24, 0x40}, true, "Float Value:\n0.000000\n\nDouble Value:\n10\n"},
        {{0, 0, 0, 0x40, 0xCF, 0x23, 0xC8, 0x41}, true, "Float Value:\n2.000000\n\nDouble Value:\n8.1e+08\n"},
    };
    for (const Case& c : cases) {
        // For the empty row data() may be null, so nothing may be read when the count is 0.
        FloatReport report = floatReportText(c.bytes.data(), uint32_t(c.bytes.size()), c.little);
        EXPECT_EQ(report.message, c.shown + question);
        // The clipboard text is the message without the question and without the newline before
        // it.
        EXPECT_EQ(report.clipboardText, c.shown.substr(0, c.shown.size() - 1));
    }
    // NaN and infinities as the C library writes them.
    const uint8_t nan[] = {0, 0, 0xC0, 0x7F, 0, 0, 0xF8, 0x7F};
    FloatReport odd = floatReportText(nan, 8, true);
    // Only the start of the word is searched for, since C libraries may add to "nan".
    EXPECT_NE(odd.message.find("Float Value:\nnan"), std::string::npos) << odd.message;
    EXPECT_NE(odd.message.find("Double Value:\nnan"), std::string::npos) << odd.message;
    const uint8_t minusInf[] = {0, 0, 0x80, 0xFF};
    odd = floatReportText(minusInf, 4, true);
    EXPECT_NE(odd.message.find("Float Value:\n-inf"), std::string::npos) << odd.message;
    // These eight bytes are infinity only as a double; the float made from the first four is 0.
    const uint8_t inf[] = {0, 0, 0, 0, 0, 0, 0xF0, 0x7F};
    odd = floatReportText(inf, 8, true);
    EXPECT_NE(odd.message.find("Double Value:\ninf"), std::string::npos) << odd.message;
}
