// The editor's state for the guards, menus and toolbar, built in one place.
#include "shell/EditorState.h"

#include "shell/HexWindow.h"

EditorState snapshotOf(CHexWindow& e, bool withClipboard) {
    EditorState s;
    s.empty = e.documentEmpty();
    s.onByte = e.caretOnByte();
    s.selection = e.selectionActive != 0;
    s.readOnly = e.readOnly != 0;
    s.untitled = e.untitled();
    s.clipboardEmpty = withClipboard ? e.isClipboardEmpty() != 0 : true;
    s.makeBackups = e.makeBackups != 0;
    s.toolbarVisible = e.toolbarVisible != 0;
    s.statusbarVisible = e.statusbarVisible != 0;
    s.canUndo = e.store.canUndo();
    s.canRedo = e.store.canRedo();
    s.bookmarkCount = e.bookmarkCount;
    s.caretOffset = e.caretOffset;
    return s;
}

int CHexWindow::isClipboardEmpty() {
    CClipboard clipboard(hwnd);
    if (!clipboard.open()) return 1;
    return CountClipboardFormats() == 0 ? 1 : 0;
}
