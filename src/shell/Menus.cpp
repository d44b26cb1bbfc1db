// Menu item states before a drop-down opens; the Bookmarks and Recent Files
// entries are rebuilt each time.
#include "base/WideFiles.h"
#include "resources/resource.h"
#include "shell/EditorState.h"
#include "shell/HexWindow.h"
#include "shell/MenuRules.h"

namespace {

// Deletes at the same position each time because later items move down into the gap. A failed
// deletion ends the loop, which would otherwise never finish as the count stays the same.
void removeFrom(HMENU menu, int position) {
    while (GetMenuItemCount(menu) > position)
        if (!DeleteMenu(menu, UINT(position), MF_BYPOSITION)) break;
}

void rebuildBookmarks(CHexWindow& e, CPopupMenu& popup) {
    removeFrom(popup.menu, 3);  // after Add, Remove, Remove All
    unsigned count = e.bookmarkCount < kBookmarkMax ? e.bookmarkCount : kBookmarkMax;
    if (count == 0) return;
    AppendMenuA(popup.menu, MF_SEPARATOR, 0, nullptr);
    for (unsigned i = 0; i < count; ++i) {
        const Bookmark& mark = e.bookmarks[i];
        char text[64];
        menus::bookmarkText(i, mark.offset, mark.name, sizeof(mark.name), text, sizeof(text));
        UINT id = IDM_BOOKMARK_FIRST + i;
        AppendMenuA(popup.menu, MF_STRING, id, text);
        popup.set(id, !menus::bookmarkGrey(mark.offset, e.document.getSize()));
    }
}

void rebuildRecentFiles(CHexWindow& e, CPopupMenu& popup) {
    removeFrom(popup.menu, 0);
    unsigned count = e.recentCount < kRecentMax ? e.recentCount : kRecentMax;
    if (count == 0) {
        AppendMenuA(popup.menu, MF_STRING, IDM_RECENT_FIRST, "Empty");
        popup.grey(IDM_RECENT_FIRST);
        return;
    }
    for (unsigned i = 0; i < count; ++i) {
        char text[kPathSize + 16];
        menus::recentFileText(i, e.recentFiles[i], text, sizeof(text));
        // Wide: the path may hold characters that the ANSI code page lacks.
        AppendMenuW(popup.menu, MF_STRING, IDM_RECENT_FIRST + i, wide::text(text).c_str());
    }
}

}  // namespace

void CHexWindow::onInitMenuPopup(HMENU menu, LPARAM position) {
    if (!menu) return;
    // The whole lParam: a system menu (high word set) matches no rule.
    unsigned pos = unsigned(position);
    CPopupMenu popup(menu);
    menus::ItemRule rules[menus::kMaxRules];
    // Only the Edit menu has a rule that depends on the clipboard, so the other drop-downs open
    // without touching it.
    unsigned n = menus::itemRules(pos, snapshotOf(*this, pos == menus::kEditMenu), rules);
    for (unsigned i = 0; i < n; ++i) {
        switch (rules[i].state) {
        case menus::kEnable: popup.enable(rules[i].item); break;
        case menus::kGrey: popup.grey(rules[i].item); break;
        case menus::kCheck: popup.check(rules[i].item); break;
        }
    }
    // The rebuild keeps the first three items, so the states just applied to the fixed Bookmarks
    // entries survive it.
    if (pos == menus::kBookmarksMenu) rebuildBookmarks(*this, popup);
    if (pos == menus::kRecentFilesMenu) rebuildRecentFiles(*this, popup);
}
