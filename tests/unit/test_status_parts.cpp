#include "shell/StatusParts.h"

#include <gtest/gtest.h>

TEST(StatusParts, PartZeroGrowsIntoPartOneThenIntoPartTwosSpareRoom) {
    const struct {
        int width, needed0, needed1, needed2, e0, e1, e2;
    } cases[] = {
        {600, 0, 0, 120, 320, 445, 600},      // the shares
        {600, 300, 200, 120, 320, 445, 600},  // enough room already: part 1 is not widened alone
        {600, 400, 0, 120, 400, 445, 600},    // widened, part 1 narrower
        {600, 400, 40, 120, 400, 445, 600},   // part 1 still holds its text
        {600, 400, 60, 120, 400, 460, 600},   // part 1 moves into part 2's spare room
        {600, 400, 200, 120, 400, 480, 600},  // ... never into part 2's own text
        {600, 470, 0, 120, 470, 470, 600},    // part 1 gone, part 2 keeps its text
        {600, 470, 100, 120, 470, 480, 600},  // part 1 gets what part 2 can spare
        {600, 550, 100, 120, 480, 480, 600},  // never into part 2's own text
        {600, 550, 100, 500, 320, 445, 600},  // part 2 has no room to spare
        {792, 440, 180, 140, 440, 620, 792},  // the README picture: every text fits
        {0, 50, 50, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int edges[3];
        statusPartEdges(c.width, c.needed0, c.needed1, c.needed2, edges);
        EXPECT_EQ(edges[0], c.e0) << c.width << " " << c.needed0 << " " << c.needed1 << " " << c.needed2;
        EXPECT_EQ(edges[1], c.e1) << c.width << " " << c.needed0 << " " << c.needed1 << " " << c.needed2;
        EXPECT_EQ(edges[2], c.e2);
        EXPECT_LE(edges[0], edges[1]);
        EXPECT_LE(edges[1], edges[2]);
    }
}

namespace {
// 6 pixels a character, 8 for the borders; part 0's tabs stand for the four
// blanks between its texts.
int fakeNeed(int part, const std::string& text) {
    std::string t = text;
    const size_t tabs = t.find("\t\t");
    if (part == 0 && tabs != std::string::npos) t.replace(tabs, 2, "    ");
    size_t chars = 0;
    for (char c : t) chars += c != '\t';
    return int(chars) * 6 + 8 + (part == 2 ? 16 : 0);
}
}  // namespace

TEST(StatusParts, TextsLoseTheirLeastImportantWordsInTurnUntilTheyFit) {
    const std::string caret = "Offset: 5=0x5    Bits: 11111111\t\tUnsigned  B:255, W:65535, L:4294967295";
    const std::string select = "Start Offset: 1=0x1   End Offset: 9=0x9   Size: 9 Bytes";
    const std::string size = "\tFile Size: 5.000 Bytes; M = 0", mode = "\tLITTLE / ANSI / OVR";
    const struct {
        int width;
        const std::string& part0;
        const char *shown0, *shown1, *shown2;
    } cases[] = {
        {1200, caret, "Offset: 5=0x5    Bits: 11111111\t\tUnsigned  B:255, W:65535, L:4294967295",
         "\tFile Size: 5.000 Bytes; M = 0", "\tLITTLE / ANSI / OVR"},
        {740, caret, "Offset: 5=0x5    Bits: 11111111\t\tUnsigned  B:255, W:65535, L:4294967295",
         "\tFile Size: 5.000 Bytes", "\tLITTLE / ANSI / OVR"},                                        // rule 1
        {640, caret, "Offset: 5=0x5    Bits: 11111111\t\tUnsigned  B:255, W:65535", "\tFile Size: 5.000 Bytes",
         "\tLITTLE / ANSI / OVR"},                                                                     // rules 1, 2
        {560, caret, "Offset: 5=0x5    Bits: 11111111\t\tUnsigned  B:255", "\t5.000 Bytes",
         "\tLITTLE / ANSI / OVR"},                                                                     // ... 3, 4
        {640, select, "Start Offset: 1=0x1   End Offset: 9=0x9   Size: 9 Bytes", "\tFile Size: 5.000 Bytes",
         "\tLITTLE / ANSI / OVR"},
        {480, select, "Start: 1=0x1   End: 9=0x9   Size: 9 Bytes", "\t5.000 Bytes", "\tLITTLE / ANSI / OVR"},
        {300, select, "Start: 1=0x1   End: 9=0x9   Size: 9 Bytes", "\t5.000 Bytes", "\tLE / ANSI / OVR"},  // all
    };
    for (const auto& c : cases) {
        const std::string full[3] = {c.part0, size, mode};
        const StatusFit fit = fitStatusParts(full, c.width, fakeNeed);
        EXPECT_EQ(fit.shown[0], c.shown0) << c.width;
        EXPECT_EQ(fit.shown[1], c.shown1) << c.width;
        EXPECT_EQ(fit.shown[2], c.shown2) << c.width;
        const int n0 = fakeNeed(0, fit.shown[0]), n1 = fakeNeed(1, fit.shown[1]), n2 = fakeNeed(2, fit.shown[2]);
        if (n0 + n1 + n2 <= c.width) {  // each part holds its text
            EXPECT_GE(fit.edges[0], n0) << c.width;
            EXPECT_GE(fit.edges[1] - fit.edges[0], n1) << c.width;
            EXPECT_GE(fit.edges[2] - fit.edges[1], n2) << c.width;
        }
        EXPECT_EQ(fit.edges[2], c.width);
        EXPECT_LE(fit.edges[0], fit.edges[1]);
        EXPECT_LE(fit.edges[1], fit.edges[2]);
    }
    // With room to spare the parts keep their shares of the width.
    const std::string full[3] = {"Offset: 0=0x0\t\tEND", size, mode};
    const StatusFit wide = fitStatusParts(full, 1200, fakeNeed);
    EXPECT_EQ(wide.edges[0], 640);
    EXPECT_EQ(wide.edges[1], 890);
}
