// Where a right click opens the view's context menu, and the states of its
// items. Window-free.
#pragma once

#include <cstdint>

#include "shell/MenuRules.h"

namespace menus {

// The measures of the frame's client area that bound the data area.
struct DataAreaBounds {
    uint16_t hexColumnX;
    uint16_t clientWidth;
    uint16_t clientHeight;
    uint16_t scrollBarWidth;
    uint16_t toolbarHeight;
    uint16_t statusBarHeight;
};

// Whether the client point lies in the data area: from the hex column to the
// scroll bar, between the toolbar and the status bar (both edges included).
// The right and bottom edges are 16-bit numbers, as the layout computes them.
bool inDataArea(int x, int y, const DataAreaBounds& bounds);

// The context menu's items, in menu order: Cut, Copy, Paste, Delete, Find,
// Replace.
constexpr unsigned kContextItemCount = 6;
extern const uint16_t kContextItems[kContextItemCount];

// The states of those items: the Edit menu's rules for the same ids.
// Returns the number of rules written to out (room for kContextItemCount).
unsigned contextMenuRules(const EditorState& state, ItemRule* out);

}  // namespace menus
