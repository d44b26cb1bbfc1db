// The caret, the selection and the mouse.
#include "shell/HexWindow.h"

void CHexWindow::restoreCaret() {}
void CHexWindow::placeCaret(int) {}
void CHexWindow::setSelection(uint32_t, uint32_t) {}
void CHexWindow::clearSelection() {}
void CHexWindow::onLButtonDown(unsigned, unsigned) {}
void CHexWindow::onMouseMove(WPARAM, unsigned, unsigned) {}
void CHexWindow::onLButtonUp() {}
