// The inspector under the Win32 runtime: the character rows with the
// system's code pages (every byte a code page defines reads as its character
// and the character typed goes back to that byte), and the native tests'
// reference rows.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../reference/InspectorReference.h"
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

// The reference table of the native tests under the Win32 runtime, whose
// printf and strtod make the float and date texts here.
TEST(InspectorCodePages, ReferenceRowsUnderWin32) {
    int checked = 0;
    for (const auto& c : inspector_reference::kCases) {
        CMemorySpans spans(c.document, 16, 5);
        Settings s;
        s.order = c.order;
        Value v = readRows(spans, c.offset, s)[size_t(c.row)];
        EXPECT_EQ(v.text, c.text) << rowName(c.row) << " at " << c.offset;
        if (v.available && v.text != "invalid" && v.text != "out of range" && v.text != "NaN") {
            Encoded e = encodeRow(c.row, v.text, s);
            ASSERT_TRUE(e.ok) << v.text << ": " << e.message;
            EXPECT_EQ(e.bytes, std::vector<uint8_t>(c.document + c.offset, c.document + c.offset + v.length));
        }
        ++checked;
    }
    EXPECT_GT(checked, 200);
    Settings s;
    EXPECT_FALSE(encodeRow(Row::Float32, "1e39", s).ok);
    EXPECT_FALSE(encodeRow(Row::Float32, "1e-50", s).ok);
    EXPECT_TRUE(encodeRow(Row::Float32, "1e-45", s).ok);
    EXPECT_FALSE(encodeRow(Row::Float64, "1e400", s).ok);
}
