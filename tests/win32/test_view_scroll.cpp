// Scrolling: the scroll-bar codes, the wheel, thumb tracking of a large
// document and the layout on resizes.
#include <windows.h>

#include "harness/Capture.h"
#include "harness/Harness.h"

using namespace harness;

namespace {

class ViewScroll : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        setClientSize(640, 400);
    }
    int pos() const { return theEditor->scrollbar.getScrollPos(); }
    void vscroll(unsigned code, unsigned messagePos = 0) {
        SendMessageA(frame(), WM_VSCROLL, MAKEWPARAM(code, messagePos),
                     reinterpret_cast<LPARAM>(theEditor->scrollbar.hwnd));
        pump();
    }
    void setPos(int p) {
        theEditor->scrollbar.setScrollPos(p);
        theEditor->topOffset = uint32_t(p) * theEditor->bytesPerLine;
    }
};

}  // namespace

TEST_F(ViewScroll, EveryScrollBarCode) {
    setBytes(pattern(4096));  // 4097 positions: rows 0 … 256
    CHexWindow& e = *theEditor;
    const int v = e.visibleLines();
    const int page = e.scrollbar.getScrollPage();
    ASSERT_GT(v, 3);
    EXPECT_EQ(e.scrollbar.getScrollMax(), 257);
    const int last = 257 - page + 1;
    struct Case {
        unsigned code;
        int expected;
    } cases[] = {
        {SB_LINEUP, 99}, {SB_LINEDOWN, 101}, {SB_PAGEUP, 100 - v}, {SB_PAGEDOWN, 100 + v},
        {SB_THUMBPOSITION, 100}, {SB_THUMBTRACK, 100},  // not tracking: the 16-bit message value is ignored
        {SB_TOP, 0}, {SB_BOTTOM, last}, {SB_ENDSCROLL, 100},
    };
    for (const Case& k : cases) {
        setPos(100);
        vscroll(k.code, 5);
        EXPECT_EQ(pos(), k.expected) << "code " << k.code;
        EXPECT_EQ(e.topOffset, uint32_t(k.expected) * 16) << "code " << k.code;
    }
    setPos(1);
    vscroll(SB_PAGEUP);
    EXPECT_EQ(pos(), 0);
    setPos(last);
    vscroll(SB_LINEDOWN);
    EXPECT_EQ(pos(), last);
}

TEST_F(ViewScroll, ADocumentThatFitsStaysOnTop) {
    setBytes(pattern(64));
    for (unsigned code : {SB_LINEDOWN, SB_PAGEDOWN, SB_BOTTOM}) {
        vscroll(code);
        EXPECT_EQ(pos(), 0) << code;
        EXPECT_EQ(theEditor->topOffset, 0u);
    }
    setBytes({});
    EXPECT_EQ(theEditor->scrollbar.getScrollMax(), 1);  // one row: range 0 … 1
    EXPECT_EQ(theEditor->scrollbar.getScrollPage(), 2);  // the control cuts the page to the range
    // A longer document gets the whole page again.
    setBytes(pattern(4096));
    const int viewHeight = 400 - theEditor->toolbar.toolbarHeight() - theEditor->statusbar.statusBarHeight();
    EXPECT_EQ(theEditor->scrollbar.getScrollPage(), viewHeight / theEditor->lineHeight);
}

TEST_F(ViewScroll, WheelMakesOneStepPerMessage) {
    setBytes(pattern(4096));
    CHexWindow& e = *theEditor;
    const int v = e.visibleLines();
    struct Case {
        short delta;
        uint32_t onePage;
        int expected;
    } cases[] = {{240, 1, 100 - v}, {120, 1, 100 - v}, {0, 1, 100 + v}, {-480, 1, 100 + v},
                 {240, 0, 97}, {-120, 0, 103}};
    for (const Case& k : cases) {
        e.scrollOnePage = k.onePage;
        setPos(100);
        SendMessageA(frame(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(k.delta)), 0);
        EXPECT_EQ(pos(), k.expected) << "delta " << k.delta << " page " << k.onePage;
        EXPECT_EQ(e.topOffset, uint32_t(k.expected) * 16);
    }
}

TEST_F(ViewScroll, FourMebibytesReachTheirLastRowByThumbAndBottom) {
    std::vector<uint8_t> big(4u << 20, 0x5A);
    setBytes(big);
    CHexWindow& e = *theEditor;
    ASSERT_EQ(e.scrollbar.getScrollMax(), 262145);  // rows 0 … 262144: the last holds the end slot
    const int page = e.scrollbar.getScrollPage();
    const int last = 262145 - page + 1;

    vscroll(SB_BOTTOM);
    EXPECT_EQ(pos(), last);
    EXPECT_EQ(e.topOffset, uint32_t(last) * 16);
    vscroll(SB_TOP);
    EXPECT_EQ(pos(), 0);

    // Drag the real thumb: the control tracks in its own loop, which takes the
    // posted moves; every SB_THUMBTRACK it sends carries only 16 bits of the
    // position, so the view must read the 32-bit tracking position.
    HWND bar = e.scrollbar.hwnd;
    SCROLLBARINFO info = {sizeof(info)};
    ASSERT_TRUE(GetScrollBarInfo(bar, OBJID_CLIENT, &info));
    const int thumbY = (info.xyThumbTop + info.xyThumbBottom) / 2;
    const int barHeight = info.rcScrollBar.bottom - info.rcScrollBar.top;
    const int x = (info.rcScrollBar.right - info.rcScrollBar.left) / 2;
    PostMessageA(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, thumbY + barHeight / 2));
    // To the bar's bottom end (much further away the control snaps the thumb back).
    PostMessageA(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, barHeight - 2));
    PostMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(x, barHeight - 2));
    SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, thumbY));
    pump();
    EXPECT_EQ(pos(), last);
    EXPECT_EQ(e.topOffset, uint32_t(last) * 16);
    EXPECT_NE(last & 0xFFFF, last);  // the 16-bit message position could not have reached it

    // The last row (only the end slot) is visible at the bottom.
    const uint32_t lastRowStart = 262144u * 16;
    EXPECT_LT(lastRowStart, e.topOffset + uint32_t(e.visibleLines()) * 16 + 16);
}

TEST_F(ViewScroll, ThumbTrackingFollowsTheThirtyTwoBitPosition) {
    std::vector<uint8_t> big(4u << 20, 0x00);
    setBytes(big);
    CHexWindow& e = *theEditor;
    HWND bar = e.scrollbar.hwnd;
    SCROLLBARINFO info = {sizeof(info)};
    ASSERT_TRUE(GetScrollBarInfo(bar, OBJID_CLIENT, &info));
    const int thumbY = (info.xyThumbTop + info.xyThumbBottom) / 2;
    const int x = (info.rcScrollBar.right - info.rcScrollBar.left) / 2;
    const int barHeight = info.rcScrollBar.bottom - info.rcScrollBar.top;
    // Half way down and let go there.
    const int target = thumbY + (barHeight - 2 * info.dxyLineButton) / 2;
    PostMessageA(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, target));
    PostMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(x, target));
    SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, thumbY));
    pump();
    const int p = pos();
    EXPECT_GT(p, 65535);  // beyond anything 16 bits carry
    EXPECT_LT(p, 262145);
    EXPECT_EQ(e.topOffset, uint32_t(p) * 16);
}

TEST_F(ViewScroll, ResizeKeepsTheTopRowIndexAndSetsThePage) {
    setBytes(pattern(4096));
    CHexWindow& e = *theEditor;
    setPos(10);
    setClientSize(1024, 400);
    EXPECT_EQ(e.bytesPerLine, 28);
    EXPECT_EQ(pos(), 10);
    EXPECT_EQ(e.topOffset, 280u);
    EXPECT_EQ(e.scrollbar.getScrollMax(), (4097 + 27) / 28);
    const int viewHeight = 400 - e.toolbar.toolbarHeight() - e.statusbar.statusBarHeight();
    EXPECT_EQ(e.scrollbar.getScrollPage(), viewHeight / 15);
    EXPECT_EQ(e.visibleLines(), (viewHeight - 4) / 15);
    // The scroll bar sits at the right edge between toolbar and status bar.
    RECT r;
    GetWindowRect(e.scrollbar.hwnd, &r);
    POINT topLeft = {r.left, r.top};
    ScreenToClient(frame(), &topLeft);
    EXPECT_EQ(topLeft.x, 1024 - GetSystemMetrics(SM_CXHSCROLL));
    EXPECT_EQ(topLeft.y, e.toolbar.toolbarHeight());
    EXPECT_EQ(r.bottom - r.top, viewHeight);
}

TEST_F(ViewScroll, CaretMovesScrollItsRowIntoView) {
    setBytes(pattern(4096));
    CHexWindow& e = *theEditor;
    const int v = e.visibleLines();
    e.caretOffset = (v + 2) * 16 + 1;  // three rows below the last visible row
    e.placeCaret(1);
    EXPECT_EQ(pos(), 3);               // its row is now the last visible one
    e.caretOffset = (3 + v) * 16;      // the row just below
    e.placeCaret(1);
    EXPECT_EQ(pos(), 4);
    e.caretOffset = 3 * 16;            // the row just above
    e.placeCaret(1);
    EXPECT_EQ(pos(), 3);
    e.caretOffset = 5;                 // far above
    e.placeCaret(1);
    EXPECT_EQ(pos(), 0);
    e.caretOffset = -7;
    e.placeCaret(0);
    EXPECT_EQ(e.caretOffset, 0);
    EXPECT_EQ(e.caretLowNibble, 0u);
    e.caretOffset = 99999;
    e.placeCaret(0);
    EXPECT_EQ(e.caretOffset, 4096);
    EXPECT_EQ(e.caretLowNibble, 1u);
}

// The font is measured when a view option changes, not on every key or
// resize; the scroll range follows the length as it is typed.
TEST_F(ViewScroll, TypingAndResizingKeepTheFontMeasureAndViewOptionsRenewIt) {
    setBytes(pattern(16 * 30));
    CHexWindow& e = *theEditor;
    const uint16_t width = e.charWidth, height = e.lineHeight;
    ASSERT_GT(width, 0);
    const int rows = e.scrollbar.getScrollMax();
    e.lineHeight = uint16_t(height + 7);  // a figure no measure gives: shows whether one ran
    e.overwriteMode = 0;
    e.caretOffset = 0;
    type("ab");  // one byte more: 482 positions, still 31 rows
    setClientSize(640, 380);
    EXPECT_EQ(e.lineHeight, height + 7);
    EXPECT_EQ(e.scrollbar.getScrollMax(), rows);
    for (int i = 0; i < 15; ++i) type("cd");
    EXPECT_EQ(e.scrollbar.getScrollMax(), rows + 1);  // 497 positions: a 32nd row

    e.applyViewOptions();
    EXPECT_EQ(e.lineHeight, height);
    EXPECT_EQ(e.charWidth, width);
    e.fontPointSize = 20;
    e.applyViewOptions();
    EXPECT_GT(e.lineHeight, height);
    EXPECT_GT(e.charWidth, width);
    EXPECT_EQ(e.hexCellWidth, 3 * e.charWidth);
    e.fontPointSize = 10;
    e.applyViewOptions();
    EXPECT_EQ(e.lineHeight, height);
}

// A new document that makes the bar turn enabled or disabled: the bar shows
// its new arrows and thumb as a full repaint of it does, and they differ from
// what it showed before.
TEST_F(ViewScroll, TheScrollBarShowsANewDocumentThatStartsOrStopsScrolling) {
    CHexWindow& e = *theEditor;
    HWND bar = e.scrollbar.hwnd;
    RECT area;
    GetClientRect(bar, &area);
    setBytes(pattern(1u << 16));
    const size_t page = size_t(e.scrollbar.getScrollPage());
    const size_t bpl = e.bytesPerLine;
    ASSERT_GT(page, 2u);
    const struct {
        const char* what;
        size_t fromRows, toRows;
    } cases[] = {
        {"starts to scroll", 1, 4 * page},
        {"stops scrolling", 4 * page, 1},
        {"an empty one after a long one", 1u << 12, 0},
        {"a long one after an empty one", 0, 1u << 12},
    };
    for (const auto& c : cases) {
        setBytes(pattern(c.fromRows * bpl));
        const Image before = captureClient(bar, area);
        setBytes(pattern(c.toRows * bpl));
        const Image shown = captureClient(bar, area);
        InvalidateRect(bar, nullptr, TRUE);
        UpdateWindow(bar);
        const Image repainted = captureClient(bar, area);
        ASSERT_TRUE(before.valid() && shown.valid() && repainted.valid()) << c.what;
        EXPECT_EQ(e.scrollbar.getScrollMax(), int(c.toRows + 1)) << c.what;
        EXPECT_TRUE(shown.pixels == repainted.pixels) << c.what;
        EXPECT_TRUE(before.pixels != repainted.pixels) << c.what;
    }
}

// A new row sets the range without a repaint of the bar when its arrows and
// thumb stay where they are; when they move, the bar shows them as a full
// repaint of it does.
TEST_F(ViewScroll, TheScrollBarShowsTheRangeAsItIsTyped) {
    CHexWindow& e = *theEditor;
    HWND bar = e.scrollbar.hwnd;
    setBytes(pattern(1u << 16));  // long enough that the page is not cut to the range
    const int page = e.scrollbar.getScrollPage();
    const unsigned bpl = e.bytesPerLine;
    ASSERT_GT(page, 2);
    RECT area;
    GetClientRect(bar, &area);
    const struct {
        const char* what;
        size_t rows;  // full rows before; the end slot starts one more
        bool moves;   // whether the new row changes what the bar shows
    } cases[] = {
        {"the document starts to scroll", size_t(page) - 2, true},
        {"the thumb shrinks", 2 * size_t(page), true},
        {"a thumb of the least size stays", 1u << 16, false},
    };
    for (const auto& c : cases) {
        setBytes(pattern(c.rows * bpl));
        e.caretInCharColumn = 1;
        e.overwriteMode = 0;
        e.caretOffset = 0;
        pump();
        const int rangeBefore = e.scrollbar.getScrollMax();
        const Image before = captureClient(bar, area);
        type(std::string(bpl, 'x'));  // one row more
        const Image typed = captureClient(bar, area);
        InvalidateRect(bar, nullptr, TRUE);
        UpdateWindow(bar);
        const Image repainted = captureClient(bar, area);
        ASSERT_TRUE(before.valid() && typed.valid() && repainted.valid()) << c.what;
        EXPECT_EQ(e.scrollbar.getScrollMax(), rangeBefore + 1) << c.what;
        EXPECT_TRUE(typed.pixels == repainted.pixels) << c.what;
        EXPECT_EQ(before.pixels != repainted.pixels, c.moves) << c.what;
    }
}
