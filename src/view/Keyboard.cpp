// Typing and keyboard navigation.
#include "shell/HexWindow.h"

void CHexWindow::onChar(unsigned) {}
void CHexWindow::moveCaret(unsigned) {}
void CHexWindow::moveSelection(unsigned) {}
void CHexWindow::backspace() {}
