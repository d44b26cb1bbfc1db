// Clicks and drags in the view, sent as the frame's mouse messages.
#include <windows.h>

#include "harness/Harness.h"
#include "harness/ViewInput.h"

using namespace harness;

namespace {

class ViewMouse : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        setClientSize(640, 400);  // 16 bytes per row, characters at 471
    }
    void click(POINT p) {
        mouseDown(p);
        mouseUp(p);
        pump();
    }
};

}  // namespace

TEST_F(ViewMouse, ClicksPlaceTheCaretOnDigitsAndCharacters) {
    setBytes(pattern(40));
    CHexWindow& e = *theEditor;
    struct Case {
        POINT p;
        int32_t offset;
        uint32_t low;
        uint8_t inChars;
    } cases[] = {
        {hexCellPoint(0, 3, 0), 3, 0, 0},
        {hexCellPoint(0, 3, 8), 3, 0, 0},        // first pixel of the second digit: still the first
        {hexCellPoint(0, 3, 9), 3, 1, 0},
        {hexCellPoint(1, 3, 16 + 4), 19, 1, 0},  // 4 px into the gap: this byte's second digit
        {hexCellPoint(1, 3, 16 + 5), 20, 0, 0},  // 5 px into it: the next byte
        {charCellPoint(2, 5), 37, 1, 1},
        {hexCellPoint(2, 12), 40, 1, 0},         // beyond the last byte: the end slot, second digit
        {hexCellPoint(9, 2), 40, 1, 0},          // below the last row
    };
    for (const Case& k : cases) {
        click(k.p);
        EXPECT_EQ(e.caretOffset, k.offset) << "x " << k.p.x << " y " << k.p.y;
        EXPECT_EQ(e.caretLowNibble, k.low) << "x " << k.p.x;
        EXPECT_EQ(e.caretInCharColumn, k.inChars) << "x " << k.p.x;
        EXPECT_EQ(e.selectionActive, 0u);
    }
    EXPECT_EQ(statusText(0).substr(0, 14), "Offset: 40=0x2");
}

TEST_F(ViewMouse, PressMarksTheButtonDownOffsetColumnKeepsASelection) {
    setBytes(pattern(40));
    CHexWindow& e = *theEditor;
    mouseDown(hexCellPoint(0, 2));
    EXPECT_EQ(e.selectionActive, 1u);
    EXPECT_EQ(e.selectionAnchor, kNoAnchor);
    mouseUp(hexCellPoint(0, 2));
    EXPECT_EQ(e.selectionActive, 0u);

    e.setSelection(4, 9);
    pump();
    click({20, hexCellPoint(1, 0).y});  // offset column
    EXPECT_EQ(e.selectionActive, 1u);
    EXPECT_EQ(e.selectionAnchor, 4u);
    EXPECT_EQ(e.selectionEnd, 9);
    click(hexCellPoint(1, 1));           // a press in a column drops it
    EXPECT_EQ(e.selectionActive, 0u);
    EXPECT_EQ(e.selectionEnd, -1);
    EXPECT_EQ(e.caretOffset, 17);
}

TEST_F(ViewMouse, DragSelectsAndStopsAtTheLastByte) {
    setBytes(pattern(40));
    CHexWindow& e = *theEditor;
    mouseDown(hexCellPoint(0, 2));
    mouseMove(hexCellPoint(0, 2, 3));  // one pixel on, same byte: that byte
    EXPECT_EQ(e.selectionAnchor, 2u);
    EXPECT_EQ(e.selectionEnd, 2);
    mouseMove(charCellPoint(1, 4));
    EXPECT_EQ(e.selectionEnd, 20);
    EXPECT_EQ(GetCapture(), frame());
    mouseUp(charCellPoint(1, 4));
    pump();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(e.selectionActive, 1u);
    EXPECT_EQ(statusText(0), "Start Offset: 2=0x2   End Offset: 20=0x14   Size: 19 Bytes");

    // Past the end: the last byte, never the end slot; from the end slot the
    // anchor is the last byte.
    click(hexCellPoint(2, 8));  // caret on the end slot (offset 40)
    EXPECT_EQ(e.caretOffset, 40);
    mouseDown(hexCellPoint(2, 8));
    mouseMove(hexCellPoint(7, 15));
    mouseUp(hexCellPoint(7, 15));
    EXPECT_EQ(e.selectionAnchor, 39u);
    EXPECT_EQ(e.selectionEnd, 39);
    mouseDown(hexCellPoint(0, 0));
    mouseMove(hexCellPoint(6, 15));
    mouseUp(hexCellPoint(6, 15));
    EXPECT_EQ(e.selectionAnchor, 0u);
    EXPECT_EQ(e.selectionEnd, 39);
}

TEST_F(ViewMouse, ModifiersOrAnEmptyDocumentDoNotSelect) {
    setBytes(pattern(40));
    CHexWindow& e = *theEditor;
    for (WPARAM keys : {WPARAM(MK_LBUTTON | MK_SHIFT), WPARAM(MK_LBUTTON | MK_CONTROL), WPARAM(0)}) {
        mouseDown(hexCellPoint(0, 1));
        mouseMove(hexCellPoint(1, 5), keys);
        EXPECT_EQ(e.selectionEnd, -1) << keys;
        mouseUp(hexCellPoint(1, 5));
        EXPECT_EQ(e.selectionActive, 0u);
    }
    setBytes({});
    mouseDown(hexCellPoint(0, 0));
    mouseMove(hexCellPoint(0, 5));
    EXPECT_EQ(e.selectionEnd, -1);
    mouseUp(hexCellPoint(0, 5));
    EXPECT_EQ(e.selectionActive, 0u);
}

TEST_F(ViewMouse, DragAboveTheViewScrollsOneRowPerTick) {
    setBytes(pattern(4096));
    CHexWindow& e = *theEditor;
    SendMessageA(frame(), WM_VSCROLL, SB_TOP, 0);
    for (int i = 0; i < 100; ++i) e.scrollView(SB_LINEDOWN);
    ASSERT_EQ(e.topOffset, 1600u);

    mouseDown(hexCellPoint(1, 0));                    // caret at 1616
    mouseMove({LONG(e.hexColumnX + 5), LONG(e.toolbar.toolbarHeight() - 10)});  // above the view
    EXPECT_EQ(e.autoScrollTimerOn, 1u);
    EXPECT_EQ(e.selectionEnd, -1);

    // Dispatch the timer's ticks one by one: each scrolls exactly one row up.
    int ticks = 0;
    DWORD until = GetTickCount() + 3000;
    while (ticks < 5 && GetTickCount() < until) {
        MSG m;
        if (!PeekMessageA(&m, frame(), WM_TIMER, WM_TIMER, PM_REMOVE)) {
            Sleep(1);
            continue;
        }
        const int before = e.scrollbar.getScrollPos();
        DispatchMessageA(&m);
        EXPECT_EQ(e.scrollbar.getScrollPos(), before - 1);
        EXPECT_EQ(e.topOffset, uint32_t(before - 1) * 16);
        ++ticks;
    }
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(e.selectionEnd, -1);  // the timer only scrolls

    mouseMove(hexCellPoint(0, 3));  // back in the view: timer off, selection to the byte there
    EXPECT_EQ(e.autoScrollTimerOn, 0u);
    EXPECT_EQ(e.selectionAnchor, 1616u);
    EXPECT_EQ(e.selectionEnd, int32_t(95 * 16 + 3));

    // Below the view's bottom edge (more than 4 px): scrolls down.
    RECT client;
    GetClientRect(frame(), &client);
    mouseMove({LONG(e.hexColumnX + 5), LONG(client.bottom - e.statusbar.statusBarHeight() + 10)});
    EXPECT_EQ(e.autoScrollTimerOn, 1u);
    e.onAutoScrollTimer();
    EXPECT_EQ(e.scrollbar.getScrollPos(), 96);
    mouseUp(hexCellPoint(0, 3));
    EXPECT_EQ(e.autoScrollTimerOn, 0u);
    EXPECT_EQ(e.selectionActive, 1u);
}
