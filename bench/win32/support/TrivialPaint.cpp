/*
 * Opens a plain window beside the running editor and repaints it through the shared trivialRows,
 * giving a baseline for the editor's own repaint.
 */
#include "support/TrivialPaint.h"

#include "shell/HexWindow.h"

TrivialRows trivialRows;

namespace {

LRESULT CALLBACK trivialProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        trivialRows.paint(w);
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

}  // namespace

HWND makeTrivialWindow() {
    CHexWindow& e = *theEditor;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = trivialProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TrivialRows";
    RegisterClassA(&wc);
    RECT client, frame;
    GetClientRect(e.hwnd, &client);
    GetWindowRect(e.hwnd, &frame);
    // The editor's client area less its bars is the size wanted inside the border, so
    // AdjustWindowRect then enlarges it to the outer size.
    RECT outer = {0, 0, client.right - e.scrollbar.scrollBarWidth(),
                  client.bottom - e.statusbar.statusBarHeight() - e.toolbar.toolbarHeight()};
    AdjustWindowRect(&outer, WS_POPUP | WS_BORDER, FALSE);
    const int w = outer.right - outer.left, h = outer.bottom - outer.top;
    const int x = frame.right + w + 8 <= GetSystemMetrics(SM_CXSCREEN) ? frame.right + 8 : frame.left;
    const int y = x == frame.left ? frame.bottom + 8 : frame.top;
    HWND t = CreateWindowA("TrivialRows", "", WS_POPUP | WS_BORDER | WS_VISIBLE, x, y, w, h, nullptr, nullptr,
                           wc.hInstance, nullptr);
    // Order matters: makeFont computes columns from perRow, and placeColumns then overrides its
    // row height and columns with the editor's.
    trivialRows.perRow = e.bytesPerLine;
    trivialRows.makeFont(t, e.fontPointSize, e.dpi);
    trivialRows.placeColumns(e.lineHeight, e.hexColumnX, e.charColumnX);
    repaintTrivial(t);
    return t;
}

void repaintTrivial(HWND trivial) {
    InvalidateRect(trivial, nullptr, FALSE);
    // Sends WM_PAINT directly, so the painting is done on return.
    UpdateWindow(trivial);
}
