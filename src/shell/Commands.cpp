// The command executor: menu items are translated to commands, every command
// runs behind its guard, and the few commands that are a handful of lines
// live here.
#include "shell/HelpLibrary.h"
#include "shell/HexWindow.h"


#include <cstring>
#include <string>

#include "base/WideFiles.h"
#include "resources/resource.h"
#include "shell/CommandHandlers.h"
#include "shell/CommandTable.h"
#include "shell/EditorState.h"
#include "shell/ShellCommands.h"
#include "base/MessageBoxes.h"

namespace {

// An accelerator with Alt (Alt+R, Alt+K, ...) consumes its key-down. Wine's
// DefWindowProc then sees the Alt as pressed alone and opens the menu bar
// when it is released, so the keys typed next would go to the menu. Showing
// it the accelerator's key as an Alt combination prevents that. On Windows
// the call changes nothing: there an Alt combination already ends the "Alt
// pressed alone" sequence, and DefWindowProc acts on a WM_SYSKEYDOWN itself
// only for keys such as F4, which no Alt accelerator of the table uses
// (mnemonics come as WM_SYSCHAR, which this does not send).
void showAltAcceleratorKey(HWND frame, unsigned id) {
    if (!frame || GetKeyState(VK_MENU) >= 0) return;
    const cmd::CommandEntry* entry = cmd::find(id);
    if (entry && (entry->mods & cmd::kAlt))
        DefWindowProcA(frame, WM_SYSKEYDOWN, entry->vk, MAKELPARAM(1, KF_ALTDOWN));
}

}  // namespace

void CHexWindow::onCommand(WPARAM wParam) {
    unsigned id = LOWORD(wParam);
    if (HIWORD(wParam) == 1) showAltAcceleratorKey(hwnd, id);
    if (unsigned command = cmd::commandForMenuItem(id)) {
        id = command;
    } else if (id == IDM_EXIT) {
        onClose();
    } else if (id == IDM_ABOUT) {
        showAbout();
    } else if (id >= IDM_BOOKMARK_FIRST && id <= IDM_BOOKMARK_LAST) {
        gotoBookmark(id - IDM_BOOKMARK_FIRST);
    } else if (id >= IDM_RECENT_FIRST && id <= IDM_RECENT_LAST) {
        reopenRecentFile(id - IDM_RECENT_FIRST);
    } else if (id == IDM_TOOLBAR || id == IDM_STATUSBAR) {
        HWND bar = id == IDM_TOOLBAR ? toolbar.hwnd : statusbar.hwnd;
        uint32_t& visible = id == IDM_TOOLBAR ? toolbarVisible : statusbarVisible;
        visible = visible ? 0 : 1;
        if (bar) ShowWindow(bar, visible ? SW_SHOW : SW_HIDE);
        updateLayout();
        redraw();
    }
    executeCommand(id);
    updateToolbarButtons();
}

void CHexWindow::executeCommand(unsigned id) {
    using namespace cmd;
    if (id < kFirstCommand || id > kLastCommand) return;
    const CommandEntry* entry = find(id);
    if (!entry) return;
    // The guard first: a refused command changes nothing.
    // Opening the clipboard is only worth it for the one guard that asks.
    if (!guardHolds(entry->guard, snapshotOf(*this, (entry->guard & kClipboardFull) != 0))) return;
    typingRunCaret = ~0ull;  // any command ends a run of typing

    // Left/Up leave a selection at its first byte, Right/Down at its last.
    if (hasSelectionEnds()) {
        const uint64_t end = uint64_t(selectionEnd);
        const uint64_t low = selectionAnchor < end ? selectionAnchor : end;
        const uint64_t high = selectionAnchor < end ? end : selectionAnchor;
        if (id == kLeft_ || id == kUp_) caretOffset = int64_t(low);
        if (id == kRight_ || id == kDown_) caretOffset = int64_t(high);
    }
    if (isSelectionMovement(id)) {
        if (documentEmpty()) return;
        if (!hasSelectionEnds()) {
            selectionAnchor = uint64_t(caretOffset);
            selectionEnd = caretOffset;
        }
    }

    if (CommandHandler run = handlerFor(id)) {
        // Whatever one command changes is one undo step.
        {
            CDocumentStep step(document);
            run(*this, id);
        }
        reportUnrecordedChange();
        // What the command changed, painted once.
        paintPending();
    }

    if (isCaretMovement(id)) {
        if (selectionActive) clearSelection();
        placeCaret(1);
        redraw();
    }
}

// ---- the shell's own commands ----

void scrollUpCommand(CHexWindow& e, unsigned) { e.scrollView(SB_LINEUP); }
void scrollDownCommand(CHexWindow& e, unsigned) { e.scrollView(SB_LINEDOWN); }
void scrollPageUpCommand(CHexWindow& e, unsigned) { e.scrollView(SB_PAGEUP); }
void scrollPageDownCommand(CHexWindow& e, unsigned) { e.scrollView(SB_PAGEDOWN); }
void moveCaretCommand(CHexWindow& e, unsigned id) { e.moveCaret(id); }
void moveSelectionCommand(CHexWindow& e, unsigned id) { e.moveSelection(id); }
void selectAllCommand(CHexWindow& e, unsigned) { e.setSelection(0, e.document.getSize() - 2); }

void tabSwitchCommand(CHexWindow& e, unsigned) {
    e.caretInCharColumn = uint8_t(1 - e.caretInCharColumn);
    e.caretLowNibble = 0;
    e.redraw();
}

void insertModeCommand(CHexWindow& e, unsigned) {
    e.overwriteMode = e.overwriteMode ? 0 : 1;
    e.redraw();
}

void backspaceCommand(CHexWindow& e, unsigned) { e.backspace(); }

void readonlyCommand(CHexWindow& e, unsigned) {
    e.readOnly = e.readOnly ? 0 : 1;
    e.redraw();
}

void makeBackupsCommand(CHexWindow& e, unsigned) {
    e.makeBackups = e.makeBackups ? 0 : 1;
    if (e.hwnd)
        CheckMenuItem(GetMenu(e.hwnd), IDM_MAKE_BACKUPS, MF_BYCOMMAND | (e.makeBackups ? MF_CHECKED : MF_UNCHECKED));
    e.redraw();
}

void removeAllBookmarksCommand(CHexWindow& e, unsigned) {
    if (askQuestion(e.hwnd, "Do you really want to remove all bookmarks?", MB_YESNO) != IDYES) return;
    std::memset(e.bookmarks, 0, sizeof(e.bookmarks));
    e.bookmarkCount = 0;
    e.redraw();
}

void helpCommand(CHexWindow& e, unsigned) { e.showHelp(); }

// The table's placeholder key (Ctrl+Shift+A): its guard never holds.
void nothingCommand(CHexWindow&, unsigned) {}

void openCommand(CHexWindow& e, unsigned) {
    if (e.askSaveChanges() != IDCANCEL) e.openFileCommand();
}

void openPartiallyCommand(CHexWindow& e, unsigned) {
    if (e.askSaveChanges() != IDCANCEL) e.openPartiallyCommand();
}

void newCommand(CHexWindow& e, unsigned) {
    if (e.askSaveChanges() != IDCANCEL) e.resetDocument();
}

void saveCommand(CHexWindow& e, unsigned) {
    if (e.untitled()) {
        e.saveFileAs();
        return;
    }
    // saveFile may set fileName itself: hand it a copy.
    char name[kPathSize];
    std::memcpy(name, e.document.fileName, sizeof(name));
    name[kPathSize - 1] = 0;
    e.saveFile(name);
}

void saveAsCommand(CHexWindow& e, unsigned) { e.saveFileAs(); }

void CHexWindow::gotoBookmark(unsigned index) {
    if (index >= bookmarkCount || index >= unsigned(kBookmarkMax)) return;
    const uint64_t offset = bookmarks[index].offset;
    caretOffset = int64_t(offset);
    caretLowNibble = offset == document.getSize() - 1 ? 1 : 0;
    clearSelection();
    placeCaret(1);
    redraw();
}

void CHexWindow::showHelp() {
    // Beside the program, whatever the characters and length of its path.
    std::string path = wide::modulePath(nullptr);
    HWND help = nullptr;
    if (!path.empty()) {
        path.resize(path.find_last_of('\\') == std::string::npos ? 0 : path.find_last_of('\\') + 1);
        path += "Velmor.chm";
        help = htmlHelp(hwnd, path.c_str(), HH_DISPLAY_TOC, 0);
    }
    if (!help) showErrorBox(hwnd, "Helpfile could not be found!");
}
