/*
 * Passes the tools' calls on to one CHexWindow, turning its integer flags and signed offsets into
 * the bool and unsigned values of the interface. It keeps no copy of editor state, so a query
 * answers for that moment. Calls that move the caret, change the bookmark list or dock a pane also
 * bring the view up to date.
 */
#include "shell/ToolAccess.h"

#include <cstdlib>
#include <cstring>

#include "shell/HexWindow.h"

CDocument& CToolAccess::document() { return editor.document; }
HWND CToolAccess::owner() const { return editor.hwnd; }
bool CToolAccess::readOnly() const { return editor.readOnly != 0; }

ToolOptions CToolAccess::options() const {
    ToolOptions o;
    o.bigEndian = editor.binaryMode != 1;  // Binary Mode 1 is Intel (low byte first)
    o.overwriteMode = editor.overwriteMode == 1;
    o.showFileOffsets = editor.showFileOffsets == 1;
    o.bytesPerLine = editor.bytesPerLine;
    return o;
}

OperationState& CToolAccess::operation() { return editor.operation; }

uint64_t CToolAccess::caret() const { return uint64_t(editor.caretOffset); }

bool CToolAccess::caretOnLowDigit() const { return editor.caretLowNibble != 0; }

void CToolAccess::setCaret(uint64_t pos, bool lowNibble) {
    // Past the end slot the caret stands on it, as placeCaret keeps it.
    const uint64_t last = editor.document.slotCount() - 1;
    // With 17 slots, position 40 becomes 16 with the low digit forced, while 16 itself keeps the
    // caller's lowNibble.
    if (pos > last) {
        pos = last;
        lowNibble = true;
    }
    editor.caretOffset = decltype(editor.caretOffset)(pos);
    editor.caretLowNibble = lowNibble ? 1 : 0;
    editor.placeCaret(1);
    editor.invalidate();
}

void CToolAccess::showCaret() {
    editor.placeCaret(1);
    editor.invalidate();
}

bool CToolAccess::selectionEnds(SelectionEnds* ends) const {
    if (!editor.hasSelectionEnds()) return false;
    ends->anchor = uint64_t(editor.selectionAnchor);
    ends->end = uint64_t(editor.selectionEnd);
    return true;
}

void CToolAccess::select(uint64_t anchor, uint64_t end) { editor.setSelection(anchor, end); }
void CToolAccess::clearSelection() { editor.clearSelection(); }
void CToolAccess::refresh() { editor.redraw(); }
void CToolAccess::markModified() { editor.markModified(); }

unsigned CToolAccess::bookmarkCount() const { return editor.bookmarkCount; }
// The index is not checked: it must be below bookmarkCount(). The reference is to the slot, so
// after a removal it may show another record.
const Bookmark& CToolAccess::bookmark(unsigned index) const { return editor.bookmarks[index]; }

BookmarkError CToolAccess::addBookmark(uint64_t offset, const char* name) {
    // The leading :: reaches the free function; without it the name would find this member.
    const BookmarkError error = ::addBookmark(editor.bookmarks, &editor.bookmarkCount, kBookmarkMax, offset, name);
    if (error == BookmarkError::None) editor.redraw();
    return error;
}

bool CToolAccess::removeBookmark(long index) {
    if (!::removeBookmark(editor.bookmarks, &editor.bookmarkCount, index)) return false;
    editor.redraw();
    return true;
}

SearchChoices& CToolAccess::searchChoices() { return editor.searchChoices; }

void CToolAccess::runCommand(unsigned id) { editor.executeCommand(id); }

unsigned CToolAccess::dpi() const { return editor.dpi; }

void CToolAccess::dockBelow(HWND pane, int height) {
    editor.paneBelow = pane;
    editor.paneBelowHeight = pane ? height : 0;
    editor.updateLayout();
    editor.redraw();
}

// A second reader given while the view is open reuses that view and only replaces compareWith.
// When the view cannot be made, false is returned before any field has changed.
bool CToolAccess::showBeside(const CSpanReader* other) {
    if (other && !editor.paneBeside) {
        editor.paneBeside = editor.makeCompareView();
        if (!editor.paneBeside) return false;
    } else if (!other && editor.paneBeside) {
        HWND view = editor.paneBeside;
        // Cleared first, because DestroyWindow sends messages before it returns and their handlers
        // must not find the dying window in paneBeside.
        editor.paneBeside = nullptr;
        DestroyWindow(view);
    }
    editor.compareWith = other;
    editor.backBufferStale = 1;
    editor.updateLayout();
    editor.redraw();
    return true;
}
