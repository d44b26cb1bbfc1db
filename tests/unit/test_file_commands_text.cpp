// The File Properties text, the folder of a path and the size rule of
// inserting a file.
#include <gtest/gtest.h>

#include <string>

#include "document/FileCommandsText.h"

using namespace filecmd;

TEST(FileCommandsText, SizeLines) {
    struct Case {
        uint64_t length;
        const char* line;
    };
    const Case cases[] = {
        {0, "File Size: 0 Byte\n"},
        {1, "File Size: 1 Byte\n"},
        {2, "File Size: 2 Bytes\n"},
        {1023, "File Size: 1.023 Bytes\n"},
        {1024, "File Size: 1.024 Bytes = 1 KB\n"},
        {2048, "File Size: 2.048 Bytes = 2 KB\n"},
        {2047, "File Size: 2.047 Bytes = 1 KB\n"},
        {0x7FFFFFFF, "File Size: 2.147.483.647 Bytes = 2.097.151 KB\n"},
        {(uint64_t(5) << 32) + 100, "File Size: 21.474.836.580 Bytes = 20.971.520 KB\n"},  // past 4 GiB
    };
    for (const Case& c : cases) EXPECT_EQ(sizeLine(c.length), c.line) << c.length;
}

TEST(FileCommandsText, AttributeNamesInTheirOrder) {
    // The names come out alphabetically, not by bit value: 0x27 is 0x20 + 0x4 + 0x2 + 0x1 and
    // reads Archive, Hidden, Readonly, System. Bits without a name add nothing, not even a
    // separator.
    struct Case {
        uint32_t attributes;
        const char* names;
    };
    const Case cases[] = {
        {0x80, "Normal"},
        {0x2, "Hidden"},
        {0x20, "Archive"},
        {0x27, "Archive, Hidden, Readonly, System"},
        {0x4900, "Compressed, Encrypted, Temporary"},
        {0x2000, ""},          // no name for this bit
        {0x80 | 0x1, "Readonly"},  // "Normal" only when it is alone
        {0x10, ""},
        {0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(attributeNames(c.attributes), c.names) << std::hex << c.attributes;
}

TEST(FileCommandsText, HexLinesCountTheEndSlotRowAndClampTheWidth) {
    EXPECT_EQ(hexLines(2049, 16), 129u);
    EXPECT_EQ(hexLines(1, 16), 1u);
    EXPECT_EQ(hexLines(16, 16), 1u);
    EXPECT_EQ(hexLines(17, 16), 2u);
    EXPECT_EQ(hexLines(170, 0), 170u);     // a width of 0 is taken as 1, not divided by
    EXPECT_EQ(hexLines(171, 200), 3u);     // above 85 as 85
    EXPECT_EQ(hexLines(0x80000000u, 1), 0x80000000u);
    EXPECT_EQ(hexLines((uint64_t(5) << 32) + 1, 16), (uint64_t(5) << 28) + 1);  // past 4 GiB
    EXPECT_EQ(hexLines(UINT64_MAX, 1), UINT64_MAX);
    EXPECT_EQ(hexLines(0xFFFFFFFFu, 7), 613566757u);  // no overflow on the way
}

TEST(FileCommandsText, WholeTextForAFileWithAttributesAndTimes) {
    FileFacts f;
    f.fullPath = "C:\\data\\two k.bin";
    // The size line must show 2048, one less than this, while the row count uses the full 2049.
    f.storeSize = 2049;
    f.bytesPerLine = 16;
    f.hasAttributes = true;
    f.attributes = 0x21;
    f.hasTimes = true;
    // The fields run year, month, day, hour, minute, second. The text turns them round to time
    // first, then day.month.year, without leading zeros.
    f.creation = {2024, 1, 2, 3, 4, 5};
    f.lastAccess = {2025, 12, 31, 23, 59, 58};
    f.lastWrite = {1999, 10, 9, 0, 0, 0};
    const std::string text = propertiesText(f);
    EXPECT_EQ(text,
              "File Name: C:\\data\\two k.bin\n"
              "File Size: 2.048 Bytes = 2 KB\n"
              "\n"
              "Hex Lines: 129\n"
              "Attributes: Archive, Readonly\n"
              "\n"
              "File Creation: 3:4:5, 2.1.2024\n"
              "Last Access: 23:59:58, 31.12.2025\n"
              "Last Write: 0:0:0, 9.10.1999\n"
              "\n"
              "Do you want to copy the above text to clipboard?\n");
    // The clipboard gets the same text without the closing question, the blank line before it and
    // the last line break, so it ends right after the year.
    EXPECT_EQ(propertiesClipboardText(text),
              "File Name: C:\\data\\two k.bin\n"
              "File Size: 2.048 Bytes = 2 KB\n"
              "\n"
              "Hex Lines: 129\n"
              "Attributes: Archive, Readonly\n"
              "\n"
              "File Creation: 3:4:5, 2.1.2024\n"
              "Last Access: 23:59:58, 31.12.2025\n"
              "Last Write: 0:0:0, 9.10.1999");
}

// Both flags stay unset here, so the attribute and time blocks must vanish together with their
// line breaks. A store size of 1 is an empty document: 0 bytes, but still one row for the end
// slot.
TEST(FileCommandsText, UntitledHasNoAttributeOrTimeLines) {
    FileFacts f;
    f.fullPath = "C:\\work\\Untitled";
    f.storeSize = 1;
    f.bytesPerLine = 0;  // not divided by
    const std::string text = propertiesText(f);
    EXPECT_EQ(text, "File Name: C:\\work\\Untitled\nFile Size: 0 Byte\n\nHex Lines: 1\n"
                    "\nDo you want to copy the above text to clipboard?\n");
    // Without the time block the cut falls after the row count, so it has to follow the question
    // and not a fixed number of lines.
    EXPECT_EQ(propertiesClipboardText(text), "File Name: C:\\work\\Untitled\nFile Size: 0 Byte\n\nHex Lines: 1");
    // An attribute set without a known name still gives its (empty) line.
    f.hasAttributes = true;
    f.attributes = 0x2000;
    EXPECT_NE(propertiesText(f).find("Hex Lines: 1\nAttributes: \n\nDo you"), std::string::npos);
}

// The folder keeps its final backslash, so a file name can be appended directly. A path without a
// backslash comes back whole, and a null pointer gives an empty string.
TEST(FileCommandsText, DirectoryOfPath) {
    EXPECT_EQ(directoryOfPath("C:\\a b\\c.exe"), "C:\\a b\\");
    EXPECT_EQ(directoryOfPath("C:\\x.bin"), "C:\\");
    EXPECT_EQ(directoryOfPath("\\\\server\\share\\f"), "\\\\server\\share\\");
    EXPECT_EQ(directoryOfPath("name.bin"), "name.bin");
    EXPECT_EQ(directoryOfPath("C:\\dir\\"), "C:\\dir\\");
    EXPECT_EQ(directoryOfPath(""), "");
    EXPECT_EQ(directoryOfPath(nullptr), "");
}

TEST(FileCommandsText, AnInsertedFileStaysBelowTwoGibibytesTheDocumentMayHaveAnySize) {
    const uint64_t most = 0x8000000000000000ull;  // slots of the largest document
    struct Case {
        uint64_t fileSize;
        uint64_t storeSize;
        bool fits;
    };
    const Case cases[] = {
        {0, 1, true},
        {3, 11, true},
        {0x7FFFFFFFull, 1, true},              // a file of 2 GiB - 1 bytes is read whole
        {0x80000000ull, 1, false},             // 2 GiB is not
        {0x10000000Aull, 1, false},            // 4 GiB + 10: the low word alone would be 10
        {0xFFFFFFFFFFFFFFFFull, 1, false},
        {0x7FFFFFFFull, 0x80000001ull, true},  // into a document of 2 GiB
        {10, (uint64_t(5) << 32) + 1, true},   // into one past 4 GiB (its low word is 1)
        {10, most - 10, true},                 // up to the largest document
        {10, most - 9, false},
        {0, most, true},
        {1, most, false},
        {0, most + 1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(insertFits(c.fileSize, c.storeSize), c.fits) << c.fileSize << " " << c.storeSize;
}
