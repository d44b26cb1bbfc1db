#include "shell/MenuRules.h"

#include <cstdio>
#include <cstring>

#include "resources/resource.h"
#include "shell/CommandTable.h"

namespace menus {
namespace {

using namespace cmd;

// An item that is enabled or grey: by the guard of the command it sends
// (kCommandGuard), or by guard bits of its own where the menu shows a rule
// the key does not follow (keys are never disabled; their guard decides).
constexpr uint16_t kCommandGuard = 0xFFFF;

struct ItemGuard {
    uint16_t item;  // MenuItemId
    uint16_t bits;  // Guard bits, or kCommandGuard
};

const ItemGuard kFileItems[] = {
    {IDM_INSERT_FILE, kCommandGuard},
    // Both handlers do nothing on an untitled document; the keys stay open
    // for it, and Delete's key also for a read-only one.
    {IDM_EXECUTE, kTitled},
    // Reload too: F5 on an untitled document does nothing.
    {IDM_RELOAD, kTitled},
    {IDM_SAVE_SELECTION, kCommandGuard},
    {IDM_DELETE_FILE, kTitled | kNotReadOnly},
    {IDM_EXPORT_HEXDUMP, kCommandGuard},
    {IDM_NEXT_DIFFERENCE, kCommandGuard},
    {IDM_PREVIOUS_DIFFERENCE, kCommandGuard},
    {IDM_CLOSE_COMPARE, kCommandGuard},
};

const ItemGuard kEditItems[] = {
    {IDM_UNDO, kCommandGuard},
    {IDM_REDO, kCommandGuard},
    {IDM_REPLACE, kCommandGuard},
    {IDM_MOVE_COPY, kCommandGuard},
    {IDM_FIND, kCommandGuard},
    {IDM_FIND_ALL, kCommandGuard},
    {IDM_FIND_NEXT, kNotEmpty},  // F3 and F4 always run (without a pattern they open Find)
    {IDM_FIND_PREVIOUS, kNotEmpty},
    {IDM_SELECT_ALL, kCommandGuard},
    {IDM_SELECT_BLOCK, kCommandGuard},
    {IDM_GOTO_OFFSET, kCommandGuard},
    // Cut, Delete and Copy: their keys also work on a selection with the
    // caret on the end slot.
    {IDM_CUT, kNotReadOnly | kOnByte},
    {IDM_DELETE, kNotReadOnly | kOnByte},
    {IDM_FLOAT_VALUE, kCommandGuard},
    {IDM_MODIFY_BITS, kCommandGuard},
    {IDM_DECIMAL_VALUE, kCommandGuard},
    {IDM_APPEND, kCommandGuard},
    {IDM_PASTE, kCommandGuard},
    {IDM_COPY, kOnByte},  // (see Cut)
    {IDM_COPY_AS, kCommandGuard},
};

const ItemGuard kBookmarkItems[] = {
    {IDM_BOOKMARK_ADD, kNoSelection | kNotEmpty | kOnByte},  // Ctrl+K needs only a byte in the document
    {IDM_BOOKMARK_REMOVE, kCommandGuard},
    {IDM_BOOKMARK_REMOVE_ALL, kCommandGuard},
};

// The toolbar's buttons carry their Edit-menu items' ids and take their states.
const uint16_t kToolbarItems[] = {IDM_UNDO, IDM_REDO, IDM_CUT, IDM_DELETE, IDM_PASTE, IDM_COPY, IDM_FIND, IDM_GOTO_OFFSET};

class RuleList {
public:
    RuleList(ItemRule* o, const EditorState& s) : out(o), state(s) {}
    template <size_t N>
    void enableBy(const ItemGuard (&items)[N]) {
        for (const ItemGuard& entry : items) add(entry.item, holds(entry) ? kEnable : kGrey);
    }
    void checkIf(uint16_t item, bool checked) { add(item, checked ? kCheck : kEnable); }
    unsigned count() const { return n; }

private:
    bool holds(const ItemGuard& entry) const {
        uint16_t bits = entry.bits;
        if (bits == kCommandGuard) {
            const CommandEntry* command = find(commandForMenuItem(entry.item));
            bits = command ? command->guard : uint16_t(kNever);
        }
        return guardHolds(bits, state);
    }
    void add(uint16_t item, ItemState itemState) {
        if (n < kMaxRules) out[n++] = {item, itemState};
    }
    ItemRule* out;
    const EditorState& state;
    unsigned n = 0;
};

}  // namespace

unsigned itemRules(unsigned position, const EditorState& s, ItemRule* out) {
    RuleList r(out, s);
    switch (position) {
    case kFileMenu:
        r.enableBy(kFileItems);
        break;
    case kEditMenu:
        r.enableBy(kEditItems);
        r.checkIf(IDM_READONLY, s.readOnly);
        break;
    case kBookmarksMenu:
        r.enableBy(kBookmarkItems);
        break;
    case kViewMenu:
        r.checkIf(IDM_DATA_INSPECTOR, s.inspectorVisible);
        break;
    case kOptionsMenu:
        r.checkIf(IDM_MAKE_BACKUPS, s.makeBackups);
        break;
    case kWindowsMenu:
        r.checkIf(IDM_TOOLBAR, s.toolbarVisible);
        r.checkIf(IDM_STATUSBAR, s.statusbarVisible);
        break;
    default:
        break;
    }
    return r.count();
}

unsigned pickRules(unsigned position, const uint16_t* items, unsigned count, const EditorState& state,
                   ItemRule* out) {
    ItemRule all[kMaxRules];
    const unsigned n = itemRules(position, state, all);
    unsigned picked = 0;
    for (unsigned k = 0; k < count; ++k)
        for (unsigned i = 0; i < n; ++i)
            if (all[i].item == items[k]) {
                out[picked++] = all[i];
                break;
            }
    return picked;
}

unsigned toolbarRules(const EditorState& state, ItemRule* out) {
    return pickRules(kEditMenu, kToolbarItems, sizeof(kToolbarItems) / sizeof(kToolbarItems[0]), state, out);
}

void bookmarkText(unsigned index, uint64_t offset, const char* name, unsigned nameSize,
                  char* buffer, unsigned size) {
    if (!buffer || size == 0) return;
    size_t length = name ? strnlen(name, nameSize) : 0;
    if (length > 0)
        std::snprintf(buffer, size, "&%u 0x%llx : %.*s", index + 1, (unsigned long long)offset, int(length), name);
    else
        std::snprintf(buffer, size, "&%u 0x%llx", index + 1, (unsigned long long)offset);
}

void recentFileText(unsigned index, const char* path, char* buffer, unsigned size) {
    if (!buffer || size == 0) return;
    std::snprintf(buffer, size, "&%u %s", index + 1, path ? path : "");
}

}  // namespace menus
