// The texts of the Checksums dialog and of Copy All (checksums and the data
// inspector pane): grouped numbers, the range line and tabbed lines.
#include <gtest/gtest.h>

#include "tools/ToolTexts.h"

using namespace tooltexts;

TEST(ToolTexts, GroupedNumbers) {
    const std::pair<uint64_t, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {123456, "123,456"}, {1234567, "1,234,567"},
        {UINT64_MAX, "18,446,744,073,709,551,615"},
    };
    for (const auto& c : cases) EXPECT_EQ(grouped(c.first), c.second);
}

TEST(ToolTexts, ChecksumRange) {
    EXPECT_EQ(checksumRange(false, 0, 0), "Whole document (0 bytes)");
    EXPECT_EQ(checksumRange(false, 0, 1), "Whole document (1 byte)");
    EXPECT_EQ(checksumRange(false, 0, 3145733), "Whole document (3,145,733 bytes)");
    EXPECT_EQ(checksumRange(true, 0x15, 0x16), "Selection: 0x15 to 0x15 (1 byte)");
    EXPECT_EQ(checksumRange(true, 0x10, 0x20), "Selection: 0x10 to 0x1F (16 bytes)");
    // Offsets beyond 32 bits keep every digit.
    EXPECT_EQ(checksumRange(true, 0x123456789ull, 0x123456789ull + 4096),
              "Selection: 0x123456789 to 0x123457788 (4,096 bytes)");
}

TEST(ToolTexts, TabbedLines) {
    EXPECT_EQ(tabbedLines({}), "");
    EXPECT_EQ(tabbedLines({{"CRC-32", "352441c2"}, {"MD5", ""}, {"a b", "x\ty"}}),
              "CRC-32\t352441c2\nMD5\t\na b\tx\ty\n");
}
