// The number fields of the option dialogs and their colour sets.
#include <gtest/gtest.h>

#include <string>

#include "settings/OptionRules.h"

using namespace options;

namespace {

// A refused row's value is not compared, so the 0 written in those rows only fills the slot.
struct FieldCase {
    const char* text;
    bool ok;
    uint32_t value;
};

// The reader comes in as a function pointer, so the three field readers share one check. The
// number is compared only where success is expected, and the text goes into the message to tell
// which row failed.
void expectField(FieldValue (*read)(const char*), const FieldCase& c) {
    FieldValue v = read(c.text);
    EXPECT_EQ(v.ok, c.ok) << '"' << c.text << '"';
    if (c.ok) {
        EXPECT_EQ(v.value, c.value) << '"' << c.text << '"';
    }
}

}  // namespace

TEST(OptionRules, FontSizeKeepsTheDefaultForNoNumberAndRefusesWhatWraps) {
    // The accepted range is 0 to 72. Text that is not wholly a number succeeds with 0, so "12abc"
    // gives 0 and not 12. A real number outside the range fails instead, as "-1" and "73" do.
    const FieldCase cases[] = {
        {"10", true, 10},       {"1", true, 1},          {"72", true, 72},      {" 12 ", true, 12},
        {"+8", true, 8},        {"0", true, 0},          {"-0", true, 0},       {"", true, 0},
        {"abc", true, 0},       {"12abc", true, 0},      {"-", true, 0},        {"  ", true, 0},
        {"-1", false, 0},       {"-12", false, 0},       {"73", false, 0},      {"100000", false, 0},
        {"65535", false, 0},    {"65546", false, 0},     // would wrap to 10 in 16 bits
        {"99999999999999999999", false, 0},             // too long to read: no wrap to a small size
        {"-99999999999999999999", false, 0},
    };
    for (const FieldCase& c : cases) expectField(fontSizeFromText, c);
    EXPECT_TRUE(fontSizeFromText(nullptr).ok);
}

TEST(OptionRules, BytesPerLineOnlyOneToEightyFive) {
    // Stricter than the font size: empty text, 0 and text with letters fail here. A leading zero
    // does not make the number octal, so "08" reads as 8.
    const FieldCase cases[] = {
        {"1", true, 1},    {"16", true, 16}, {"85", true, 85}, {"08", true, 8}, {" 7", true, 7},
        {"0", false, 0},   {"", false, 0},   {"86", false, 0}, {"99", false, 0}, {"-1", false, 0},
        {"1a", false, 0},  {"x10", false, 0}, {"4294967312", false, 0},  // 2^32 + 16 must not wrap to 16
        {"65552", false, 0},                                           // 2^16 + 16 neither
    };
    for (const FieldCase& c : cases) expectField(bytesPerLineFromText, c);
}

TEST(OptionRules, ScrollLinesEmptyIsZeroAndRefusesText) {
    // Empty text gives 0 as for the font size, but letters fail as for the bytes per line. 65539
    // is 2^16 + 3 and must not come back as 3.
    const FieldCase cases[] = {
        {"", true, 0},  {"0", true, 0},   {"3", true, 3},    {"99", true, 99}, {" 5 ", true, 5},
        {"100", false, 0}, {"65539", false, 0}, {"ab", false, 0}, {"-1", false, 0}, {"3.5", false, 0},
    };
    for (const FieldCase& c : cases) expectField(scrollLinesFromText, c);
}

TEST(OptionRules, RefusalTextsNameTheRange) {
    EXPECT_STREQ(kBytesPerLineRefusal, "Bytes per line must be between 1 and 85!");
    EXPECT_NE(std::string(kFontSizeRefusal).find("72"), std::string::npos);
    EXPECT_NE(std::string(kScrollLinesRefusal).find("99"), std::string::npos);
}

TEST(OptionRules, ColourButtonsSetTheSixColoursOnly) {
    OptionFields fields = {};
    applyOptionDefaults(fields);
    // 7 differs from the default of 16, so a colour function that also reset this field would be
    // noticed.
    fields.bytesPerLine = 7;

    SystemColors sys = {0x010101, 0x020202, 0x030303, 0x040404, 0x050505};
    // Set before the system scheme is applied, to show that the scheme leaves this colour alone.
    fields.bookmarkColor = 0x123456;
    setOsColorScheme(fields, sys);
    EXPECT_EQ(fields.fontColor, 0x010101u);
    EXPECT_EQ(fields.selectionFontColor, 0x020202u);
    EXPECT_EQ(fields.selectionColor, 0x030303u);
    EXPECT_EQ(fields.separatorColor, 0x040404u);
    EXPECT_EQ(fields.backgroundColor, 0x050505u);
    EXPECT_EQ(fields.bookmarkColor, 0x123456u);  // not part of the system's scheme

    uint32_t custom[16];
    customColors(fields, custom);
    // The custom slots have an order of their own: separator, background, font, bookmark,
    // selection, selection font. The ten slots after them are filled with white.
    const uint32_t rows[6] = {0x040404, 0x050505, 0x010101, 0x123456, 0x030303, 0x020202};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(custom[i], rows[i]) << i;
    for (int i = 6; i < 16; ++i) EXPECT_EQ(custom[i], 0xFFFFFFu) << i;

    // The copy has to be taken before the defaults overwrite the colours, since restoreColors gets
    // them back from it.
    const OptionFields scheme = fields;
    setDefaultColors(fields);
    EXPECT_EQ(fields.separatorColor, 0xC8D0D4u);
    EXPECT_EQ(fields.backgroundColor, 0xFFFFFFu);
    EXPECT_EQ(fields.fontColor, 0x000000u);
    EXPECT_EQ(fields.bookmarkColor, 0x0000FFu);
    EXPECT_EQ(fields.selectionColor, 0x00FFFFu);
    EXPECT_EQ(fields.selectionFontColor, 0x000000u);
    EXPECT_EQ(fields.bytesPerLine, 7);  // only colours change

    restoreColors(fields, scheme);
    EXPECT_EQ(fields.fontColor, 0x010101u);
    EXPECT_EQ(fields.bookmarkColor, 0x123456u);
    EXPECT_EQ(fields.separatorColor, 0x040404u);
    EXPECT_EQ(fields.bytesPerLine, 7);
}
