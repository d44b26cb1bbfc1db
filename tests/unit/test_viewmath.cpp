// Layout arithmetic, scrolling, hit testing and selection geometry of the view.
#include <gtest/gtest.h>

#include "view/ViewMath.h"

using namespace view;

namespace {

Geometry laidOut(unsigned clientWidth, uint16_t c, uint16_t bar, bool autoAdjust = true, uint16_t bpl = 16) {
    Geometry g = geometryFor(c, 15);
    Columns cols = layoutColumns(clientWidth, c, bar, autoAdjust, bpl);
    g.bytesPerLine = cols.bytesPerLine;
    g.charColumnX = cols.charColumnX;
    return g;
}

}  // namespace

TEST(ViewLayout, ColumnsForWidthFontAndBar) {
    struct Case {
        unsigned width;
        uint16_t c, bar;
        bool autoAdjust;
        uint16_t setBpl;
        uint16_t bpl, charX;
    } cases[] = {
        {640, 8, 16, true, 16, 16, 472},     // the usual window: 16 bytes, the character column at 472
        {1024, 8, 16, true, 16, 28, 768},
        {640, 8, 17, true, 16, 16, 471},     // Wine's 17-pixel bar
        {1024, 8, 17, true, 16, 28, 767},
        {300, 16, 16, true, 16, 1, 208},     // narrow, large font: stops at 1 though the columns meet
        {4000, 8, 16, true, 16, 85, 3288},   // would be 110: clamped to the row buffers' 85
        {0, 8, 17, true, 16, 1, 110},        // minimised: laid out as width 1, not 65535
        {1, 8, 16, true, 16, 1, 110},        // zero cells fit: 0 becomes 1, column at 110
        {65535, 8, 16, true, 16, 85, 64824}, // the widest: still at most 85
        {300, 8, 16, false, 16, 16, 144},    // fixed: kept, hex column overlaps
        {200, 8, 16, false, 16, 16, 110},    // fixed, too narrow: never left of 110
        {640, 8, 16, false, 0, 1, 600},      // a set 0 would divide by zero: 1
        {640, 8, 16, false, 200, 85, 110},   // a set 200 would overrun the row buffers: 85
    };
    for (const Case& k : cases) {
        Columns cols = layoutColumns(k.width, k.c, k.bar, k.autoAdjust, k.setBpl);
        EXPECT_EQ(cols.bytesPerLine, k.bpl) << "width " << k.width << " c " << k.c;
        EXPECT_EQ(cols.charColumnX, k.charX) << "width " << k.width << " c " << k.c;
    }
    Geometry g = geometryFor(8, 15);
    EXPECT_EQ(g.hexColumnX, 80);
    EXPECT_EQ(g.hexCellWidth, 24);
    EXPECT_EQ(geometryFor(0, 0).charWidth, 1);  // no division by a zero width
}

TEST(ViewLayout, RowsAndVisibleRows) {
    EXPECT_EQ(totalLines(33, 16), 3u);        // 32 bytes + end slot: the third row holds only the slot
    EXPECT_EQ(totalLines(1, 16), 1u);         // empty document
    EXPECT_EQ(totalLines(17, 16), 2u);
    EXPECT_EQ(totalLines(4u * 1048576 + 1, 16), 262145u);
    EXPECT_EQ(totalLines(0xFFFFFFFFu, 1), 0xFFFFFFFFu);  // no overflow
    // (clientHeight - status - toolbar - 4) div lineHeight, 0 below 0.
    EXPECT_EQ(visibleLinesFor(400, 20, 26, 15), 23);
    EXPECT_EQ(visibleLinesFor(50, 20, 26, 15), 0);
    EXPECT_EQ(visibleLinesFor(40, 20, 26, 15), 0);
    EXPECT_EQ(scrollPageFor(400, 26, 20, 15), 23);   // no margin: one more than visible at times
    EXPECT_EQ(scrollPageFor(406, 26, 20, 15), 24);
    EXPECT_EQ(visibleLinesFor(406, 20, 26, 15), 23);
    EXPECT_EQ(scrollPageFor(30, 26, 20, 15), 1);
}

TEST(ViewLayout, ScrollCodesAndClamp) {
    // pos 10, 5 visible rows, track 77, max 100.
    const int64_t expected[] = {9, 11, 5, 15, 10, 77, 0, 100, 10};
    for (unsigned code = 0; code <= 8; ++code)
        EXPECT_EQ(scrollTarget(code, 10, 5, 77, 100), expected[code]) << "code " << code;
    EXPECT_EQ(clampScrollPos(-3, 100, 20), 0);
    EXPECT_EQ(clampScrollPos(0, 100, 20), 0);
    EXPECT_EQ(clampScrollPos(500, 100, 20), 81);  // nMax - nPage + 1
    EXPECT_EQ(clampScrollPos(81, 100, 20), 81);
    EXPECT_EQ(clampScrollPos(1, 2, 20), 0);       // whole document fits: stays on top
    EXPECT_EQ(clampScrollPos(262145, 262145, 23), 262123);
}

TEST(ViewHitTest, ClicksOnDigitsGapsAndCharacters) {
    Geometry g = laidOut(640, 8, 16);  // hex at 80, cells of 24, characters at 472
    const int L3 = 80 + 3 * 24;        // byte 3's cell
    struct Case {
        int x;
        bool hex;
        uint32_t col;
        bool low;
    } cases[] = {
        {80, true, 0, false},
        {L3, true, 3, false},
        {L3 + 8, true, 3, false},       // first pixel of the second digit counts as first digit
        {L3 + 9, true, 3, true},
        {L3 + 16 + 4, true, 3, true},   // 4 px into the gap: this byte's second digit
        {L3 + 16 + 5, true, 4, false},  // 5 px into the gap: next byte's first digit
        {80 + 15 * 24 + 16, true, 15, true},  // last pixel of the row's last digit
        {80 + 15 * 24 + 17, false, 0, false},
        {79, false, 0, false},
        {4, false, 0, false},           // offset column
    };
    for (const Case& k : cases) {
        ClickHit hit = hitTestClick(g, uint16_t(k.x), 20);
        EXPECT_EQ(hit.hex, k.hex) << "x " << k.x;
        if (k.hex) {
            EXPECT_EQ(hit.hexCol, k.col) << "x " << k.x;
            EXPECT_EQ(hit.lowNibble, k.low) << "x " << k.x;
        }
        EXPECT_FALSE(hit.chars) << "x " << k.x;
        EXPECT_EQ(hit.row, 1u);
    }
    ClickHit c = hitTestClick(g, 472 + 8 * 5 + 3, 3);
    EXPECT_TRUE(c.chars);
    EXPECT_EQ(c.charCol, 5u);
    EXPECT_EQ(c.row, 0u);
    EXPECT_TRUE(hitTestClick(g, 472 + 128, 0).chars);   // right end is inclusive
    EXPECT_FALSE(hitTestClick(g, 472 + 129, 0).chars);
    EXPECT_EQ(hitTestClick(g, 100, 15 * 9 + 14).row, 9u); // rows from the view's top edge, no margin
}

TEST(ViewHitTest, DragsClampToTheLastByte) {
    Geometry g = laidOut(640, 8, 16);
    const uint32_t size = 41;  // 40 bytes + end slot
    DragHit d = hitTestDrag(g, 0, size, 80 + 5 * 24 + 20, 15);  // row 1, hex unit is the whole cell
    EXPECT_TRUE(d.inColumn);
    EXPECT_EQ(d.position, 21u);
    d = hitTestDrag(g, 16, size, 472 + 8 * 2, 0);                // character column, scrolled one row
    EXPECT_EQ(d.position, 18u);
    d = hitTestDrag(g, 0, size, 100, 15 * 10);                   // far below the document
    EXPECT_EQ(d.position, 39u);
    EXPECT_FALSE(hitTestDrag(g, 0, size, 50, 0).inColumn);      // offset column
    EXPECT_FALSE(hitTestDrag(g, 0, 1, 100, 0).inColumn);        // empty document
}

TEST(ViewCaret, PixelPositionInBothColumns) {
    Geometry g = laidOut(640, 8, 16);
    Point p = caretPoint(g, 35, 16, false, false, 26);  // row 1, col 3 of the view
    EXPECT_EQ(p.x, 80 + 3 * 24);
    EXPECT_EQ(p.y, 26 + 15 + 4);
    EXPECT_EQ(caretPoint(g, 35, 16, false, true, 26).x, 80 + 3 * 24 + 8);
    EXPECT_EQ(caretPoint(g, 35, 16, true, true, 26).x, 472 + 3 * 8);
    EXPECT_LT(caretPoint(g, 3, 16, false, false, 26).y, 0);  // above the top row: off screen
}

TEST(ViewSelection, BandsPerRow) {
    Geometry g = laidOut(640, 8, 16);
    const uint32_t size = 101;
    for (auto ends : {std::pair<uint32_t, uint32_t>{5, 20}, {20, 5}}) {
        Band first = selectionBand(g, 0, size, ends.first, ends.second);
        ASSERT_TRUE(first.any);
        EXPECT_EQ(first.first, 5u);
        EXPECT_EQ(first.last, 15u);
        EXPECT_EQ(first.hexLeft, 80 + 5 * 24);
        EXPECT_EQ(first.hexRight, 80 + 15 * 24 + 17);  // 1 px past the row's last second digit
        EXPECT_EQ(first.charLeft, 472 + 40);
        EXPECT_EQ(first.charRight, 472 + 128);
        Band second = selectionBand(g, 16, size, ends.first, ends.second);
        EXPECT_EQ(second.first, 0u);
        EXPECT_EQ(second.last, 4u);
        EXPECT_EQ(second.hexLeft, 80);
        EXPECT_EQ(second.hexRight, 80 + 4 * 24 + 17);
        EXPECT_EQ(second.charRight, 472 + 40);
        EXPECT_FALSE(selectionBand(g, 32, size, ends.first, ends.second).any);
    }
    Band one = selectionBand(g, 0, size, 7, 7);
    EXPECT_EQ(one.hexRight - one.hexLeft, 17);
    EXPECT_FALSE(selectionBand(g, 0, 1, 0, 0).any);  // no document bytes
}

TEST(ViewLines, SeparatorsAndGroupLines) {
    Geometry g = laidOut(640, 8, 16);
    EXPECT_EQ(hexSeparatorX(g), 80 - 4 - 8);
    EXPECT_EQ(charSeparatorX(g), 472 - 12);
    EXPECT_EQ(groupLineXs(g), (std::vector<int>{80 + 96 - 4, 80 + 192 - 4, 80 + 288 - 4}));
    g.bytesPerLine = 4;
    EXPECT_TRUE(groupLineXs(g).empty());
    g.bytesPerLine = 5;
    EXPECT_EQ(groupLineXs(g).size(), 1u);
}

TEST(ViewLayout, BytesPerLineBounds) {
    EXPECT_EQ(clampBytesPerLine(0), 1);
    EXPECT_EQ(clampBytesPerLine(1), 1);
    EXPECT_EQ(clampBytesPerLine(85), 85);
    EXPECT_EQ(clampBytesPerLine(86), 85);
    EXPECT_EQ(clampBytesPerLine(65535), 85);
}
