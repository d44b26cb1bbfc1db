// One snapshot of what the command guards, the menu item states and the
// toolbar button states look at. Window-free: the tables over it
// (cmd::guardHolds, menus::itemRules, menus::toolbarRules) are tested natively;
// the editor builds it in one place (snapshotOf, shell/Snapshot.cpp).
#pragma once

#include <cstdint>

class CHexWindow;

struct EditorState {
    bool empty = false;           // the document holds no byte (only the end slot)
    bool onByte = false;          // the caret is on a byte, not on the end slot
    bool selection = false;       // a selection is active
    bool readOnly = false;
    bool untitled = false;        // no file name yet
    bool clipboardEmpty = true;   // only looked at when asked for (see snapshotOf)
    bool makeBackups = false;
    bool toolbarVisible = false;
    bool statusbarVisible = false;
    unsigned bookmarkCount = 0;
    int64_t caretOffset = 0;
    bool canUndo = false;         // the history has a step to undo
    bool canRedo = false;         // ... or to redo
    bool inspectorVisible = false; // the data inspector pane is shown
    bool comparing = false;       // a second file is open for Compare
};

// The editor's state now. Opening the clipboard costs a round trip to the
// system, so clipboardEmpty is only read when withClipboard is set (and
// counts as empty otherwise).
EditorState snapshotOf(CHexWindow& editor, bool withClipboard);
