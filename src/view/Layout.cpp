// Font metrics, column layout and scrolling.
#include "shell/HexWindow.h"

void CHexWindow::computeMetrics() {}
void CHexWindow::onSize(unsigned, unsigned) {}
void CHexWindow::updateLayout() {}
unsigned short CHexWindow::visibleLines() { return 0; }
void CHexWindow::scrollView(unsigned) {}
void CHexWindow::onMouseWheel(WPARAM) {}
void CHexWindow::onAutoScrollTimer() {}
