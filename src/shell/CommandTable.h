// The command table: every CommandId with its key, the menu item that sends
// it and the guard that decides whether it runs. The accelerator table and
// the menus of the resource script are checked against this table by tests.
#pragma once

#include <cstdint>

#include "resources/resource.h"
#include "shell/EditorState.h"

namespace cmd {

// Virtual-key codes used by the table (the values of winuser.h).
enum Vk : uint8_t {
    kBack = 0x08, kTab = 0x09, kReturn = 0x0D, kPrior = 0x21, kNext = 0x22,
    kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27,
    kDown = 0x28, kInsert = 0x2D, kDelete = 0x2E, kF1 = 0x70, kF3 = 0x72,
    kF4 = 0x73, kF5 = 0x74, kF6 = 0x75, kF7 = 0x76, kF9 = 0x78,
};

enum Mod : uint8_t { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

// Guard requirements; a command runs when all its bits hold.
enum Guard : uint16_t {
    kAlways = 0,
    kNotReadOnly = 1 << 0,
    kNoSelection = 1 << 1,
    kOnByte = 1 << 2,
    kNotEmpty = 1 << 3,
    kSelection = 1 << 4,
    kHasBookmarks = 1 << 5,
    kClipboardFull = 1 << 6,
    kCaretPositive = 1 << 7,
    kOnByteOrSelection = 1 << 8,
    kNever = 1 << 9,
    kCanUndo = 1 << 10,
    kCanRedo = 1 << 11,
    kTitled = 1 << 12,  // the document has a file name (menu rules only)
    kComparing = 1 << 13,  // a second file is open for Compare
};

struct CommandEntry {
    uint16_t id;        // CommandId
    uint8_t vk;         // key, 0 = none
    uint8_t mods;       // Mod bits
    uint16_t menuItem;  // MenuItemId that translates to id, 0 = none
    uint16_t guard;     // Guard bits
};

// Command ids with a name, for the code that handles them (the numbers are
// in resources/resource.h, shared with the accelerator table).
enum CommandId : uint16_t {
    kScrollUp = ID_CMD_SCROLL_UP,
    kScrollDown = ID_CMD_SCROLL_DOWN,
    kGotoTop = ID_CMD_GOTO_TOP,
    kGotoBottom = ID_CMD_GOTO_BOTTOM,
    kRight_ = ID_CMD_RIGHT,
    kLeft_ = ID_CMD_LEFT,
    kUp_ = ID_CMD_UP,
    kDown_ = ID_CMD_DOWN,
    kOpen = ID_CMD_OPEN,
    kClose = ID_CMD_CLOSE,
    kScrollPageDown = ID_CMD_SCROLL_PAGE_DOWN,
    kScrollPageUp = ID_CMD_SCROLL_PAGE_UP,
    kPageDown = ID_CMD_PAGE_DOWN,
    kPageUp = ID_CMD_PAGE_UP,
    kModifyBits = ID_CMD_MODIFY_BITS,
    kColors = ID_CMD_COLORS,
    kSaveAs = ID_CMD_SAVE_AS,
    kDataMode = ID_CMD_DATA_MODE,
    kBinaryMode = ID_CMD_BINARY_MODE,
    kCharacterSet = ID_CMD_CHARACTER_SET,
    kContextMenuDlg = ID_CMD_CONTEXT_MENU_DLG,
    kEnd_ = ID_CMD_END,
    kHome_ = ID_CMD_HOME,
    kTabSwitch = ID_CMD_TAB_SWITCH,
    kGotoOffset = ID_CMD_GOTO_OFFSET,
    kNew = ID_CMD_NEW,
    kDecimalValue = ID_CMD_DECIMAL_VALUE,
    kInsertMode = ID_CMD_INSERT_MODE,
    kSave = ID_CMD_SAVE,
    kShortcuts = ID_CMD_SHORTCUTS,
    kProperties = ID_CMD_PROPERTIES,
    kReadonly = ID_CMD_READONLY,
    kDeleteFile = ID_CMD_DELETE_FILE,
    kExecute = ID_CMD_EXECUTE,
    kNothing = ID_CMD_NOTHING,
    kBookmarkAdd = ID_CMD_BOOKMARK_ADD,
    kBookmarkRemove = ID_CMD_BOOKMARK_REMOVE,
    kBookmarkRemoveAll = ID_CMD_BOOKMARK_REMOVE_ALL,
    kFloatValue = ID_CMD_FLOAT_VALUE,
    kSelectBlock = ID_CMD_SELECT_BLOCK,
    kSelectAll = ID_CMD_SELECT_ALL,
    kSelLeft = ID_CMD_SEL_LEFT,
    kSelRight = ID_CMD_SEL_RIGHT,
    kSelUp = ID_CMD_SEL_UP,
    kSelDown = ID_CMD_SEL_DOWN,
    kSaveSelection = ID_CMD_SAVE_SELECTION,
    kSelEnd = ID_CMD_SEL_END,
    kSelHome = ID_CMD_SEL_HOME,
    kSelPageUp = ID_CMD_SEL_PAGE_UP,
    kSelPageDown = ID_CMD_SEL_PAGE_DOWN,
    kSelTop = ID_CMD_SEL_TOP,
    kSelBottom = ID_CMD_SEL_BOTTOM,
    kInsertFile = ID_CMD_INSERT_FILE,
    kReplace = ID_CMD_REPLACE,
    kFind = ID_CMD_FIND,
    kFindPrevious = ID_CMD_FIND_PREVIOUS,
    kFindNext = ID_CMD_FIND_NEXT,
    kDelete_ = ID_CMD_DELETE,
    kCut = ID_CMD_CUT,
    kCopy = ID_CMD_COPY,
    kPaste = ID_CMD_PASTE,
    kMakeBackups = ID_CMD_MAKE_BACKUPS,
    kHelp = ID_CMD_HELP,
    kBackspace = ID_CMD_BACKSPACE,
    kMoveCopy = ID_CMD_MOVE_COPY,
    kExportHexdump = ID_CMD_EXPORT_HEXDUMP,
    kOpenPartially = ID_CMD_OPEN_PARTIALLY,
    kViewSettings = ID_CMD_VIEW_SETTINGS,
    kAppendBytes = ID_CMD_APPEND_BYTES,
    kUndo = ID_CMD_UNDO,
    kRedo = ID_CMD_REDO,
    kRedoShiftZ = ID_CMD_REDO_SHIFT_Z,
    kReload = ID_CMD_RELOAD,
    kDataInspector = ID_CMD_DATA_INSPECTOR,
    kChecksums = ID_CMD_CHECKSUMS,
    kCopyAs = ID_CMD_COPY_AS,
    kSwitchPane = ID_CMD_SWITCH_PANE,
    kFindAll = ID_CMD_FIND_ALL,
    kCompare = ID_CMD_COMPARE,
    kCloseCompare = ID_CMD_CLOSE_COMPARE,
    kNextDifference = ID_CMD_NEXT_DIFFERENCE,
    kPreviousDifference = ID_CMD_PREVIOUS_DIFFERENCE,
};

constexpr unsigned kFirstCommand = ID_CMD_FIRST;
constexpr unsigned kLastCommand = ID_CMD_LAST;

// The whole table, in CommandId order.
const CommandEntry* table(unsigned* count);
// The entry for a CommandId, or null.
const CommandEntry* find(unsigned id);
// The CommandId a MenuItemId translates to, or 0 when it has none.
unsigned commandForMenuItem(unsigned menuItem);
// Whether the guard holds in the given state.
bool guardHolds(uint16_t guard, const EditorState& state);
// The key as a menu shows it after the tab ("Ctrl+Shift+P", "Del", "TAB").
const char* keyText(const CommandEntry& entry, char* buffer, unsigned size);

bool isCaretMovement(unsigned id);
bool isSelectionMovement(unsigned id);

}  // namespace cmd
