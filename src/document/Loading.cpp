// Loading a file whole or as a block, the recent-file list.
#include "shell/HexWindow.h"

void CHexWindow::loadFile(char*, uint32_t, uint32_t, int) {}
void CHexWindow::addRecentFile() {}
int CHexWindow::askOpenLinkTarget(HWND, char*) { return 1; }
void CHexWindow::reopenRecentFile(unsigned) {}
void CHexWindow::openFileCommand() {}
void CHexWindow::openPartiallyCommand() {}
