/*
 * Tests a client point against the data area and gets the context menu's item states by passing
 * its own ids to the Edit menu's rules.
 */
#include "shell/ContextMenuRules.h"

#include "resources/resource.h"

namespace menus {

const uint16_t kContextItems[kContextItemCount] = {IDM_CUT, IDM_COPY, IDM_PASTE, IDM_DELETE, IDM_FIND, IDM_REPLACE};

bool inDataArea(int x, int y, const DataAreaBounds& b) {
    uint16_t right = uint16_t(b.clientWidth - b.scrollBarWidth);
    uint16_t bottom = uint16_t(b.clientHeight - b.statusBarHeight);
    // In a client 800 wide with a 17 pixel scroll bar, right is 783, and x = 783 still counts as
    // inside.
    return x >= b.hexColumnX && x <= right && y >= b.toolbarHeight && y <= bottom;
}

unsigned contextMenuRules(const EditorState& state, ItemRule* out) {
    return pickRules(kEditMenu, kContextItems, kContextItemCount, state, out);
}

}  // namespace menus
