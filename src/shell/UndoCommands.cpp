// Undo and redo of the document's changes. The store keeps the history
// (document/PieceHistory.h); every command is one step (executeCommand), and
// so is a run of typing (view/Keyboard.cpp) and a bit click on the status
// bar (shell/Statusbar.cpp).
#include "shell/UndoCommands.h"

#include "shell/HexWindow.h"
#include "base/MessageBoxes.h"
#include "document/PieceHistory.h"

void undoCommand(CHexWindow& e, unsigned) { e.undoLastChange(false); }
void redoCommand(CHexWindow& e, unsigned) { e.undoLastChange(true); }

void CHexWindow::undoLastChange(bool redo) {
    if (!(redo ? document.canRedo() : document.canUndo())) return;
    CDocument::Change change;
    if (!(redo ? document.redo(&change) : document.undo(&change))) {
        showErrorBox(hwnd, "Not enough free memory avaible!");
        return;
    }
    // The caret goes to the change, and the bytes it brought are selected.
    clearSelection();
    caretOffset = int64_t(change.pos);
    caretLowNibble = 0;
    // The change marked the document; back at the saved state it is not.
    if (document.atSavedState()) clearModified();
    placeCaret(1);
    if (change.inserted > 0) setSelection(change.pos, change.pos + change.inserted - 1);
}

void CHexWindow::fitHistoryLimit() {
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof(status);
    // Should the call fail, the bound stays what it was.
    if (GlobalMemoryStatusEx(&status)) document.setHistoryLimit(CPieceHistory::limitFor(status.ullAvailVirtual));
}

void CHexWindow::reportUnrecordedChange() {
    if (document.takeHistoryLost())
        showInfoBox(hwnd, "This change cannot be undone: it needs more memory than the undo history may hold.");
}
