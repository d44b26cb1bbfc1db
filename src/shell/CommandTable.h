// The command table: every CommandId with its key, the menu item that sends
// it and the guard that decides whether it runs. The accelerator table and
// the menus of the resource script are checked against this table by tests.
#pragma once

#include <cstdint>

namespace cmd {

// Virtual-key codes used by the table (the values of winuser.h).
enum Vk : uint8_t {
    kBack = 0x08, kTab = 0x09, kReturn = 0x0D, kPrior = 0x21, kNext = 0x22,
    kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27,
    kDown = 0x28, kInsert = 0x2D, kDelete = 0x2E, kF1 = 0x70, kF3 = 0x72,
    kF4 = 0x73, kF9 = 0x78,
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
};

struct GuardState {
    bool empty;
    bool onByte;
    bool selection;
    bool readOnly;
    unsigned bookmarkCount;
    bool clipboardEmpty;
    int32_t caretOffset;
};

struct CommandEntry {
    uint16_t id;        // CommandId
    uint8_t vk;         // key, 0 = none
    uint8_t mods;       // Mod bits
    uint16_t menuItem;  // MenuItemId that translates to id, 0 = none
    uint16_t guard;     // Guard bits
};

// Command ids with a name, for the code that handles them.
enum CommandId : uint16_t {
    kScrollUp = 40001, kScrollDown = 40002, kGotoTop = 40004, kGotoBottom = 40005,
    kRight_ = 40007, kLeft_ = 40008, kUp_ = 40009, kDown_ = 40010,
    kOpen = 40012, kClose = 40014, kScrollPageDown = 40016, kScrollPageUp = 40017,
    kPageDown = 40019, kPageUp = 40020, kModifyBits = 40024, kColors = 40032,
    kSaveAs = 40033, kDataMode = 40034, kBinaryMode = 40035, kCharacterSet = 40036,
    kContextMenuDlg = 40037, kEnd_ = 40039, kHome_ = 40040, kTabSwitch = 40042,
    kGotoOffset = 40044, kNew = 40048, kDecimalValue = 40052, kInsertMode = 40054,
    kSave = 40056, kShortcuts = 40059, kProperties = 40061, kReadonly = 40063,
    kDeleteFile = 40067, kExecute = 40068, kNothing = 40077, kBookmarkAdd = 40081,
    kBookmarkRemove = 40082, kBookmarkRemoveAll = 40083, kFloatValue = 40085,
    kSelectBlock = 40091, kSelectAll = 40093, kSelLeft = 40095, kSelRight = 40096,
    kSelUp = 40097, kSelDown = 40098, kSaveSelection = 40100, kSelEnd = 40102,
    kSelHome = 40103, kSelPageUp = 40105, kSelPageDown = 40106, kSelTop = 40108,
    kSelBottom = 40109, kInsertFile = 40111, kReplace = 40113, kFind = 40115,
    kFindPrevious = 40117, kFindNext = 40118, kDelete_ = 40120, kCut = 40121,
    kCopy = 40123, kPaste = 40125, kMakeBackups = 40127, kHelp = 40133,
    kBackspace = 40135, kMoveCopy = 40138, kExportHexdump = 40140,
    kOpenPartially = 40142, kViewSettings = 40144, kAppendBytes = 40146,
};

constexpr unsigned kFirstCommand = 40001;
constexpr unsigned kLastCommand = 40146;

// The whole table, in CommandId order.
const CommandEntry* table(unsigned* count);
// The entry for a CommandId, or null.
const CommandEntry* find(unsigned id);
// The CommandId a MenuItemId translates to, or 0 when it has none.
unsigned commandForMenuItem(unsigned menuItem);
// Whether the guard holds in the given state.
bool guardHolds(uint16_t guard, const GuardState& state);
// The key as a menu shows it after the tab ("Ctrl+Shift+P", "Del", "TAB").
const char* keyText(const CommandEntry& entry, char* buffer, unsigned size);

bool isCaretMovement(unsigned id);
bool isSelectionMovement(unsigned id);

}  // namespace cmd
