// The view's context menu and files dropped on the frame.
#include <windows.h>
#include <shellapi.h>

#include "shell/HexWindow.h"

void CHexWindow::onContextMenu(unsigned, unsigned) {}

void CHexWindow::onDropFiles(HDROP drop) { DragFinish(drop); }
