// Painting the view into the off-screen bitmap.
#include "shell/HexWindow.h"

void CHexWindow::onPaint() {}
int CHexWindow::drawRow(HDC, unsigned) { return 0; }
void CHexWindow::redraw() {
    if (!hwnd) return;
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}
