// The states of the menu items before a drop-down menu opens, the states of
// the toolbar buttons, and the texts of the rebuilt Bookmarks and Recent
// Files entries. An item is enabled by the guard of the command it sends
// (CommandTable.h) unless the menu has a rule of its own; the toolbar and
// the context menu take the Edit menu's states. Window-free: the Win32 side
// takes the editor's snapshot (shell/EditorState.h) and applies the rules.
#pragma once

#include <cstdint>

#include "shell/EditorState.h"

namespace menus {

// The drop-down positions that have rules (lParam of WM_INITMENUPOPUP).
enum Position : unsigned {
    kFileMenu = 0,
    kEditMenu = 1,
    kBookmarksMenu = 2,
    kViewMenu = 3,
    kOptionsMenu = 4,
    kWindowsMenu = 11,
    kRecentFilesMenu = 15,
};

enum ItemState : uint8_t { kEnable, kGrey, kCheck };

struct ItemRule {
    uint16_t item;  // MenuItemId
    ItemState state;
};

// The most rules one position has.
constexpr unsigned kMaxRules = 28;

// Fills out with the item states for a drop-down at this position; returns
// their number (0 for positions without item rules).
unsigned itemRules(unsigned position, const EditorState& state, ItemRule* out);
// The rules of itemRules (position) for the given items only, in their
// order; returns their number (items without a rule there are left out).
unsigned pickRules(unsigned position, const uint16_t* items, unsigned count, const EditorState& state,
                   ItemRule* out);
// Fills out with the toolbar's button states: the Edit menu's rules for the
// buttons' items (the buttons carry their menu items' ids); returns their number.
unsigned toolbarRules(const EditorState& state, ItemRule* out);

// "&%d 0x%x : %s" (or "&%d 0x%x" without a name) for bookmark index i.
// The name is read up to nameSize characters (it need not be terminated).
void bookmarkText(unsigned index, uint64_t offset, const char* name, unsigned nameSize,
                  char* buffer, unsigned size);
// A bookmark entry is grey when its offset lies beyond the end slot.
inline bool bookmarkGrey(uint64_t offset, uint64_t storeSize) { return offset > storeSize - 1; }
// "&%d %s" for recent-file index i.
void recentFileText(unsigned index, const char* path, char* buffer, unsigned size);

}  // namespace menus
