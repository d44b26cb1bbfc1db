// Commands and menus.
#include "resources/resource.h"
#include "shell/CommandTable.h"
#include "shell/HexWindow.h"

void CHexWindow::onCommand(WPARAM wParam) {
    unsigned id = LOWORD(wParam);
    if (unsigned command = cmd::commandForMenuItem(id)) {
        id = command;
    } else if (id == IDM_EXIT) {
        onClose();
    } else if (id == IDM_ABOUT) {
        showAbout();
    }
    executeCommand(id);
    updateToolbarButtons();
}

void CHexWindow::executeCommand(unsigned) {}
void CHexWindow::onInitMenuPopup(HMENU, LPARAM) {}
int CHexWindow::isClipboardEmpty() { return 1; }
void CHexWindow::gotoBookmark(unsigned) {}
void CHexWindow::showHelp() {}
