// What the view paints: read back from the off-screen bitmap after a paint.
#include <windows.h>

#include "harness/Capture.h"
#include "harness/Harness.h"

using namespace harness;

namespace {

// Checks the hex view by its pixels: a test sets bytes, caret, selection or bookmarks on
// theEditor, lets the window paint, then counts colours in rectangles of the captured bitmap.
// Expected positions come from the editor's own layout fields, so the checks follow the measured
// font instead of fixed coordinates. State written straight into fields needs an explicit redraw
// before the capture, while selection changes are captured without one. The colours are compared
// exactly, so they have to match what the view draws with.
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kYellow = RGB(255, 255, 0);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kCyan = RGB(0, 255, 255);  // red inverted
const COLORREF kSeparator = RGB(212, 208, 200);

// The helpers read theEditor's layout at the moment of the call, so they stay right after a resize
// or updateLayout; a coordinate stored in a local before such a change does not.
class ViewPaint : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        setClientSize(640, 400);  // 16 bytes per row
    }
    // Needed after fields such as caretOffset or bookmarks are assigned directly: redraw() asks
    // for the painting, pump() lets it happen, and only then is the bitmap read.
    Image paint() {
        theEditor->redraw();
        pump();
        return captureBackBuffer();
    }
    int hx(unsigned i) const { return theEditor->hexColumnX + int(i) * theEditor->hexCellWidth; }
    int cx(unsigned i) const { return theEditor->charColumnX + int(i) * theEditor->charWidth; }
    // Rows start 4 pixels below the top of the captured view, so with a line height of 15 row 1
    // starts at 4 + 15 = 19.
    int rowTop(unsigned r) const { return 4 + int(r) * theEditor->lineHeight; }
    int lh() const { return theEditor->lineHeight; }
    int cw() const { return theEditor->charWidth; }
};

}  // namespace

TEST_F(ViewPaint, LaysOutWithWinesFontAndBar) {
    CHexWindow& e = *theEditor;
    EXPECT_EQ(e.charWidth, 8);
    EXPECT_EQ(e.lineHeight, 15);
    EXPECT_EQ(e.scrollbar.scrollBarWidth(), 17);
    EXPECT_EQ(e.bytesPerLine, 16);
    EXPECT_EQ(e.charColumnX, 471);
    setClientSize(1024, 400);  // w 1023: 42 cells, 28 bytes, 1023 - 15 - 224 - 17
    EXPECT_EQ(e.bytesPerLine, 28);
    EXPECT_EQ(e.charColumnX, 767);
    Image view = paint();
    RECT client;
    GetClientRect(frame(), &client);
    // The picture leaves out the scroll bar, the toolbar and the status bar, which is why the row
    // and column helpers add no toolbar height.
    EXPECT_EQ(view.width, 1024 - 17);
    EXPECT_EQ(view.height, 400 - e.toolbar.toolbarHeight() - e.statusbar.statusBarHeight());
}

TEST_F(ViewPaint, EmptyDocumentShowsOffsetEndMarkerAndMirrorCell) {
    setBytes({});
    Image view = paint();
    ASSERT_TRUE(view.valid());
    const int y = rowTop(0);
    EXPECT_GT(view.countDark(4, y, 4 + 7 * cw(), y + lh()), 20);      // "0000000"
    EXPECT_GT(view.countDark(hx(0), y, hx(0) + 2 * cw(), y + lh()), 4);  // "__"
    EXPECT_EQ(view.countDark(hx(0), y, hx(0) + 2 * cw(), y + lh() / 2), 0);  // underscores sit low
    EXPECT_EQ(view.countDark(hx(1), y, hx(16), y + lh()), 0);          // no digits
    // The caret is in the hex column: the first character cell is inverted.
    EXPECT_EQ(view.countDark(cx(0), y, cx(1), y + lh()), cw() * lh());
    EXPECT_EQ(view.countDark(cx(1), y, cx(16), y + lh()), 0);
    EXPECT_EQ(view.countDark(4, rowTop(1), view.width - 4, view.height - 4), 0);  // no second row
}

TEST_F(ViewPaint, MirrorCellFollowsTheCaretsOtherColumn) {
    setBytes(std::vector<uint8_t>(20, 0x00));
    CHexWindow& e = *theEditor;
    e.caretOffset = 18;  // row 1, byte 2
    e.caretInCharColumn = 1;
    Image view = paint();
    // Two digits cover 2 * 8 * 15 = 240 pixels. An inverted cell is mostly dark background, so
    // more than 144 dark pixels means inverted and fewer than 96 means normal; the gap between
    // leaves room for the glyph shapes.
    const int y = rowTop(1), cell = 2 * cw() * lh();
    EXPECT_GT(view.countDark(hx(2), y, hx(2) + 2 * cw(), y + lh()), cell * 6 / 10);  // inverted digits
    EXPECT_LT(view.countDark(hx(1), y, hx(1) + 2 * cw(), y + lh()), cell * 4 / 10);
    EXPECT_LT(view.countDark(cx(2), y, cx(3), y + lh()), cw() * lh() / 2);
    e.caretInCharColumn = 0;
    view = paint();
    EXPECT_EQ(view.countDark(cx(2), y, cx(3), y + lh()) > cw() * lh() * 6 / 10, true);  // inverted '.'
    EXPECT_LT(view.countDark(hx(2), y, hx(2) + 2 * cw(), y + lh()), cell * 4 / 10);
}

TEST_F(ViewPaint, SelectionBandFromFiveToTwentyAndNoMirrorCell) {
    setBytes(std::vector<uint8_t>(48, 0x00));
    CHexWindow& e = *theEditor;
    // Both directions of dragging must give the same band. The ends are inclusive: 20 is row 1,
    // byte 4, so the second row is yellow over bytes 0 to 4.
    for (auto ends : {std::pair<uint32_t, uint32_t>{5, 20}, {20, 5}}) {
        e.setSelection(ends.first, ends.second);
        pump();
        // No redraw() here: setSelection itself has to bring about the repaint.
        Image view = captureBackBuffer();
        ASSERT_TRUE(view.valid());
        const int y0 = rowTop(0), y1 = rowTop(1), y2 = rowTop(2);
        // These are the first x after the band: the digits of the last byte take 2 * cw() pixels
        // and the band goes one further, so rowEnd - 1 is still yellow.
        const int rowEnd0 = hx(15) + 2 * cw() + 1, rowEnd1 = hx(4) + 2 * cw() + 1;
        // The band's top line: yellow from byte 5 to 1 px past byte 15's second
        // digit, except where the group lines cross it.
        int groupLines = 0;
        for (int x = hx(5); x < rowEnd0; ++x) {
            if (view.at(x, y0) == kSeparator) { ++groupLines; continue; }
            EXPECT_EQ(view.at(x, y0), kYellow) << "x " << x;
        }
        // The lines before bytes 8 and 12 cross the band; the one before byte 4 lies left of byte
        // 5.
        EXPECT_EQ(groupLines, 2);
        EXPECT_NE(view.at(hx(5) - 1, y0), kYellow);
        EXPECT_NE(view.at(rowEnd0, y0), kYellow);
        EXPECT_EQ(view.count(kYellow, hx(0), y0, hx(5), y0 + lh()), 0);
        // Second row: bytes 0 to 4, then nothing.
        EXPECT_EQ(view.at(hx(0), y1 + 1), kYellow);
        EXPECT_EQ(view.at(rowEnd1 - 1, y1 + 1), kYellow);
        EXPECT_NE(view.at(rowEnd1, y1 + 1), kYellow);
        EXPECT_EQ(view.count(kYellow, rowEnd1, y1, cx(0), y1 + lh()), 0);
        EXPECT_EQ(view.count(kYellow, 0, y2, view.width, view.height), 0);
        // Characters: 5 … 15 and 0 … 4.
        EXPECT_EQ(view.count(kYellow, cx(5), y0, cx(16), y0 + 1), 11 * cw());
        EXPECT_EQ(view.count(kYellow, cx(0), y0, cx(5), y0 + lh()), 0);
        EXPECT_EQ(view.count(kYellow, cx(0), y1, cx(5), y1 + 1), 5 * cw());
        EXPECT_EQ(view.count(kYellow, cx(5), y1, cx(16), y1 + lh()), 0);
        // The caret (offset 0, hex column) has no mirror while a selection exists.
        EXPECT_LT(view.countDark(cx(0), y0, cx(1), y0 + lh()), cw() * lh() / 2);
    }
}

TEST_F(ViewPaint, ThreeGroupLinesAtSixteenBytesNoneAtFour) {
    setBytes({1});
    Image view = paint();
    const int y = view.height / 2;  // below the rows
    // The last 12 pixels before the character column stay out of the scan, so separator-coloured
    // pixels there are not taken for group lines.
    const int from = theEditor->hexColumnX, to = theEditor->charColumnX - 12;
    std::vector<int> lines;
    for (int x = from; x < to; ++x)
        if (view.at(x, y) == kSeparator) lines.push_back(x);
    const int half = cw() / 2;
    // A cell is three characters wide, two digits and a gap, so half a character left of a group's
    // first digit is the middle of the gap.
    EXPECT_EQ(lines, (std::vector<int>{hx(4) - half, hx(8) - half, hx(12) - half}));
    // The two separators: 3-pixel frames, two lines with a gap.
    const int s1 = theEditor->hexColumnX - half - cw();
    EXPECT_EQ(view.at(s1, y), kSeparator);
    EXPECT_EQ(view.at(s1 + 1, y), kWhite);
    EXPECT_EQ(view.at(s1 + 2, y), kSeparator);

    theEditor->autoAdjustBpl = 0;
    theEditor->bytesPerLine = 4;
    // The columns may move here, so the check below reads hexColumnX and charColumnX afresh. Four
    // bytes form a single group, which has no neighbour to be divided from.
    theEditor->updateLayout();
    view = paint();
    EXPECT_EQ(view.count(kSeparator, theEditor->hexColumnX, y, theEditor->charColumnX - 12, y + 1), 0);
}

TEST_F(ViewPaint, BookmarkFramesAndTheirInversionOnTheCaret) {
    setBytes(std::vector<uint8_t>(32, 0x41));
    CHexWindow& e = *theEditor;
    e.bookmarks[0].offset = 19;  // row 1, byte 3
    e.bookmarkCount = 1;
    Image view = paint();
    const int y = rowTop(1);
    // Outline of a one-pixel frame, 2w + 2h - 4, as the four corners would otherwise count twice:
    // 58 pixels around 16 x 15 and 42 around 8 x 15.
    const int hexFrame = 2 * (2 * cw()) + 2 * lh() - 4, charFrame = 2 * cw() + 2 * lh() - 4;
    EXPECT_EQ(view.count(kRed, hx(3), y, hx(3) + 2 * cw(), y + lh()), hexFrame);
    EXPECT_EQ(view.count(kRed, cx(3), y, cx(4), y + lh()), charFrame);
    // The total over the whole picture shows that no red is drawn outside the two frames.
    EXPECT_EQ(view.count(kRed, 0, 0, view.width, view.height), hexFrame + charFrame);

    e.caretOffset = 19;  // hex column: the mirror inverts the character frame too
    view = paint();
    EXPECT_EQ(view.count(kRed, hx(3), y, hx(3) + 2 * cw(), y + lh()), hexFrame);
    EXPECT_EQ(view.count(kRed, cx(3), y, cx(4), y + lh()), 0);
    EXPECT_EQ(view.count(kCyan, cx(3), y, cx(4), y + lh()), charFrame);
}

TEST_F(ViewPaint, ScreenshotWithSelectionAndBookmark) {
    std::vector<uint8_t> text;
    // The first 128 bytes run through 0x20 to 0x7E and start over at i = 95; the rest are the raw
    // values 128 to 199.
    for (int i = 0; i < 200; ++i) text.push_back(uint8_t(i < 128 ? 0x20 + (i % 95) : i));
    setBytes(text);
    // Offset 40 is row 2, byte 8, clear of the selection in rows 0 and 1.
    theEditor->bookmarks[0].offset = 40;
    theEditor->bookmarkCount = 1;
    theEditor->setSelection(5, 20);
    pump();
    Image view = captureBackBuffer();
    ASSERT_TRUE(view.valid());
    EXPECT_GT(view.count(kYellow, 0, 0, view.width, view.height), 100);
    EXPECT_GT(view.count(kRed, 0, 0, view.width, view.height), 50);
    const std::string path = buildPath("screenshots/view-selection.bmp");
    ASSERT_TRUE(view.save(path)) << path;
    // A 24-bit BMP has 54 bytes of headers, and its rows are padded to a multiple of 4: 623 pixels
    // take 1869 bytes, stored as 1872.
    EXPECT_EQ(TempDir::read(path).size(), size_t(54 + ((view.width * 3 + 3) & ~3) * view.height));
}
