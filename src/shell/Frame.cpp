// The frame's creation handler, close handling and the About box.
#include <windows.h>
#include <commctrl.h>

#include "base/Dpi.h"
#include "resources/resource.h"
#include "shell/DpiChange.h"
#include "shell/HelpLibrary.h"
#include "shell/Panes.h"
#include "shell/HexWindow.h"
#include "base/Dialog.h"
#include "base/MessageBoxes.h"

namespace {

// The toolbar's 16 entries; button ids are menu item ids.
constexpr int kToolbarEntries = 16;
// The first number is the picture's index in the strip, not the button's place: Undo and Redo
// stand after Save but use pictures 10 and 11. Twelve entries are buttons and four are separators,
// which have no command id.
const TBBUTTON kToolbarButtons[kToolbarEntries] = {
    {0, IDM_NEW, TBSTATE_ENABLED, BTNS_BUTTON, {0}, 0, 0},
    {1, IDM_OPEN, TBSTATE_ENABLED, BTNS_BUTTON, {0}, 0, 0},
    {2, IDM_SAVE, TBSTATE_ENABLED, BTNS_BUTTON, {0}, 0, 0},
    {0, 0, TBSTATE_ENABLED, BTNS_SEP, {0}, 0, 0},
    {10, IDM_UNDO, TBSTATE_ENABLED, BTNS_BUTTON, {0}, 0, 0},
    {11, IDM_REDO, TBSTATE_ENABLED, BTNS_BUTTON, {0}, 0, 0},
    {0, 0, TBSTATE_ENABLED, BTNS_SEP, {0}, 0, 0},
    {3, IDM_CUT, TBSTATE_ENABLED, BTNS_BUTTON, {0}, 0, 0},
    {4, IDM_COPY, TBSTATE_ENABLED, BTNS_BUTTON, {0}, 0, 0},
    {5, IDM_PASTE, TBSTATE_ENABLED, BTNS_BUTTON, {0}, 0, 0},
    {6, IDM_DELETE, TBSTATE_ENABLED, BTNS_BUTTON, {0}, 0, 0},
    {0, 0, TBSTATE_ENABLED, BTNS_SEP, {0}, 0, 0},
    {7, IDM_FIND, TBSTATE_ENABLED, BTNS_BUTTON, {0}, 0, 0},
    {8, IDM_GOTO_OFFSET, TBSTATE_ENABLED, BTNS_BUTTON, {0}, 0, 0},
    {0, 0, TBSTATE_ENABLED, BTNS_SEP, {0}, 0, 0},
    {9, IDM_HELP, TBSTATE_ENABLED, BTNS_BUTTON, {0}, 0, 0},
};

class CAboutDialog : public CDialog {
    BOOL onInit() override {
        setText(IDC_ABOUT_EMAIL, "velmor@users.invalid");
        return TRUE;
    }
};

}  // namespace

// Runs inside WM_CREATE. The handle and the DPI are stored first because the steps below use them:
// fatalError needs an owner for its box, and both bars are fitted to the DPI. Each bar is
// destroyed before it is made, so an older one is not left behind. Button states, font and layout
// follow once the bars exist.
void CHexWindow::onCreate(HWND frame) {
    hwnd = frame;
    dpi = windowDpi(frame);

    statusTips.destroy();
    statusbar.destroy();
    // The bars are made visible or hidden as the options want them, not
    // shown afterwards: each ShowWindow of a child costs a round of window
    // messages (the frame itself is still hidden, so nothing paints yet).
    // Its tool tips come later (CStatusTips).
    statusbar.hwnd = CreateStatusWindowA(WS_CHILD | (statusbarVisible == 1 ? WS_VISIBLE : 0) | SBARS_SIZEGRIP |
                                             CCS_BOTTOM,
                                         "Ready!", frame, 0);
    if (statusbar.hwnd) {
        statusbar.parent = frame;
        setStatusbarFont(statusbar.hwnd, statusbarFont, dpi, systemDpi());
        statusbar.setParts();
        // Matches the text the bar was created with; the other two parts start empty.
        statusTexts[0] = "Ready!";
        statusTexts[1].clear();
        statusTexts[2].clear();
    } else {
        fatalError("Could not create statusbar!");
    }

    scrollbar.destroy();
    scrollbar.hwnd = CreateWindowExA(0, "scrollbar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, 0,
                                     0, frame, nullptr, theInstance, nullptr);
    if (!scrollbar.hwnd) fatalError("Could not create scrollbar!");

    toolbar.destroy();
    // After the window id come the 12 pictures of the strip; the last sizes are 16 by 17 for a
    // button and 16 by 16 for a picture, in pixels at 96 DPI.
    toolbar.hwnd = CreateToolbarEx(frame,
                                   WS_CHILD | (toolbarVisible == 1 ? WS_VISIBLE : 0) | TBSTYLE_FLAT |
                                       TBSTYLE_WRAPABLE | TBSTYLE_TOOLTIPS,
                                   0, 12, theInstance, IDB_TOOLBAR, kToolbarButtons, kToolbarEntries, 16, 17, 16,
                                   16, sizeof(TBBUTTON));
    if (toolbar.hwnd) {
        setToolbarPictures(toolbar, dpi);
    } else {
        fatalError("Could not create toolbar!");
    }

    updateToolbarButtons();
    measureFont();
    updateLayout();
    openRememberedPanes(*this);
}

// Returns to its caller: PostQuitMessage only queues WM_QUIT, so the statements after a call still
// run.
void CHexWindow::fatalError(const char* text) {
    showErrorBox(hwnd, text);
    resetDocument();
    closeAllHelpWindows();
    PostQuitMessage(0);
}

// Nothing is stored or released before the save question, so Cancel leaves the editor running. The
// frame is not destroyed here: handleMessage returns 0 for WM_CLOSE without reaching
// DefWindowProc, and the queued WM_QUIT ends the message loop.
void CHexWindow::onClose() {
    if (askSaveChanges() == IDCANCEL) return;
    WINDOWPLACEMENT placement = {sizeof(placement)};
    // The structure's length must be filled in before this call. If the call fails, the fields
    // keep their earlier values.
    if (GetWindowPlacement(hwnd, &placement)) {
        windowState = placement.showCmd;
        // This is the restored rectangle, also while the window is maximized or minimized. Left
        // 100 and right 900 give a width of 800.
        windowX = placement.rcNormalPosition.left;
        windowY = placement.rcNormalPosition.top;
        windowWidth = placement.rcNormalPosition.right - placement.rcNormalPosition.left;
        windowHeight = placement.rcNormalPosition.bottom - placement.rcNormalPosition.top;
    }
    // Must follow the block above, or the fields would still hold the older placement when the
    // options are written.
    saveOptions();
    resetDocument();
    closeAllHelpWindows();
    PostQuitMessage(0);
}

void CHexWindow::showAbout() {
    runDialog<CAboutDialog>(hwnd, IDD_ABOUT);
}
