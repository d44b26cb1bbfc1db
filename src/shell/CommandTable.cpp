/*
 * Holds the fixed table that ties each command to its key, menu item and guard, and answers
 * questions about it. A menu choice passes through commandForMenuItem to become a command id; the
 * executor then looks up the entry with find and runs the command only if guardHolds accepts the
 * entry's guard for the current editor state. keyText builds the key's label from the same entry.
 * The two movement tests sort ids into groups that the executor treats specially before or after
 * the handler. Nothing here changes the table, so calls may come in any order.
 */
#include "shell/CommandTable.h"

#include <cstdio>
#include <cstring>

namespace cmd {
namespace {

// For commands that change the byte under the caret: the document must be writable, nothing may be
// selected and the caret must stand on a byte. All three must hold.
constexpr uint16_t kEditGuard = kNotReadOnly | kNoSelection | kOnByte;

// Columns are id, key, modifiers, menu item and guard. Letter keys are written as capital
// characters because those equal their virtual-key codes. A 0 as menu item marks a command reached
// by key only, such as kRedoShiftZ, a second key for redo; a 0 as key marks one reached by menu
// only, such as kCloseCompare. The same key may appear again with other modifiers: 'K' adds,
// removes or clears bookmarks with Ctrl, Alt or Ctrl+Shift.
const CommandEntry kTable[] = {
    {kScrollUp, kUp, kCtrl, IDM_SCROLL_UP, kAlways},
    {kScrollDown, kDown, kCtrl, IDM_SCROLL_DOWN, kAlways},
    {kGotoTop, kHome, kCtrl, IDM_GOTO_TOP, kAlways},
    {kGotoBottom, kEnd, kCtrl, IDM_GOTO_BOTTOM, kAlways},
    {kRight_, kRight, kNone, 0, kAlways},
    {kLeft_, kLeft, kNone, 0, kAlways},
    {kUp_, kUp, kNone, 0, kAlways},
    {kDown_, kDown, kNone, 0, kAlways},
    {kOpen, 'O', kCtrl, IDM_OPEN, kAlways},
    {kClose, 'I', kCtrl, IDM_CLOSE, kAlways},
    {kScrollPageDown, kNext, kCtrl, IDM_SCROLL_PAGE_DOWN, kAlways},
    {kScrollPageUp, kPrior, kCtrl, IDM_SCROLL_PAGE_UP, kAlways},
    {kPageDown, kNext, kNone, 0, kAlways},
    {kPageUp, kPrior, kNone, 0, kAlways},
    {kModifyBits, 'B', kCtrl, IDM_MODIFY_BITS, kEditGuard},
    {kColors, 'O', kCtrl | kShift, IDM_COLORS, kAlways},
    {kSaveAs, 'S', kCtrl | kShift, IDM_SAVE_AS, kAlways},
    {kDataMode, 'D', kCtrl | kShift, IDM_DATA_MODE, kAlways},
    {kBinaryMode, 'B', kCtrl | kShift, IDM_BINARY_MODE, kAlways},
    {kCharacterSet, 'C', kCtrl | kShift, IDM_CHARACTER_SET, kNoSelection},
    {kContextMenuDlg, 'M', kCtrl | kShift, IDM_CONTEXT_MENU, kAlways},
    {kEnd_, kEnd, kNone, 0, kAlways},
    {kHome_, kHome, kNone, 0, kAlways},
    {kTabSwitch, kTab, kNone, IDM_HEX_CHAR, kAlways},
    {kGotoOffset, 'G', kCtrl, IDM_GOTO_OFFSET, kNotEmpty},
    {kNew, 'N', kCtrl, IDM_NEW, kAlways},
    {kDecimalValue, 'D', kCtrl, IDM_DECIMAL_VALUE, kEditGuard},
    {kInsertMode, kInsert, kNone, IDM_OVR_INS, kNotReadOnly},
    {kSave, 'S', kCtrl, IDM_SAVE, kAlways},
    {kShortcuts, 'T', kCtrl | kShift, IDM_SHORTCUTS, kAlways},
    {kProperties, kReturn, kAlt, IDM_PROPERTIES, kAlways},
    {kReadonly, 'R', kAlt, IDM_READONLY, kAlways},
    {kDeleteFile, 'L', kCtrl | kShift, IDM_DELETE_FILE, kAlways},
    {kExecute, kF9, kNone, IDM_EXECUTE, kAlways},
    {kNothing, 'A', kCtrl | kShift, 0, kNever},
    {kBookmarkAdd, 'K', kCtrl, IDM_BOOKMARK_ADD, kNotEmpty},
    {kBookmarkRemove, 'K', kAlt, IDM_BOOKMARK_REMOVE, kHasBookmarks},
    {kBookmarkRemoveAll, 'K', kCtrl | kShift, IDM_BOOKMARK_REMOVE_ALL, kHasBookmarks},
    {kFloatValue, 'P', kCtrl, IDM_FLOAT_VALUE, kNoSelection | kOnByte},
    {kSelectBlock, 'E', kCtrl, IDM_SELECT_BLOCK, kNotEmpty},
    {kSelectAll, 'A', kCtrl, IDM_SELECT_ALL, kNotEmpty},
    {kSelLeft, kLeft, kShift, 0, kNotEmpty},
    {kSelRight, kRight, kShift, 0, kNotEmpty},
    {kSelUp, kUp, kShift, 0, kNotEmpty},
    {kSelDown, kDown, kShift, 0, kNotEmpty},
    {kSaveSelection, 'J', kCtrl, IDM_SAVE_SELECTION, kSelection},
    {kSelEnd, kEnd, kShift, 0, kNotEmpty},
    {kSelHome, kHome, kShift, 0, kNotEmpty},
    {kSelPageUp, kPrior, kShift, 0, kNotEmpty},
    {kSelPageDown, kNext, kShift, 0, kNotEmpty},
    {kSelTop, kHome, kCtrl | kShift, 0, kNotEmpty},
    {kSelBottom, kEnd, kCtrl | kShift, 0, kNotEmpty},
    {kInsertFile, 'I', kCtrl | kShift, IDM_INSERT_FILE, kNoSelection | kNotReadOnly},
    {kReplace, 'H', kCtrl, IDM_REPLACE, kNotEmpty | kNotReadOnly},
    {kFind, 'F', kCtrl, IDM_FIND, kNotEmpty},
    {kFindPrevious, kF4, kNone, IDM_FIND_PREVIOUS, kAlways},
    {kFindNext, kF3, kNone, IDM_FIND_NEXT, kAlways},
    {kDelete_, kDelete, kNone, IDM_DELETE, kNotReadOnly | kOnByteOrSelection},
    {kCut, 'X', kCtrl, IDM_CUT, kNotReadOnly | kOnByteOrSelection},
    {kCopy, 'C', kCtrl, IDM_COPY, kOnByteOrSelection},
    {kPaste, 'V', kCtrl, IDM_PASTE, kNotReadOnly | kNoSelection | kClipboardFull},
    {kMakeBackups, 'M', kAlt, IDM_MAKE_BACKUPS, kAlways},
    {kHelp, kF1, kNone, IDM_HELP, kAlways},
    {kBackspace, kBack, kNone, 0, kNoSelection | kCaretPositive},
    {kMoveCopy, 'M', kCtrl, IDM_MOVE_COPY, kOnByte | kNotEmpty | kNotReadOnly},
    {kExportHexdump, 'H', kCtrl | kShift, IDM_EXPORT_HEXDUMP, kNotEmpty},
    {kOpenPartially, 'P', kCtrl | kShift, IDM_OPEN_PARTIALLY, kAlways},
    {kViewSettings, 'V', kCtrl | kShift, IDM_VIEW_SETTINGS, kAlways},
    {kAppendBytes, 'Q', kCtrl, IDM_APPEND, kNotReadOnly | kNoSelection},
    {kUndo, 'Z', kCtrl, IDM_UNDO, kNotReadOnly | kCanUndo},
    {kRedo, 'Y', kCtrl, IDM_REDO, kNotReadOnly | kCanRedo},
    {kRedoShiftZ, 'Z', kCtrl | kShift, 0, kNotReadOnly | kCanRedo},
    // Does nothing for a document without a file (the menu item is grey).
    {kReload, kF5, kNone, IDM_RELOAD, kAlways},
    // The data inspector pane, Checksums, Copy As; F6 moves the focus
    // between the view and a pane.
    {kDataInspector, 'E', kCtrl | kShift, IDM_DATA_INSPECTOR, kAlways},
    {kChecksums, 'U', kCtrl | kShift, IDM_CHECKSUMS, kAlways},
    {kCopyAs, 'X', kCtrl | kShift, IDM_COPY_AS, kSelection},
    {kSwitchPane, kF6, kNone, 0, kAlways},
    {kFindAll, 'F', kCtrl | kShift, IDM_FIND_ALL, kNotEmpty},
    {kCompare, 'Y', kCtrl | kShift, IDM_COMPARE, kAlways},
    {kCloseCompare, 0, kNone, IDM_CLOSE_COMPARE, kComparing},
    {kNextDifference, kF7, kNone, IDM_NEXT_DIFFERENCE, kComparing},
    {kPreviousDifference, kF7, kShift, IDM_PREVIOUS_DIFFERENCE, kComparing},
};

// Names only keys that have no printable character of their own. Null tells keyText to use the
// code itself as the character, so a new special key in the table needs a case here too.
const char* vkName(uint8_t vk) {
    switch (vk) {
    case kBack: return "Backspace";
    case kTab: return "TAB";
    case kReturn: return "Enter";
    case kPrior: return "Page Up";
    case kNext: return "Page Down";
    case kEnd: return "End";
    case kHome: return "Home";
    case kLeft: return "Left";
    case kUp: return "Up";
    case kRight: return "Right";
    case kDown: return "Down";
    case kInsert: return "Ins";
    case kDelete: return "Del";
    case kF1: return "F1";
    case kF3: return "F3";
    case kF4: return "F4";
    case kF5: return "F5";
    case kF6: return "F6";
    case kF7: return "F7";
    case kF9: return "F9";
    default: return nullptr;
    }
}

}  // namespace

// The array is static and constant, so the pointer stays valid for the whole run; count must not
// be null.
const CommandEntry* table(unsigned* count) {
    *count = sizeof(kTable) / sizeof(kTable[0]);
    return kTable;
}

// Compares ids rather than indexing by them, so gaps in the numbering do no harm. The entry
// returned is the table's own and must not be freed.
const CommandEntry* find(unsigned id) {
    for (const CommandEntry& entry : kTable)
        if (entry.id == id) return &entry;
    return nullptr;
}

unsigned commandForMenuItem(unsigned menuItem) {
    // Key-only entries store 0 as their menu item. Without this test, 0 would match the first of
    // them, kRight_, and move the caret.
    if (menuItem == 0) return 0;
    for (const CommandEntry& entry : kTable)
        if (entry.menuItem == menuItem) return entry.id;
    return 0;
}

// Each set bit is one requirement, and the first that fails refuses the command; bits that are not
// set are not looked at, so kAlways (0) passes every test. Paste, for example, has kNotReadOnly |
// kNoSelection | kClipboardFull = 1 + 2 + 64 = 67: in a writable document without a selection it
// gets as far as the clipboard test and is refused there if the clipboard is empty.
bool guardHolds(uint16_t guard, const EditorState& s) {
    if (guard & kNever) return false;
    if ((guard & kNotReadOnly) && s.readOnly) return false;
    if ((guard & kNoSelection) && s.selection) return false;
    if ((guard & kOnByte) && !s.onByte) return false;
    if ((guard & kNotEmpty) && s.empty) return false;
    if ((guard & kSelection) && !s.selection) return false;
    if ((guard & kHasBookmarks) && s.bookmarkCount == 0) return false;
    // The executor asks for the clipboard's state only when the guard has this bit, so
    // clipboardEmpty must not be consulted outside this test.
    if ((guard & kClipboardFull) && s.clipboardEmpty) return false;
    if ((guard & kCaretPositive) && s.caretOffset <= 0) return false;
    // One bit for an either-or: kOnByte and kSelection set together would demand both.
    if ((guard & kOnByteOrSelection) && !(s.onByte || s.selection)) return false;
    if ((guard & kCanUndo) && !s.canUndo) return false;
    if ((guard & kCanRedo) && !s.canRedo) return false;
    if ((guard & kTitled) && s.untitled) return false;
    if ((guard & kComparing) && !s.comparing) return false;
    return true;
}

// The text goes into the caller's buffer, which is also returned, and is cut to size if it is too
// long. Modifiers come out in the order Ctrl, Shift, Alt: 'S' with kCtrl | kShift (3) gives
// "Ctrl+Shift+S", and kDelete with kNone gives "Del".
const char* keyText(const CommandEntry& entry, char* buffer, unsigned size) {
    char key[16];
    const char* name = vkName(entry.vk);
    if (!name) {
        // A letter's code is its character. For an entry without a key, vk is 0 and the name
        // becomes an empty string.
        key[0] = char(entry.vk);
        key[1] = 0;
        name = key;
    }
    std::snprintf(buffer, size, "%s%s%s%s", (entry.mods & kCtrl) ? "Ctrl+" : "",
                  (entry.mods & kShift) ? "Shift+" : "", (entry.mods & kAlt) ? "Alt+" : "", name);
    return buffer;
}

// These are the ids that moveCaretCommand handles. After the handler, the executor drops the
// selection and places the caret for them. The scroll commands are left out, so Ctrl+Up keeps the
// selection.
bool isCaretMovement(unsigned id) {
    switch (id) {
    case kGotoTop: case kGotoBottom: case kRight_: case kLeft_: case kUp_: case kDown_:
    case kPageDown: case kPageUp: case kEnd_: case kHome_:
        return true;
    default:
        return false;
    }
}

// The ids that moveSelectionCommand handles. Before the handler runs, the executor starts a
// selection at the caret for them if there is none, so an id missing here would reach the handler
// without that anchor being set.
bool isSelectionMovement(unsigned id) {
    switch (id) {
    case kSelLeft: case kSelRight: case kSelUp: case kSelDown: case kSelEnd: case kSelHome:
    case kSelPageUp: case kSelPageDown: case kSelTop: case kSelBottom:
        return true;
    default:
        return false;
    }
}

}  // namespace cmd
