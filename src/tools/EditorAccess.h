// What a tool sees of the editor: the document, the caret and the
// selection, the window that owns its dialogs and boxes, and the few
// settings tools read. The shell's editor implements it; a tool includes
// this header and never the shell's.
//
// A tool changes bytes through document() only and positions the caret and
// selection through this interface; the editor follows each change of the
// document by itself (the modified mark, the scroll range, one repaint at
// the command's end). Every position is 64-bit.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/Progress.h"
#include "document/Document.h"
#include "tools/BookmarkList.h"
#include "tools/SearchChoices.h"

// The two ends of a selection as they were set (anchor may lie behind end).
struct SelectionEnds {
    uint64_t anchor = 0;
    uint64_t end = 0;
    uint64_t low() const { return anchor < end ? anchor : end; }
    uint64_t high() const { return anchor < end ? end : anchor; }
};

// The settings tools read; the options dialogs own them.
struct ToolOptions {
    bool bigEndian = false;       // values are read and written high byte first
    bool overwriteMode = false;   // typing and pasting overwrite
    bool showFileOffsets = false; // offsets count from the file's start (a partial open)
    unsigned bytesPerLine = 16;
};

class EditorAccess {
public:
    // ---- the document and the window ----
    virtual CDocument& document() = 0;
    // The window that owns a tool's dialogs and message boxes.
    virtual HWND owner() const = 0;
    virtual bool readOnly() const = 0;
    virtual ToolOptions options() const = 0;
    // The one long operation's state, for a progress dialog and its cancel.
    virtual OperationState& operation() = 0;

    // ---- caret and selection ----
    virtual uint64_t caret() const = 0;
    // Typing at the caret goes on at the byte's low digit.
    virtual bool caretOnLowDigit() const = 0;
    // Moves the caret to pos (kept within the document's slots) and scrolls
    // it into view. lowNibble: typing goes on at the byte's low digit (or
    // appends, on the end slot).
    virtual void setCaret(uint64_t pos, bool lowNibble) = 0;
    // The caret, where it is, scrolled into view.
    virtual void showCaret() = 0;
    // True with both ends set (not while the mouse button is still held).
    virtual bool selectionEnds(SelectionEnds* ends) const = 0;
    // Selects anchor..end (both included) and repaints.
    virtual void select(uint64_t anchor, uint64_t end) = 0;
    virtual void clearSelection() = 0;

    // ---- what the view shows beside the bytes ----
    // The view painted now with what it shows (after a change that is no
    // change of the document's bytes: a bookmark, a cancelled move).
    virtual void refresh() = 0;
    // Marks the document modified although no byte changed: Cut/Delete of
    // nothing, Append of no bytes and Paste of no copies mark it all the same
    // (every byte change marks it by itself).
    virtual void markModified() = 0;
    virtual unsigned bookmarkCount() const = 0;
    virtual const Bookmark& bookmark(unsigned index) const = 0;
    // Adds or removes one (see BookmarkList.h); the view shows it.
    virtual BookmarkError addBookmark(uint64_t offset, const char* name) = 0;
    virtual bool removeBookmark(long index) = 0;

    // ---- panes beside the view (Find All's list, Compare's second view) ----
    // The window's dots per inch, for a pane's own sizes.
    virtual unsigned dpi() const = 0;
    // Docks pane (a child window of owner()) below the view, across the
    // frame, height pixels high (at most half the room); nullptr gives the
    // room back to the view. The caller keeps the window and destroys it.
    virtual void dockBelow(HWND pane, int height) = 0;
    // Shows other's bytes in a read-only second view beside the view,
    // scrolled with it, the bytes that differ coloured in both (other must
    // live until it is taken back); nullptr closes the second view. False
    // when the second view could not be made (nothing shown then).
    virtual bool showBeside(const CSpanReader* other) = 0;

    // ---- search memory and other commands ----
    // The remembered choices of Find, Replace and Goto Offset, and the
    // pattern Find Next looks for (SearchChoices::lastSearch).
    virtual SearchChoices& searchChoices() = 0;
    // Runs a command of the command table (with its guard) as its key would.
    virtual void runCommand(unsigned id) = 0;

protected:
    ~EditorAccess() = default;
};
