// The editor following its document: what every change of the bytes means
// for the title, the scroll bar and the view.
#include "shell/HexWindow.h"

void CHexWindow::onDocumentChange(const DocumentChange& change) {
    if (documentQuiet) return;
    // Every change marks the document; Undo and Redo clear the mark again
    // when they arrive at the saved state (a change made outside any undo
    // step leaves the history, and so its saved state, as it was).
    markModified();
    if (change.removed != change.inserted) updateScrollRange();
    invalidate();
}
