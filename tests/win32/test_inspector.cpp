// The inspector's character rows with the system's code pages: every byte
// the code page defines reads as its character and a typed character goes
// back to that byte.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/Spans.h"
#include "tools/InspectorCodePages.h"
#include "tools/InspectorValues.h"

using namespace inspector;

TEST(InspectorCodePages, BytesAndCharactersBothWays) {
    for (bool oem : {false, true}) {
        SCOPED_TRACE(oem ? "OEM" : "ANSI");
        Settings s;
        s.ansi = systemCodePage(false);
        s.oem = systemCodePage(true);
        const CodePage& page = oem ? s.oem : s.ansi;
        const Row row = oem ? Row::Oem : Row::Ansi;
        int defined = 0;
        for (unsigned b = 0; b < 256; ++b) {
            const uint32_t c = page(uint8_t(b));
            if (b < 0x80) {
                EXPECT_EQ(c, b);  // both pages hold ASCII
            }
            if (c == kNoCharacter) continue;
            ++defined;
            // The first byte of the page for the character: a page may give
            // one character to two bytes.
            unsigned first = 0;
            while (page(uint8_t(first)) != c) ++first;
            uint8_t byte = uint8_t(b);
            Value v = decodeRow(row, &byte, 1, s);
            char typed[16];
            std::snprintf(typed, sizeof typed, "U+%04X", unsigned(c));
            EXPECT_EQ(v.text.compare(0, std::strlen(typed), typed), 0) << v.text;
            Encoded e = encodeRow(row, v.text, s);
            ASSERT_TRUE(e.ok) << e.message;
            EXPECT_EQ(e.bytes, std::vector<uint8_t>{uint8_t(first)});
        }
        EXPECT_GE(defined, 128);
        std::printf("%s code page %u: %d bytes defined\n", oem ? "OEM" : "ANSI", oem ? GetOEMCP() : GetACP(), defined);
        if ((oem ? GetOEMCP() : GetACP()) == 1252) {
            EXPECT_EQ(page(0x80), 0x20ACu);
            EXPECT_EQ(page(0xE9), 0xE9u);
        }
        if (oem && GetOEMCP() == 437) {
            EXPECT_EQ(page(0x82), 0xE9u);
            EXPECT_EQ(page(0xDB), 0x2588u);
        }
    }
}
