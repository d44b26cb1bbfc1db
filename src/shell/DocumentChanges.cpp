// The editor following its document: what every change of the bytes means
// for the title, the layout, the view and the toolbar.
#include "shell/HexWindow.h"

void CHexWindow::onDocumentChange(const DocumentChange& change) {
    if (documentQuiet) return;
    // Every change marks the document; Undo and Redo clear the mark again
    // when they arrive at the saved state (a change made outside any undo
    // step leaves the history, and so its saved state, as it was).
    markModified();
    if (change.removed != change.inserted) {
        // A longer last offset may need another digit in the offset column.
        if (charWidth && hexColumnX != view::geometryFor(charWidth, lineHeight, offsetColumnDigits()).hexColumnX) {
            measureFont();
            layoutColumns();
        }
        updateScrollRange();
    }
    // Undo's state is read once the step has ended (showDocumentChanges).
    toolbarStale = true;
    invalidate();
}

void CHexWindow::showDocumentChanges(bool reuseClipboardLook) {
    if (toolbarStale) updateToolbarButtons(reuseClipboardLook);
    paintPending();
}
