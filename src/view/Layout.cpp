// The view's layout in its separate jobs: measuring the font (when the font
// or the character set changes), laying out the columns and the bars (when
// the width or the bars change) and the scroll range (when the length
// changes); and scrolling.
#include "shell/HexWindow.h"

#include <algorithm>

#include "shell/Panes.h"
#include "view/EditorGeometry.h"

namespace {

// The frame's client area shared out: the toolbar on top, the status bar at
// the bottom, Find All's pane above the status bar across the whole width,
// and in the rest the view with Compare's second view beside it (each half
// of the width). The one place that gives the docked panes their room.
struct Areas {
    RECT view, below, beside, right;  // right: the data inspector pane's
};

Areas areasOf(const CHexWindow& e) {
    RECT client = {0, 0, 0, 0};
    if (e.hwnd) GetClientRect(e.hwnd, &client);
    const int top = e.toolbar.toolbarHeight();
    const int bottom = std::max(int(top), int(client.bottom) - e.statusbar.statusBarHeight());
    const int belowH = e.paneBelow ? std::min(e.paneBelowHeight, (bottom - top) / 2) : 0;
    Areas a;
    // The pane at the right takes the whole height between the bars first;
    // the view, the second view and the pane below share the rest.
    const int right = int(client.right) - rightPaneWidth(e);
    a.right = {right, top, client.right, bottom};
    a.below = {0, bottom - belowH, right, bottom};
    const int viewRight = e.paneBeside ? right / 2 : right;
    a.view = {0, top, viewRight, bottom - belowH};
    a.beside = {viewRight, top, e.paneBeside ? right : viewRight, bottom - belowH};
    return a;
}

// The client height as the view's rows see it: without the panes below.
int clientHeight(const CHexWindow& e) {
    RECT r = {0, 0, 0, 0};
    if (e.hwnd) GetClientRect(e.hwnd, &r);
    return r.bottom - r.top - (e.paneBelow ? int(areasOf(e).below.bottom - areasOf(e).below.top) : 0);
}

// Moves a pane to its area when it is not there already.
void placePane(HWND frame, HWND pane, const RECT& want) {
    if (!pane) return;
    RECT have;
    GetWindowRect(pane, &have);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&have), 2);
    if (!EqualRect(&want, &have))
        MoveWindow(pane, want.left, want.top, want.right - want.left, want.bottom - want.top, TRUE);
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

// Shows the view from the top row (clamped), the bar with it.
void scrollTo(CHexWindow& e, int64_t row) {
    e.setTopRow(row);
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
    view::Geometry g = view::geometryFor(charWidth, lineHeight, offsetColumnDigits());
    hexColumnX = g.hexColumnX;
    hexCellWidth = g.hexCellWidth;
    fontStale = 1;  // the painting font is made again with the new figures
}

RECT CHexWindow::viewArea() const { return areasOf(*this).view; }

void CHexWindow::layoutColumns() {
    const Areas areas = areasOf(*this);
    const int width = areas.view.right;
    const int height = areas.view.bottom + statusbar.statusBarHeight();  // the bars' arithmetic below
    placePane(hwnd, paneBelow, areas.below);
    placePane(hwnd, paneBeside, areas.beside);
    placePanes(*this, areas.right);
    view::Columns columns = view::layoutColumns(unsigned(width), charWidth, scrollbar.scrollBarWidth(),
                                                autoAdjustBpl == 1, bytesPerLine, offsetColumnDigits());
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
        const view::ScrollMap map = scrollMap();
        int nMax = map.barMax();
        UINT nPage = map.barPage();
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
    // The top row stays where the bar kept it (the control clamps its
    // position to the new range); past the direct rows the bar only
    // approximates it, and the row in bytes is kept instead.
    const view::ScrollMap map = scrollMap();
    if (!scrollbar.hwnd) topOffset = 0;
    else if (map.scaled()) setTopRow(int64_t(topOffset / (bytesPerLine ? bytesPerLine : 1)));
    else setTopRow(std::max(0, scrollbar.getScrollPos()));
}

view::ScrollMap CHexWindow::scrollMap() {
    const int page = view::scrollPageFor(clientHeight(*this), toolbar.toolbarHeight(), statusbar.statusBarHeight(),
                                         lineHeight);
    return view::ScrollMap(view::totalLines(document.slotCount(), bytesPerLine), unsigned(page));
}

void CHexWindow::setTopRow(int64_t row) {
    if (!scrollbar.hwnd) {
        topOffset = 0;
        return;
    }
    const view::ScrollMap map = scrollMap();
    const uint64_t top = map.clampTop(row);
    const int pos = map.posOf(top);
    if (scrollbar.getScrollPos() != pos) scrollbar.setScrollPos(pos);
    topOffset = top * (bytesPerLine ? bytesPerLine : 1);
}

unsigned CHexWindow::offsetColumnDigits() const {
    const uint64_t base = showFileOffsets == 1 ? document.partialOffset : 0;
    return view::offsetDigits(base + document.slotCount() - 1);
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
    return view::visibleLinesFor(clientHeight(*this), statusbar.statusBarHeight(), toolbar.toolbarHeight(),
                                 lineHeight);
}

void CHexWindow::scrollView(unsigned code) {
    const view::ScrollMap map = scrollMap();
    const uint64_t row = topOffset / (bytesPerLine ? bytesPerLine : 1);
    const uint64_t track = map.rowAt(scrollbar.getTrackPos());
    scrollTo(*this, view::scrollRowTarget(code, row, visibleLines(), track, map.maxTop()));
}

void CHexWindow::onMouseWheel(WPARAM wParam) {
    const int step = scrollOnePage == 1 ? visibleLines() : scrollLines;
    const short delta = short(HIWORD(wParam));
    const int64_t row = int64_t(topOffset / (bytesPerLine ? bytesPerLine : 1));
    scrollTo(*this, delta > 0 ? row - step : row + step);
}

void CHexWindow::onAutoScrollTimer() {
    if (autoScrollTimerOn != 1) return;  // a stray WM_TIMER after the drag ended
    scrollView(autoScrollY < GetSystemMetrics(SM_CYSCREEN) ? SB_LINEDOWN : SB_LINEUP);
}
