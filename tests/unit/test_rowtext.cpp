// Row texts of the view: offsets, hex digits, the character substitution.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "view/RowText.h"

using namespace view;

TEST(RowText, OffsetsHaveAtLeastSevenDigits) {
    char out[16];
    const uint32_t values[] = {0, 0x1000, 0xabcdef, 0xfffffff, 0x10000000, 0xffffffff};
    for (uint32_t v : values) {
        char expected[16];
        // printf serves as the reference: 0xabcdef is padded to "0abcdef", and 0x10000000 keeps
        // its eight digits. The cast makes the argument match %lx whatever type uint32_t is.
        std::snprintf(expected, sizeof(expected), "%07lx", (unsigned long)v);
        EXPECT_EQ(formatOffset(out, v), std::strlen(expected));
        EXPECT_STREQ(out, expected);
    }
}

TEST(RowText, HexMatchesPrintfForEveryByte) {
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[size_t(i)] = uint8_t(i);
    // Each byte takes two digits and a space, so a row of 64 bytes gives 192 characters.
    for (size_t start = 0; start < 256; start += 64) {
        char out[kRowTextSize];
        ASSERT_EQ(formatRowHex(out, all.data() + start, 64), 192u);
        std::string expected;
        for (size_t i = start; i < start + 64; ++i) {
            char cell[8];
            std::snprintf(cell, sizeof(cell), "%02lx ", (unsigned long)all[i]);
            expected += cell;
        }
        EXPECT_EQ(std::string(out), expected);
    }
}

TEST(RowText, CharactersAndTheirSubstitute) {
    const uint8_t bytes[] = {0x41, 0x00, 0x7F, 0x91, 0x92, 0x9F, 0xA0, 0xFF, 0x20, 0x7E, 0x1F, 0x90, 0x93};
    char out[kRowTextSize];
    ASSERT_EQ(formatRowChars(out, bytes, sizeof(bytes)), sizeof(bytes));
    // The closing 0 is needed because the array is compared as a string.
    const char expected[] = {'A', '.', '.', char(0x91), char(0x92), '.', char(0xA0), char(0xFF), ' ', '~', '.', '.', '.', 0};
    EXPECT_STREQ(out, expected);
    int shown = 0;
    for (int b = 0; b < 256; ++b) shown += showsAsItself(uint8_t(b));
    // 95 characters from 0x20 to 0x7E, the two at 0x91 and 0x92, and 96 from 0xA0 to 0xFF.
    EXPECT_EQ(shown, 95 + 2 + 96);
}

TEST(RowText, RowsAreCutAtTheBufferLimit) {
    std::vector<uint8_t> many(300, 0x41);
    std::vector<char> hex(kRowTextSize + 64, 'x'), chars(kRowTextSize + 64, 'x');
    // 300 bytes are cut to 85, since 85 cells of three characters make 255 and the zero takes the
    // last place.
    EXPECT_EQ(formatRowHex(hex.data(), many.data(), many.size()), 255u);
    EXPECT_EQ(hex[255], 0);
    EXPECT_EQ(hex[256], 'x');  // nothing written past the 256-character buffer
    // The character column stops at the same 85 bytes, although its buffer could hold more, so
    // both columns cover the same bytes.
    EXPECT_EQ(formatRowChars(chars.data(), many.data(), many.size()), 85u);
    // A null source gives an empty row even with a count of 10, and the terminator is still
    // written.
    EXPECT_EQ(formatRowHex(hex.data(), nullptr, 10), 0u);
    EXPECT_EQ(hex[0], 0);
}
