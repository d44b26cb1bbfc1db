// Saving, the save question and resetting the document.
#include "shell/HexWindow.h"

void CHexWindow::saveFile(const char*) {}
int CHexWindow::saveFileAs() { return 0; }
int CHexWindow::askSaveChanges() { return 0; }
void CHexWindow::resetDocument() {}
