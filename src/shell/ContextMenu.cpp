// The view's context menu and files dropped on the frame.
#include <windows.h>
#include <shellapi.h>

#include <vector>

#include "base/WideFiles.h"
#include "resources/resource.h"
#include "base/ComOwners.h"
#include "shell/ContextMenuRules.h"
#include "shell/DroppedFilesDialog.h"
#include "shell/EditorState.h"
#include "shell/HexWindow.h"
#include "base/LateLibraries.h"
#include "base/MessageBoxes.h"

void CHexWindow::onContextMenu(int x, int y, bool fromKeyboard) {
    // A request from the keyboard has no point to show the menu at.
    if (fromKeyboard || !hwnd) return;
    POINT p = {x, y};
    ScreenToClient(hwnd, &p);
    RECT client = {0, 0, 0, 0};
    GetClientRect(hwnd, &client);
    menus::DataAreaBounds bounds = {hexColumnX,
                                    uint16_t(client.right),
                                    uint16_t(client.bottom),
                                    scrollbar.scrollBarWidth(),
                                    toolbar.toolbarHeight(),
                                    statusbar.statusBarHeight()};
    if (!menus::inDataArea(p.x, p.y, bounds)) return;

    // Destroyed (with its pop-up) once tracking ends.
    CLoadedMenu loaded(LoadMenuA(theInstance, MAKEINTRESOURCEA(IDR_CONTEXTMENU)));
    CPopupMenu popup;
    if (!loaded.get() || !popup.attachSubmenu(loaded.get(), 0)) return;
    menus::ItemRule rules[menus::kContextItemCount];
    unsigned n = menus::contextMenuRules(snapshotOf(*this, true), rules);
    for (unsigned i = 0; i < n; ++i) popup.set(rules[i].item, rules[i].state != menus::kGrey);
    // The choice comes back as WM_COMMAND, like one from the main menu.
    popup.track(x, y, TPM_RIGHTBUTTON, hwnd);
}

void CHexWindow::onDropFiles(HDROP drop) {
    CDropHandle handle(drop);  // released on every way out
    UINT count = late::DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0);
    if (count == 0) return;
    UINT chosen = 0;
    if (count >= 2) {
        // Cancel gives the count, no selection -1: both are not below count.
        INT_PTR result = chooseDroppedFile(hwnd, drop);
        if (UINT_PTR(result) >= count) return;
        chosen = UINT(result);
    }
    // A path longer than the name buffer as UTF-8 would be cut to a name
    // that may be another file: it is refused.
    std::vector<wchar_t> name(late::DragQueryFileW(drop, chosen, nullptr, 0) + 1, L'\0');
    late::DragQueryFileW(drop, chosen, name.data(), UINT(name.size()));
    char path[kPathSize] = {};
    if (!name[0] || !wide::copyName(wide::utf8(name.data()), path, kPathSize)) {
        handle.finish();
        showErrorBox(hwnd, "Could not open file!");
        return;
    }
    handle.finish();
    SetForegroundWindow(hwnd);
    if (askSaveChanges() == IDCANCEL) return;
    loadFile(path, 0, 0, 0);
    updateToolbarButtons();
}
