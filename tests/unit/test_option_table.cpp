// The registry form of the options and how hostile stored values are tamed.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "settings/OptionTable.h"

TEST(OptionTable, NamesOrderAndDefaults) {
    // The pairs stand in the order of the NumberOption values, as they are compared with the table
    // by position.
    const std::vector<std::pair<std::string, uint32_t>> expected = {
        {"Toolbar Visibility", 1}, {"Statusbar Visibility", 1}, {"Bytes Per Line", 16},
        {"Auto Adjust BPL", 1}, {"Scroll Lines", 3}, {"Scroll One Page", 1}, {"Reopen Count", 0},
        {"Make Backups", 0}, {"Data Mode", 1}, {"Binary Mode", 1}, {"Character Set", 0},
        {"Font Point Size", 10}, {"Font Color", 0x000000}, {"Bookmark Color", 0x0000FF},
        {"Selection Color", 0x00FFFF}, {"Seperator Color", 0xC8D0D4}, {"Background Color", 0xFFFFFF},
        {"Selection Font Color", 0x000000}, {"Window State", 5}, {"Window X", 100}, {"Window Y", 100},
        {"Window Width", 640}, {"Window Height", 480}, {"Inspector Visibility", 0}, {"Inspector Width", 0},
    };
    // Must stop the test on a mismatch, since the loop below indexes expected by the table's
    // count.
    ASSERT_EQ(size_t(kNumberOptionCount), expected.size());
    // The total of stored values is one per recent entry plus one per number option.
    ASSERT_EQ(kRecentMax + kNumberOptionCount, kOptionValueCount);
    for (int i = 0; i < kNumberOptionCount; ++i) {
        // A row's index has to equal its id: code such as
        // kNumberOptions[int(NumberOption::WindowX)] looks rows up that way, and a row out of
        // place would give another option's name and accessors.
        EXPECT_EQ(int(kNumberOptions[i].id), i);
        EXPECT_EQ(kNumberOptions[i].name, expected[i].first);
        EXPECT_EQ(kNumberOptions[i].defaultValue, expected[i].second) << expected[i].first;
    }
    std::set<std::string> words;
    for (const auto& entry : kNumberOptions)
        if (entry.word) words.insert(entry.name);
    // These four are the options cut to 16 bits; the others keep all 32.
    EXPECT_EQ(words, (std::set<std::string>{"Bytes Per Line", "Scroll Lines", "Reopen Count", "Font Point Size"}));
    char name[32];
    // Entries are numbered from 1, without padding.
    recentEntryValueName(1, name, sizeof(name));
    EXPECT_STREQ(name, "Reopen Entry 1");
    recentEntryValueName(10, name, sizeof(name));
    EXPECT_STREQ(name, "Reopen Entry 10");
}

TEST(OptionTable, StoredNumbersAreBroughtIntoRange) {
    struct Case {
        NumberOption id;
        uint32_t stored;
        uint32_t loaded;
    };
    // Word options lose their high bits first and are limited afterwards. So 65536 + 3 for
    // ReopenCount loads as 3, while 0xFFFFFFFF becomes 0xFFFF and is then capped at 10. A
    // BytesPerLine or FontPointSize whose low 16 bits are 0 falls back to its default, and
    // BytesPerLine is capped at 85.
    const Case cases[] = {
        {NumberOption::BytesPerLine, 65536 + 16, 16},  // low 16 bits of a word field
        {NumberOption::BytesPerLine, 0, 16},
        {NumberOption::BytesPerLine, 65536, 16},       // low bits 0
        {NumberOption::BytesPerLine, 1, 1},
        {NumberOption::BytesPerLine, 85, 85},
        {NumberOption::BytesPerLine, 86, 85},
        {NumberOption::BytesPerLine, 0xFFFF, 85},
        {NumberOption::ReopenCount, 10, 10},
        {NumberOption::ReopenCount, 11, 10},
        {NumberOption::ReopenCount, 0xFFFFFFFF, 10},
        {NumberOption::ReopenCount, 65536 + 3, 3},
        {NumberOption::FontPointSize, 0, 10},
        {NumberOption::FontPointSize, 0x10000, 10},
        {NumberOption::FontPointSize, 72, 72},
        {NumberOption::ScrollLines, 0x10005, 5},
        {NumberOption::WindowX, 0xFFFFFF9Cu, 0xFFFFFF9Cu},  // -100 stays: 32-bit field
        {NumberOption::SeparatorColor, 0x12345678u, 0x12345678u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sanitizeOption(c.id, c.stored), c.loaded)
            << kNumberOptions[int(c.id)].name << " stored " << c.stored;
}

TEST(OptionTable, RecentEntriesFromStoredData) {
    // Room for 1023 characters and the terminating zero, which sets the limit tested below.
    char out[1024];
    std::string path = "C:\\data\\a.bin";
    // Terminated as usual.
    EXPECT_EQ(recentEntryFromData(path.c_str(), path.size() + 1, false, out, sizeof(out)), 1);
    EXPECT_EQ(std::string(out), path);
    // Without its terminating zero.
    EXPECT_EQ(recentEntryFromData(path.data(), path.size(), false, out, sizeof(out)), 1);
    // The size passed here leaves out the zero, so the end of the text in out must come from the
    // function and not from the data.
    EXPECT_EQ(std::string(out), path);
    // Exactly 1023 characters fit; 1024 without a zero do not.
    std::string longest(1023, 'a');
    // 1023 bytes plus the added zero fill the 1024-byte buffer exactly.
    EXPECT_EQ(recentEntryFromData(longest.data(), longest.size(), false, out, sizeof(out)), 1);
    EXPECT_EQ(std::string(out), longest);
    std::string tooLong(1024, 'b');
    EXPECT_EQ(recentEntryFromData(tooLong.data(), tooLong.size(), false, out, sizeof(out)), 0);
    // A refused entry is not cut short: the result is 0 and out holds the word None in place of a
    // path.
    EXPECT_STREQ(out, "None");
    // Data that did not fit the read buffer at all.
    EXPECT_EQ(recentEntryFromData(tooLong.data(), tooLong.size(), true, out, sizeof(out)), 0);
    EXPECT_STREQ(out, "None");
    // Empty data.
    EXPECT_EQ(recentEntryFromData("", 1, false, out, sizeof(out)), 0);
    EXPECT_STREQ(out, "None");
    // A null pointer is accepted together with size 0.
    EXPECT_EQ(recentEntryFromData(nullptr, 0, false, out, sizeof(out)), 0);
}

TEST(OptionTable, EachRowReachesItsOwnFieldAndTheDefaultsApplyToAll) {
    OptionFields fields;
    // The fill makes a field that applyOptionDefaults misses visible: a 32-bit one would read back
    // as 0xABABABAB instead of its default.
    std::memset(&fields, 0xAB, sizeof(fields));
    applyOptionDefaults(fields);
    for (const OptionEntry& entry : kNumberOptions) EXPECT_EQ(entry.get(fields), entry.defaultValue) << entry.name;
    EXPECT_EQ(fields.bytesPerLine, 16);
    EXPECT_EQ(fields.windowHeight, 480);
    EXPECT_EQ(fields.separatorColor, 0xC8D0D4u);

    // Each row writes its field and no other.
    for (const OptionEntry& entry : kNumberOptions) {
        // Resetting for every row keeps the previous row's write from showing up as a change made
        // by this one.
        applyOptionDefaults(fields);
        // The value needs 17 bits, so it shows the width of the field too: a word keeps 0x2345, a
        // 32-bit field all of 0x12345. The setter only narrows; the limits belong to
        // sanitizeOption, which is why BytesPerLine can hold 0x2345 here.
        entry.set(fields, 0x12345u);
        for (const OptionEntry& other : kNumberOptions) {
            // Rows are told apart by address, so both loops must take them by reference; copies
            // would never match.
            if (&other == &entry)
                EXPECT_EQ(other.get(fields), other.word ? 0x2345u : 0x12345u) << entry.name;
            else
                EXPECT_EQ(other.get(fields), other.defaultValue) << entry.name << " changed " << other.name;
        }
    }
    // A window position left of the screen goes to the registry as its bits and comes back.
    const OptionEntry& x = kNumberOptions[int(NumberOption::WindowX)];
    // -8 travels as 0xFFFFFFF8, which the signed field reads as -8 again. This works only because
    // WindowX is not a word option.
    x.set(fields, uint32_t(-8));
    EXPECT_EQ(fields.windowX, -8);
    EXPECT_EQ(x.get(fields), 0xFFFFFFF8u);
}
