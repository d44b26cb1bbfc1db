// The caret, the selection and the mouse.
#include "shell/HexWindow.h"

#include "view/EditorGeometry.h"

#include <algorithm>

namespace {

constexpr UINT_PTR kAutoScrollTimer = 1;
constexpr UINT kAutoScrollPeriod = 10;  // ms

// The active flag must be cleared before restoreCaret, because makeCaret does nothing while a
// selection is active.
void dropSelection(CHexWindow& e) {
    e.selectionAnchor = kNoAnchor;
    e.selectionEnd = kNoOffset;
    e.selectionActive = 0;
    e.restoreCaret();
}

void stopAutoScroll(CHexWindow& e) {
    if (e.autoScrollTimerOn == 1) {
        KillTimer(e.hwnd, kAutoScrollTimer);
        e.autoScrollTimerOn = 0;
    }
}

}  // namespace

void CHexWindow::restoreCaret() {
    makeCaret();
    redraw();
}

void CHexWindow::makeCaret() {
    if (selectionActive != 0) return;
    CreateCaret(hwnd, nullptr, charWidth, lineHeight);
    placeCaret(0);
    ShowCaret(hwnd);
}

// Clamps the caret to the slots, the end slot after the last byte included, then moves the system
// caret. Only scrollIntoView == 1 may change the top row.
void CHexWindow::placeCaret(int scrollIntoView) {
    const uint64_t size = document.slotCount();
    if (caretOffset < 0) {
        caretOffset = 0;
        caretLowNibble = 0;
    } else if (uint64_t(caretOffset) > size - 1) {
        caretOffset = int64_t(size - 1);
        caretLowNibble = 1;
    }
    const view::Geometry g = geometryOf(*this);
    const view::Point p = view::caretPoint(g, uint64_t(caretOffset), topOffset, caretInCharColumn == 1,
                                           caretLowNibble == 1, toolbar.toolbarHeight());
    SetCaretPos(p.x, p.y);
    if (scrollIntoView != 1) return;

    const uint64_t caret = uint64_t(caretOffset), top = topOffset, b = g.bytesPerLine;
    const uint64_t v = visibleLines();
    // The far cases are tested first: more than a row outside the view jumps, exactly one row
    // outside scrolls by a line. With 16 bytes a line, 20 visible rows and top 0, caret 336 is in
    // row 21 and makes row 2 the top, while caret 320 only scrolls one line down.
    const uint64_t oneRowUp = top >= b ? top - b : 0;
    if (caret < oneRowUp) {
        setTopRow(int64_t(caret / b));
    } else if (caret >= top + (v + 1) * b) {
        setTopRow(int64_t(caret / b) - int64_t(v) + 1);
    } else if (caret < top) {
        scrollView(SB_LINEUP);
    } else if (caret >= top + v * b) {
        scrollView(SB_LINEDOWN);
    }
}

void CHexWindow::setSelection(uint64_t anchor, uint64_t end) {
    selectionAnchor = anchor;
    selectionEnd = int64_t(end);
    selectionActive = 1;
    DestroyCaret();
    redraw();
}

void CHexWindow::clearSelection() {
    if (selectionActive == 1) dropSelection(*this);
}

void CHexWindow::onLButtonDown(unsigned x, unsigned y) {
    const view::Geometry g = geometryOf(*this);
    const uint16_t vy = uint16_t(y - toolbar.toolbarHeight());
    const view::ClickHit hit = view::hitTestClick(g, uint16_t(x), vy);
    const uint64_t rowStart = uint64_t(hit.row) * g.bytesPerLine + topOffset;
    if (hit.hex) {
        // Dropped only on a hit in a column, so a click elsewhere leaves the selection as it is.
        if (selectionActive == 1) dropSelection(*this);
        caretOffset = int64_t(rowStart + hit.hexCol);
        caretLowNibble = hit.lowNibble ? 1 : 0;
        caretInCharColumn = 0;
    }
    if (hit.chars) {
        if (selectionActive == 1) dropSelection(*this);
        caretInCharColumn = 1;
        caretLowNibble = 1;
        caretOffset = int64_t(rowStart + hit.charCol);
    }
    placeCaret(0);
    // Arms a drag although nothing may be selected yet: onMouseMove needs the flag, and
    // onLButtonUp clears it again if no anchor was set.
    selectionActive = 1;
}

void CHexWindow::onMouseMove(WPARAM keys, unsigned x, unsigned y) {
    const uint64_t size = document.slotCount();
    // An exact comparison, so a drag with Shift or Ctrl held does not select. A size of 1 is the
    // end slot alone, with no byte to select.
    if (keys != MK_LBUTTON || selectionActive != 1 || size - 1 == 0) return;
    const int toolbarH = toolbar.toolbarHeight();
    const uint16_t vy = uint16_t(y - toolbarH);
    const view::DragHit hit = view::hitTestDrag(geometryOf(*this), topOffset, size, uint16_t(x), vy);
    if (!hit.inColumn) return;
    // The caret may stand on the end slot, but a selection covers real bytes only, the last of
    // them at size - 2.
    if (uint64_t(caretOffset) > size - 2) caretOffset = int64_t(size - 2);
    // Capture keeps the mouse messages coming when the pointer leaves the window; onLButtonUp
    // releases it.
    if (!GetCapture()) SetCapture(hwnd);

    // Below the view's area (above the status bar or Find All's pane) the
    // selection scrolls on by itself.
    const RECT area = viewArea();
    const int limit = area.bottom - toolbarH + 4;
    if (int(vy) < limit) {
        stopAutoScroll(*this);
        setSelection(uint64_t(caretOffset), hit.position);
    } else {
        if (autoScrollTimerOn != 1) {
            SetTimer(hwnd, kAutoScrollTimer, kAutoScrollPeriod, nullptr);
            autoScrollTimerOn = 1;
        }
        // The selection is not changed here; the stored position is refreshed on each move while
        // the timer runs.
        autoScrollY = vy;
    }
}

void CHexWindow::onLButtonUp() {
    // Still unset after a click without a drag: the flag armed by onLButtonDown is taken back and
    // the caret shown again.
    if (selectionAnchor == kNoAnchor || selectionEnd == kNoOffset) {
        selectionActive = 0;
        restoreCaret();
    }
    if (GetCapture()) ReleaseCapture();
    stopAutoScroll(*this);
}
