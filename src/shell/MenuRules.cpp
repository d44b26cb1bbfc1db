#include "shell/MenuRules.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "resources/resource.h"

namespace menus {
namespace {

class RuleList {
public:
    explicit RuleList(ItemRule* o) : out(o) {}
    void set(uint16_t item, bool enabled) { add(item, enabled ? kEnable : kGrey); }
    void checkIf(uint16_t item, bool checked) { add(item, checked ? kCheck : kEnable); }
    unsigned count() const { return n; }

private:
    void add(uint16_t item, ItemState state) {
        if (n < kMaxRules) out[n++] = {item, state};
    }
    ItemRule* out;
    unsigned n = 0;
};

}  // namespace

unsigned itemRules(unsigned position, const EditorState& s, ItemRule* out) {
    RuleList r(out);
    switch (position) {
    case kFileMenu:
        r.set(IDM_INSERT_FILE, !s.selection && !s.readOnly);
        r.set(IDM_EXECUTE, !s.untitled);
        r.set(IDM_SAVE_SELECTION, s.selection);
        r.set(IDM_DELETE_FILE, !s.untitled && !s.readOnly);
        r.set(IDM_EXPORT_HEXDUMP, !s.empty);
        break;
    case kEditMenu:
        r.set(IDM_UNDO, !s.readOnly && s.canUndo);
        r.set(IDM_REDO, !s.readOnly && s.canRedo);
        r.set(IDM_REPLACE, !s.empty && !s.readOnly);
        r.set(IDM_MOVE_COPY, s.onByte && !s.empty && !s.readOnly);
        for (uint16_t item : {IDM_FIND, IDM_FIND_NEXT, IDM_FIND_PREVIOUS, IDM_SELECT_ALL, IDM_SELECT_BLOCK, IDM_GOTO_OFFSET})
            r.set(item, !s.empty);
        r.set(IDM_CUT, s.onByte && !s.readOnly);
        r.set(IDM_DELETE, s.onByte && !s.readOnly);
        r.set(IDM_FLOAT_VALUE, !s.selection && s.onByte);
        r.set(IDM_MODIFY_BITS, !s.readOnly && !s.selection && s.onByte);
        r.set(IDM_DECIMAL_VALUE, !s.readOnly && !s.selection && s.onByte);
        r.set(IDM_APPEND, !s.readOnly && !s.selection);
        r.checkIf(IDM_READONLY, s.readOnly);
        r.set(IDM_PASTE, !s.readOnly && !s.selection && !s.clipboardEmpty);
        r.set(IDM_COPY, s.onByte);
        r.set(IDM_COPY_AS, s.selection);
        break;
    case kBookmarksMenu:
        r.set(IDM_BOOKMARK_ADD, !s.selection && !s.empty && s.onByte);
        r.set(IDM_BOOKMARK_REMOVE, s.bookmarkCount > 0);
        r.set(IDM_BOOKMARK_REMOVE_ALL, s.bookmarkCount > 0);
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

unsigned toolbarRules(const EditorState& s, ItemRule* out) {
    RuleList r(out);
    r.set(IDM_UNDO, !s.readOnly && s.canUndo);
    r.set(IDM_REDO, !s.readOnly && s.canRedo);
    r.set(IDM_CUT, s.onByte && !s.readOnly);
    r.set(IDM_DELETE, s.onByte && !s.readOnly);
    r.set(IDM_PASTE, !s.readOnly && !s.selection && !s.clipboardEmpty);
    r.set(IDM_COPY, s.onByte);
    r.set(IDM_FIND, !s.empty);
    r.set(IDM_GOTO_OFFSET, !s.empty);
    return r.count();
}

void bookmarkText(unsigned index, uint32_t offset, const char* name, unsigned nameSize,
                  char* buffer, unsigned size) {
    if (!buffer || size == 0) return;
    size_t length = name ? strnlen(name, nameSize) : 0;
    if (length > 0)
        std::snprintf(buffer, size, "&%u 0x%x : %.*s", index + 1, unsigned(offset), int(length), name);
    else
        std::snprintf(buffer, size, "&%u 0x%x", index + 1, unsigned(offset));
}

void recentFileText(unsigned index, const char* path, char* buffer, unsigned size) {
    if (!buffer || size == 0) return;
    std::snprintf(buffer, size, "&%u %s", index + 1, path ? path : "");
}

}  // namespace menus
