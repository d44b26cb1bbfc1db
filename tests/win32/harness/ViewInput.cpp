/*
 * Turns view cells and status bar parts into client coordinates and sends mouse messages to them.
 * Cell points are computed from the editor's current columns, cell sizes and toolbar height, so
 * they hold just for the layout at the time of the call. theEditor and its windows must exist.
 */
#include "harness/ViewInput.h"

#include <commctrl.h>

#include "shell/HexWindow.h"

namespace harness {
namespace {

LPARAM packed(POINT p) { return MAKELPARAM(p.x, p.y); }

}  // namespace

POINT hexCellPoint(unsigned row, unsigned col, int dx) {
    const CHexWindow& e = *theEditor;
    // With a toolbar of 30 and a line height of 16, row 2 gives 30 + 4 + 32 + 8 = 74, the middle
    // of the line.
    return {LONG(e.hexColumnX + col * e.hexCellWidth + dx),
            LONG(e.toolbar.toolbarHeight() + 4 + row * e.lineHeight + e.lineHeight / 2)};
}

POINT charCellPoint(unsigned row, unsigned col, int dx) {
    const CHexWindow& e = *theEditor;
    return {LONG(e.charColumnX + col * e.charWidth + dx),
            LONG(e.toolbar.toolbarHeight() + 4 + row * e.lineHeight + e.lineHeight / 2)};
}

void mouseDown(POINT p) { SendMessageA(theEditor->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, packed(p)); }
void mouseMove(POINT p, WPARAM keys) { SendMessageA(theEditor->hwnd, WM_MOUSEMOVE, keys, packed(p)); }
void mouseUp(POINT p) { SendMessageA(theEditor->hwnd, WM_LBUTTONUP, 0, packed(p)); }

RECT statusPartRect(int part) {
    RECT r = {0, 0, 0, 0};
    SendMessageA(theEditor->statusbar.hwnd, SB_GETRECT, WPARAM(part), reinterpret_cast<LPARAM>(&r));
    return r;
}

int statusTextWidth(const std::string& text) {
    HWND bar = theEditor->statusbar.hwnd;
    HDC dc = GetDC(bar);
    // The width matches the bar's drawing only in the bar's own font.
    HGDIOBJ kept = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(bar, WM_GETFONT, 0, 0)));
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
    SelectObject(dc, kept);
    ReleaseDC(bar, dc);
    return size.cx;
}

bool clickStatus(int x, int y, bool left) {
    HWND bar = theEditor->statusbar.hwnd;
    POINT screen = {x, y};
    ClientToScreen(bar, &screen);
    SetCursorPos(screen.x, screen.y);
    PostMessageA(bar, left ? WM_LBUTTONUP : WM_RBUTTONUP, 0, MAKELPARAM(x, y));
    POINT now;
    GetCursorPos(&now);
    return now.x == screen.x && now.y == screen.y;
}

}  // namespace harness
