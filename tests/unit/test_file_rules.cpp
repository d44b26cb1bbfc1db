// The Open Partially checks, the progress figure, backup names
// and the plan of a block write-back.
#include <gtest/gtest.h>

#include <string>

#include "document/FileRules.h"

TEST(FileRules, PercentRoundsUpAndEndsAtHundred) {
    EXPECT_EQ(loadPercent(65536, 100 * 65536), 1u);
    // 0.1 percent shows as 1, so the figure leaves 0 with the first byte loaded.
    EXPECT_EQ(loadPercent(1, 1000), 1u);
    EXPECT_EQ(loadPercent(500, 1000), 50u);
    EXPECT_EQ(loadPercent(501, 1000), 51u);
    EXPECT_EQ(loadPercent(1000, 1000), 100u);
    // Multiplying 0x7FFFFFFF by 100 does not fit 32 bits, so the product needs a wider type to
    // reach exactly 100.
    EXPECT_EQ(loadPercent(0x7FFFFFFFu, 0x7FFFFFFFu), 100u);
    EXPECT_EQ(loadPercent(65536, 0x7FFFFFFFu), 1u);  // no overflow on big files
}

constexpr uint64_t kFiveGiB = uint64_t(5) << 30;

TEST(FileRules, OpenPartiallyChecks) {
    struct Case {
        uint64_t offset, count, size;
        bool fromEnd;
        BlockError error;
        uint64_t loadedOffset;
    };
    const Case cases[] = {
        {0, 100, 1000, true, BlockError::None, 900},       // last 100 bytes
        {0, 1000, 1000, true, BlockError::None, 0},
        {0, 1001, 1000, true, BlockError::OutsideFile, 0},
        {100, 10, 1000, false, BlockError::None, 100},
        {990, 10, 1000, false, BlockError::None, 990},
        {991, 10, 1000, false, BlockError::OutsideFile, 0},
        {1001, 0, 1000, false, BlockError::OutsideFile, 0},
        {0, 2000, 1000, false, BlockError::OutsideFile, 0},
        {1000, 0, 1000, false, BlockError::Empty, 0},       // the range test passes first
        {5, 0, 1000, false, BlockError::Empty, 0},
        {0, 0, 1000, true, BlockError::Empty, 0},
        {0xFFFFFFF0u, 0x20, 0xFFFFFFFFu, false, BlockError::OutsideFile, 0},  // no wrap
        // No cap of 2 GiB or 4 GiB: any block inside any file.
        {0, 0x80000000u, 0xF0000000u, false, BlockError::None, 0},
        {0, kFiveGiB, kFiveGiB, false, BlockError::None, 0},
        {0x100000010ull, 16, kFiveGiB, false, BlockError::None, 0x100000010ull},  // past 4 GiB
        {0, 16, kFiveGiB, true, BlockError::None, kFiveGiB - 16},
        {0, 0x100000001ull, kFiveGiB, true, BlockError::None, kFiveGiB - 0x100000001ull},
        // Offsets and lengths that would look inside when cut to 32 bits.
        {0x100000010ull, 16, 0x100, false, BlockError::OutsideFile, 0},
        {16, 0x100000000ull, 0x100, false, BlockError::OutsideFile, 0},
        {kFiveGiB, 1, kFiveGiB, false, BlockError::OutsideFile, 0},       // at the end
        {kFiveGiB + 1, 0, kFiveGiB, false, BlockError::OutsideFile, 0},   // past the end
        {kFiveGiB - 15, 16, kFiveGiB, false, BlockError::OutsideFile, 0},  // runs past the end
        {kFiveGiB, 0, kFiveGiB, false, BlockError::Empty, 0},
        // offset + count wraps past 2^64: still outside.
        {UINT64_MAX - 7, 16, kFiveGiB, false, BlockError::OutsideFile, 0},
        {16, UINT64_MAX - 7, kFiveGiB, false, BlockError::OutsideFile, 0},
        {0, UINT64_MAX, UINT64_MAX, false, BlockError::None, 0},
        {0, kFiveGiB + 1, kFiveGiB, true, BlockError::OutsideFile, 0},  // from the end, wraps
    };
    for (const Case& c : cases) {
        BlockChoice b = checkBlock(c.offset, c.count, c.size, c.fromEnd);
        EXPECT_EQ(int(b.error), int(c.error)) << c.offset << "+" << c.count << " of " << c.size;
        if (c.error == BlockError::None) {
            EXPECT_EQ(b.offset, c.loadedOffset);
            EXPECT_EQ(b.count, c.count);
        }
    }
}

TEST(FileRules, BackupNameAppendsBak) {
    char out[1024];
    ASSERT_EQ(backupName("C:\\x.bin", out, sizeof(out)), 1);
    EXPECT_STREQ(out, "C:\\x.bin.bak");
    // 1019 characters, 4 for the suffix and the terminating zero make exactly 1024. One character
    // more returns 0 instead of a shortened name, which could point at another file.
    std::string fits(1019, 'a');
    EXPECT_EQ(backupName(fits.c_str(), out, sizeof(out)), 1);
    EXPECT_EQ(std::string(out), fits + ".bak");
    std::string tooLong(1020, 'a');
    EXPECT_EQ(backupName(tooLong.c_str(), out, sizeof(out)), 0);
}

TEST(FileRules, WriteBackPlans) {
    // A block of 10 at 100 in a 1000-byte file: shrink by 3, grow by 2, same.
    WriteBackPlan shrink = planWriteBack(1000, 100, 10, 7);
    EXPECT_TRUE(shrink.valid);
    EXPECT_FALSE(shrink.inPlace);
    EXPECT_EQ(shrink.headLength, 100u);
    EXPECT_EQ(shrink.tailOffset, 110u);
    EXPECT_EQ(shrink.tailLength, 890u);
    EXPECT_EQ(shrink.newSize, 997u);
    WriteBackPlan grow = planWriteBack(1000, 100, 10, 12);
    EXPECT_EQ(grow.newSize, 1002u);
    EXPECT_EQ(grow.tailOffset, 110u);
    WriteBackPlan again = planWriteBack(1002, 100, 12, 13);
    EXPECT_EQ(again.newSize, 1003u);
    EXPECT_EQ(again.tailOffset, 112u);
    EXPECT_EQ(again.tailLength, 890u);
    WriteBackPlan same = planWriteBack(1000, 100, 10, 10);
    EXPECT_TRUE(same.inPlace);
    EXPECT_EQ(same.newSize, 1000u);
    // Edges: block at the very end, emptied block, block that no longer fits.
    WriteBackPlan atEnd = planWriteBack(1000, 900, 100, 0);
    EXPECT_TRUE(atEnd.valid);
    EXPECT_EQ(atEnd.tailLength, 0u);
    EXPECT_EQ(atEnd.newSize, 900u);
    EXPECT_FALSE(planWriteBack(1000, 950, 100, 100).valid);
    EXPECT_FALSE(planWriteBack(10, 0xFFFFFFF0u, 0x20, 1).valid);
    WriteBackPlan huge = planWriteBack(0xFFFFFFF0u, 0, 16, 116);
    EXPECT_EQ(huge.newSize, 0xFFFFFFF0ull + 100);
}

TEST(FileRules, WriteBackPlansPastFourGibibytes) {
    // A block of 16 at 4 GiB + 16 in a 5 GiB file, put back the same, grown
    // past 4 GiB and emptied.
    const uint64_t at = 0x100000010ull;
    WriteBackPlan same = planWriteBack(kFiveGiB, at, 16, 16);
    ASSERT_TRUE(same.valid);
    EXPECT_TRUE(same.inPlace);
    EXPECT_EQ(same.headLength, at);
    EXPECT_EQ(same.tailOffset, at + 16);
    EXPECT_EQ(same.tailLength, kFiveGiB - at - 16);
    EXPECT_EQ(same.newSize, kFiveGiB);
    WriteBackPlan grown = planWriteBack(kFiveGiB, at, 16, 0x100000000ull);
    ASSERT_TRUE(grown.valid);
    EXPECT_FALSE(grown.inPlace);
    EXPECT_EQ(grown.newSize, kFiveGiB - 16 + 0x100000000ull);
    WriteBackPlan emptied = planWriteBack(kFiveGiB, at, kFiveGiB - at, 0);
    ASSERT_TRUE(emptied.valid);
    EXPECT_EQ(emptied.tailLength, 0u);
    EXPECT_EQ(emptied.newSize, at);
    // Blocks that the file no longer holds, also where a 32-bit or a 64-bit
    // sum would wrap; and a new size past 2^64 - 1.
    EXPECT_FALSE(planWriteBack(0x100, 0x100000010ull, 16, 16).valid);
    EXPECT_FALSE(planWriteBack(kFiveGiB, kFiveGiB - 15, 16, 16).valid);
    EXPECT_FALSE(planWriteBack(kFiveGiB, UINT64_MAX - 7, 16, 16).valid);
    EXPECT_FALSE(planWriteBack(kFiveGiB, 16, UINT64_MAX - 7, 16).valid);
    EXPECT_FALSE(planWriteBack(UINT64_MAX, 0, 1, 2).valid);
    EXPECT_TRUE(planWriteBack(UINT64_MAX, 0, 1, 1).valid);
}

TEST(FileRules, CountFieldReadsSixtyFourBits) {
    struct Case {
        const char* text;
        uint64_t value;
    };
    const Case cases[] = {
        {"100", 100},
        {"0", 0},
        {"4294967296", 0x100000000ull},  // past 32 bits, not wrapped
        {"5368709120", kFiveGiB},
        {"18446744073709551615", UINT64_MAX},
        {"18446744073709551616", UINT64_MAX},  // past 64 bits: more than any file
        {"99999999999999999999", UINT64_MAX},
        {"000000000000000000000000012", 12},  // leading zeros are no overflow
        {"", 0},                              // not a number
        {"12a", 0},
        {"-1", 0},
        {" 1", 0},
        {"x10", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(parseCountText(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(parseCountText(nullptr), 0u);
    EXPECT_GE(kCountFieldLimit, std::string("18446744073709551615").size());
}

TEST(FileRules, ShellLinkHeaderIsRecognisedExactly) {
    uint8_t link[24] = {0x4C, 0, 0, 0, 0x01, 0x14, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46, 0x9B};
    EXPECT_TRUE(isShellLinkHeader(link, sizeof(link)));
    EXPECT_FALSE(isShellLinkHeader(link, kShellLinkHeaderSize - 1));  // too short to tell
    // The length has to be tested before the first byte is read, or the null pointer would be
    // followed.
    EXPECT_FALSE(isShellLinkHeader(nullptr, 0));
    link[19] = 0x47;  // another class id
    EXPECT_FALSE(isShellLinkHeader(link, sizeof(link)));
    // The letter L is 0x4C, so this text shares its first four bytes with the link above and is
    // long enough; only the bytes after them tell the two apart.
    const uint8_t text[24] = "L\0\0\0 not a shortcut";
    EXPECT_FALSE(isShellLinkHeader(text, sizeof(text)));
}
