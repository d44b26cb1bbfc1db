// The command executor: menu items are translated to commands, every command
// runs behind its guard, and the few commands that are a handful of lines
// live here.
#include "shell/HexWindow.h"

#include <htmlhelp.h>

#include <cstring>

#include "resources/resource.h"
#include "shell/CommandTable.h"
#include "tools/MessageBoxes.h"

namespace {

// A selection with both ends set (not just the button held down in the view).
bool hasSelectionEnds(const CHexWindow& e) {
    return e.selectionActive && e.selectionAnchor != 0xFFFFFFFFu && e.selectionEnd != -1;
}

cmd::GuardState guardState(CHexWindow& e, uint16_t guard) {
    cmd::GuardState s = {};
    s.empty = e.documentEmpty();
    s.onByte = e.caretOnByte();
    s.selection = e.selectionActive != 0;
    s.readOnly = e.readOnly != 0;
    s.bookmarkCount = e.bookmarkCount;
    // Opening the clipboard is only worth it for the one guard that asks.
    s.clipboardEmpty = (guard & cmd::kClipboardFull) ? e.isClipboardEmpty() != 0 : false;
    s.caretOffset = e.caretOffset;
    return s;
}

}  // namespace

void CHexWindow::onCommand(WPARAM wParam) {
    unsigned id = LOWORD(wParam);
    // An Alt accelerator consumes its key-down, so Wine's DefWindowProc still
    // takes the Alt as pressed alone and opens the menu bar on its release;
    // the next typed keys would then go to the menu. Show it the key.
    if (HIWORD(wParam) == 1 && hwnd && GetKeyState(VK_MENU) < 0) {
        const cmd::CommandSpec* spec = cmd::find(id);
        if (spec && (spec->mods & cmd::kAlt))
            DefWindowProcA(hwnd, WM_SYSKEYDOWN, spec->vk, MAKELPARAM(1, KF_ALTDOWN));
    }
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
    const CommandSpec* spec = find(id);
    if (!spec) return;

    // Left/Up leave a selection at its first byte, Right/Down at its last.
    if (hasSelectionEnds(*this)) {
        uint32_t low = selectionAnchor < uint32_t(selectionEnd) ? selectionAnchor : uint32_t(selectionEnd);
        uint32_t high = selectionAnchor < uint32_t(selectionEnd) ? uint32_t(selectionEnd) : selectionAnchor;
        if (id == kLeft_ || id == kUp_) caretOffset = int32_t(low);
        if (id == kRight_ || id == kDown_) caretOffset = int32_t(high);
    }
    const bool selecting = isSelectionMovement(id);
    if (selecting) {
        if (documentEmpty()) return;
        if (!hasSelectionEnds(*this)) {
            selectionAnchor = uint32_t(caretOffset);
            selectionEnd = caretOffset;
        }
    }

    if (!guardHolds(spec->guard, guardState(*this, spec->guard))) return;

    switch (id) {
    case kScrollUp: scrollView(SB_LINEUP); break;
    case kScrollDown: scrollView(SB_LINEDOWN); break;
    case kScrollPageUp: scrollView(SB_PAGEUP); break;
    case kScrollPageDown: scrollView(SB_PAGEDOWN); break;

    case kGotoTop: case kGotoBottom: case kRight_: case kLeft_: case kUp_: case kDown_:
    case kPageDown: case kPageUp: case kEnd_: case kHome_:
        moveCaret(id);
        break;

    case kSelLeft: case kSelRight: case kSelUp: case kSelDown: case kSelEnd: case kSelHome:
    case kSelPageUp: case kSelPageDown: case kSelTop: case kSelBottom:
        moveSelection(id);
        break;

    case kSelectAll:
        setSelection(0, store.getSize() - 2);
        break;

    case kTabSwitch:
        caretInCharColumn = uint8_t(1 - caretInCharColumn);
        caretLowNibble = 0;
        redraw();
        break;

    case kInsertMode:
        overwriteMode = overwriteMode ? 0 : 1;
        redraw();
        break;

    case kBackspace:
        backspace();
        break;

    case kReadonly:
        readOnly = readOnly ? 0 : 1;
        redraw();
        break;

    case kMakeBackups:
        makeBackups = makeBackups ? 0 : 1;
        if (hwnd)
            CheckMenuItem(GetMenu(hwnd), IDM_MAKE_BACKUPS,
                          MF_BYCOMMAND | (makeBackups ? MF_CHECKED : MF_UNCHECKED));
        redraw();
        break;

    case kBookmarkRemoveAll:
        if (askQuestion(hwnd, "Do you really want to remove all bookmarks?", MB_YESNO) == IDYES) {
            std::memset(bookmarks, 0, sizeof(bookmarks));
            bookmarkCount = 0;
            redraw();
        }
        break;

    case kHelp:
        showHelp();
        break;

    case kOpen:
        if (askSaveChanges() != IDCANCEL) openFileCommand();
        break;
    case kOpenPartially:
        if (askSaveChanges() != IDCANCEL) openPartiallyCommand();
        break;
    case kNew:
    case kClose:
        if (askSaveChanges() != IDCANCEL) resetDocument();
        break;
    case kSave:
        if (untitled()) {
            saveFileAs();
        } else {
            // saveFile may set fileName itself: hand it a copy.
            char name[kPathSize];
            std::memcpy(name, fileName, sizeof(name));
            name[kPathSize - 1] = 0;
            saveFile(name);
        }
        break;
    case kSaveAs:
        saveFileAs();
        break;

    case kFindNext:
    case kFindPrevious:
        // Nothing searched yet: the Find dialog instead.
        if (!lastSearch) executeCommand(kFind);
        break;

    // Tools that come with their own units; their guards above already apply.
    case kModifyBits: case kColors: case kDataMode: case kBinaryMode: case kCharacterSet:
    case kContextMenuDlg: case kGotoOffset: case kDecimalValue: case kShortcuts:
    case kProperties: case kDeleteFile: case kExecute: case kBookmarkAdd:
    case kBookmarkRemove: case kFloatValue: case kSelectBlock: case kSaveSelection:
    case kInsertFile: case kReplace: case kFind: case kDelete_: case kCut: case kCopy:
    case kPaste: case kMoveCopy: case kExportHexdump: case kViewSettings: case kAppendBytes:
    case kNothing:
    default:
        break;
    }

    if (isCaretMovement(id)) {
        if (selectionActive) clearSelection();
        placeCaret(1);
        redraw();
    }
}

void CHexWindow::gotoBookmark(unsigned index) {
    if (index >= bookmarkCount || index >= unsigned(kBookmarkMax)) return;
    uint32_t offset = bookmarks[index].offset;
    caretOffset = int32_t(offset);
    caretLowNibble = offset == store.getSize() - 1 ? 1 : 0;
    clearSelection();
    placeCaret(1);
    redraw();
}

void CHexWindow::showHelp() {
    char path[kPathSize + 16];
    DWORD n = GetModuleFileNameA(nullptr, path, kPathSize);
    HWND help = nullptr;
    if (n > 0 && n < DWORD(kPathSize)) {
        char* slash = std::strrchr(path, '\\');
        char* cut = slash ? slash + 1 : path;
        *cut = 0;
        std::strcat(path, "Velmor.chm");
        help = HtmlHelpA(hwnd, path, HH_DISPLAY_TOC, 0);
    }
    if (!help) showErrorBox(hwnd, "Helpfile could not be found!");
}
