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
    s.canUndo = e.document.canUndo();
    s.canRedo = e.document.canRedo();
    s.bookmarkCount = e.bookmarkCount;
    s.caretOffset = e.caretOffset;
    s.inspectorVisible = e.inspectorVisible == 1;
    s.comparing = e.compareWith != nullptr;
    return s;
}

int CHexWindow::isClipboardEmpty() {
    // Read before opening: a change made meanwhile gives a newer number, so
    // the next look opens the clipboard again.
    const DWORD sequence = GetClipboardSequenceNumber();
    CClipboard clipboard(hwnd);
    if (!clipboard.open()) {
        clipboardSeenSequence = 0;  // held by someone else: nothing learnt
        return 1;
    }
    clipboardSeenEmpty = CountClipboardFormats() == 0 ? 1 : 0;
    clipboardSeenSequence = sequence;
    return clipboardSeenEmpty;
}

int CHexWindow::isClipboardEmptyAsLastSeen() {
    if (clipboardSeenSequence != 0 && GetClipboardSequenceNumber() == clipboardSeenSequence)
        return clipboardSeenEmpty;
    return isClipboardEmpty();
}
