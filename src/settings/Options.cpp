// The options in the registry.
#include "shell/HexWindow.h"

void CHexWindow::loadOptions() {}
void CHexWindow::saveOptions() {}
