// The view's layout in its separate jobs: measuring the font (when the font
// or the character set changes), laying out the columns and the bars (when
// the width or the bars change) and the scroll range (when the length
// changes); and scrolling.
#include "shell/HexWindow.h"

#include <algorithm>

#include "shell/Panes.h"
#include "view/EditorGeometry.h"

namespace {

int clientHeight(HWND wnd) {
    RECT r = {0, 0, 0, 0};
    if (wnd) GetClientRect(wnd, &r);
    return r.bottom - r.top;
}

// What a scroll bar control shows: its arrows' and thumb's places and states.
struct ScrollBarLook {
    SCROLLBARINFO info;
    bool operator==(const ScrollBarLook& o) const {
        const SCROLLBARINFO &a = info, &b = o.info;
        if (!EqualRect(&a.rcScrollBar, &b.rcScrollBar) || a.dxyLineButton != b.dxyLineButton ||
            a.xyThumbTop != b.xyThumbTop || a.xyThumbBottom != b.xyThumbBottom)
            return false;
        for (int i = 0; i <= CCHILDREN_SCROLLBAR; ++i)
            if (a.rgstate[i] != b.rgstate[i]) return false;
        return true;
    }
};

bool lookOf(HWND bar, ScrollBarLook* look) {
    look->info = SCROLLBARINFO();
    look->info.cbSize = sizeof(SCROLLBARINFO);
    return GetScrollBarInfo(bar, OBJID_CLIENT, &look->info) != 0;
}

// Clamps pos to the scroll range, sets it and shows the view from there.
void scrollTo(CHexWindow& e, int64_t pos) {
    int nMax = e.scrollbar.getScrollMax();
    int nPage = e.scrollbar.getScrollPage();
    int clamped = view::clampScrollPos(pos, nMax, nPage);
    e.scrollbar.setScrollPos(clamped);
    int now = e.scrollbar.hwnd ? e.scrollbar.getScrollPos() : clamped;
    e.topOffset = uint32_t(now < 0 ? 0 : now) * e.bytesPerLine;
    e.placeCaret(0);
    e.redraw();
}

}  // namespace

void CHexWindow::measureFont() {
    CWindowDC dc(hwnd);
    TEXTMETRICA tm = {};
    bool measured = false;
    if (HDC(dc)) {
        CViewFont font;
        if (font.create(dc, fontPointSize, characterSet, dpi)) {
            HGDIOBJ old = SelectObject(dc, font.font);
            measured = GetTextMetricsA(dc, &tm) != 0;
            SelectObject(dc, old);
        }
    }
    // Without a measure every division below would be by zero: keep the
    // previous figures, or those of the usual 10-point font.
    if (measured && tm.tmAveCharWidth > 0 && tm.tmHeight + tm.tmExternalLeading > 0) {
        charWidth = uint16_t(tm.tmAveCharWidth);
        lineHeight = uint16_t(tm.tmHeight + tm.tmExternalLeading);
    } else if (charWidth == 0 || lineHeight == 0) {
        charWidth = 8;
        lineHeight = 15;
    }
    view::Geometry g = view::geometryFor(charWidth, lineHeight);
    hexColumnX = g.hexColumnX;
    hexCellWidth = g.hexCellWidth;
    fontStale = 1;  // the painting font is made again with the new figures
}

void CHexWindow::layoutColumns() {
    RECT client = {0, 0, 0, 0};
    if (hwnd) GetClientRect(hwnd, &client);
    // The panes at the right take their share first; the view and its
    // scroll bar have the rest.
    const int paneWidth = rightPaneWidth(*this);
    const int width = client.right - client.left - paneWidth, height = client.bottom - client.top;
    view::Columns columns = view::layoutColumns(unsigned(width), charWidth, scrollbar.scrollBarWidth(),
                                                autoAdjustBpl == 1, bytesPerLine);
    bytesPerLine = columns.bytesPerLine;
    charColumnX = columns.charColumnX;
    backBufferStale = 1;  // the view's size may have changed with the frame or the bars

    // The bars follow the frame's size: when the scroll bar keeps its place,
    // the frame kept its size and nothing needs moving (each MoveWindow
    // repaints the control, which under Wine costs milliseconds).
    const uint16_t toolbarH = toolbar.toolbarHeight();
    const uint16_t statusH = statusbar.statusBarHeight();
    bool barsMoved = true;
    if (scrollbar.hwnd) {
        RECT want = {width - GetSystemMetrics(SM_CXHSCROLL), toolbarH, 0, 0};
        want.right = want.left + GetSystemMetrics(SM_CYHSCROLL);
        want.bottom = want.top + (height - statusH - toolbarH);
        RECT have;
        GetWindowRect(scrollbar.hwnd, &have);
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&have), 2);
        barsMoved = !EqualRect(&want, &have);
        if (barsMoved)
            MoveWindow(scrollbar.hwnd, want.left, want.top, want.right - want.left,
                       want.bottom - want.top, TRUE);
    }
    placePanes(*this, client.right - client.left, toolbarH, height - statusH - toolbarH);
    if (barsMoved) {
        if (statusbar.hwnd) {
            statusFitWidth = -1;  // its parts are fitted to its texts again (updateStatusbar)
            SendMessageA(statusbar.hwnd, WM_SIZE, 0, 0);
        }
        if (toolbar.hwnd) SendMessageA(toolbar.hwnd, WM_SIZE, 0, 0);
    }
}

void CHexWindow::updateScrollRange() {
    // Only what changed is given. A repaint of the control costs more than
    // one of the whole view (under Wine): the new range is set without one,
    // and the bar is repainted only when its arrows or thumb moved, which
    // for a long document is one line count in many.
    if (scrollbar.hwnd) {
        SCROLLINFO now = {sizeof(now), SIF_RANGE | SIF_PAGE};
        GetScrollInfo(scrollbar.hwnd, SB_CTL, &now);
        int nMax = int(view::totalLines(document.slotCount(), bytesPerLine));
        UINT nPage = UINT(view::scrollPageFor(clientHeight(hwnd), toolbar.toolbarHeight(),
                                              statusbar.statusBarHeight(), lineHeight));
        const bool rangeMoves = now.nMin != 0 || now.nMax != nMax;
        // The control keeps its page within the range (at most nMax + 1 with
        // nMin 0): a page it has cut already is the one asked for.
        const UINT pageKept = std::min(nPage, UINT(nMax) + 1);
        // A bar that turns from disabled to enabled or back repaints its
        // arrows at once even when asked not to repaint, and then needs a
        // whole repaint for its thumb: such a change is given in one call
        // that lets the control repaint itself once.
        const auto scrollable = [](int nMin, int top, UINT page) {
            return nMin < top - std::max(int(page) - 1, 0);
        };
        if ((rangeMoves || now.nPage != pageKept) &&
            scrollable(now.nMin, now.nMax, now.nPage) != scrollable(0, nMax, pageKept)) {
            SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL};
            si.nMin = 0;
            si.nMax = nMax;
            si.nPage = nPage;
            SetScrollInfo(scrollbar.hwnd, SB_CTL, &si, TRUE);
        } else if (rangeMoves || now.nPage != pageKept) {
            ScrollBarLook before;
            const bool known = lookOf(scrollbar.hwnd, &before);
            if (rangeMoves) {
                SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_DISABLENOSCROLL};
                si.nMin = 0;
                si.nMax = nMax;
                SetScrollInfo(scrollbar.hwnd, SB_CTL, &si, FALSE);
                now.fMask = SIF_PAGE;  // the control may have cut its page to the new range
                GetScrollInfo(scrollbar.hwnd, SB_CTL, &now);
            }
            if (now.nPage != pageKept) {
                SCROLLINFO page = {sizeof(page), SIF_PAGE | SIF_DISABLENOSCROLL};
                page.nPage = nPage;
                SetScrollInfo(scrollbar.hwnd, SB_CTL, &page, FALSE);
            }
            ScrollBarLook after;
            if (!known || !lookOf(scrollbar.hwnd, &after) || !(before == after))
                RedrawWindow(scrollbar.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
    }
    int pos = scrollbar.getScrollPos();
    topOffset = uint32_t(pos < 0 ? 0 : pos) * bytesPerLine;
}

void CHexWindow::updateLayout() {
    layoutColumns();
    updateScrollRange();
    placeCaret(0);
    updateStatusbar();
}

void CHexWindow::applyViewOptions() {
    if (toolbar.hwnd) ShowWindow(toolbar.hwnd, toolbarVisible == 1 ? SW_SHOW : SW_HIDE);
    if (statusbar.hwnd) ShowWindow(statusbar.hwnd, statusbarVisible == 1 ? SW_SHOW : SW_HIDE);
    measureFont();
    updateLayout();
    // The caret has the size of a character cell. Without the focus the view
    // has no caret: the focus's return makes it (and paints).
    if (hwnd && GetFocus() == hwnd) {
        DestroyCaret();
        makeCaret();
    }
    invalidate();
}

unsigned short CHexWindow::visibleLines() {
    return view::visibleLinesFor(clientHeight(hwnd), statusbar.statusBarHeight(), toolbar.toolbarHeight(),
                                 lineHeight);
}

void CHexWindow::scrollView(unsigned code) {
    int pos = scrollbar.getScrollPos();
    int64_t target = view::scrollTarget(code, pos, visibleLines(), scrollbar.getTrackPos(),
                                        scrollbar.getScrollMax());
    scrollTo(*this, target);
}

void CHexWindow::onMouseWheel(WPARAM wParam) {
    const int step = scrollOnePage == 1 ? visibleLines() : scrollLines;
    const short delta = short(HIWORD(wParam));
    const int pos = scrollbar.getScrollPos();
    scrollTo(*this, delta > 0 ? int64_t(pos) - step : int64_t(pos) + step);
}

void CHexWindow::onAutoScrollTimer() {
    if (autoScrollTimerOn != 1) return;  // a stray WM_TIMER after the drag ended
    scrollView(autoScrollY < GetSystemMetrics(SM_CYSCREEN) ? SB_LINEDOWN : SB_LINEUP);
}
