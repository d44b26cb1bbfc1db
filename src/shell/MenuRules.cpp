#include "shell/MenuRules.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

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

unsigned itemRules(unsigned position, const MenuState& s, ItemRule* out) {
    RuleList r(out);
    switch (position) {
    case kFileMenu:
        r.set(195, !s.selection && !s.readOnly);  // Insert
        r.set(165, !s.untitled);                  // Execute
        r.set(194, s.selection);                  // Save Selection
        r.set(156, !s.untitled && !s.readOnly);   // Delete
        r.set(196, !s.empty);                     // Export as Hexdump
        break;
    case kEditMenu:
        r.set(213, !s.empty && !s.readOnly);                 // Replace
        r.set(240, s.onByte && !s.empty && !s.readOnly);     // Move/Copy
        for (uint16_t item : {198, 200, 201, 191, 192, 150})  // Find.. Goto Offset
            r.set(item, !s.empty);
        r.set(203, s.onByte && !s.readOnly);                 // Cut
        r.set(204, s.onByte && !s.readOnly);                 // Delete
        r.set(151, !s.selection && s.onByte);                // floating point Value
        r.set(153, !s.readOnly && !s.selection && s.onByte); // Modify Bits
        r.set(157, !s.readOnly && !s.selection && s.onByte); // Enter decimal Value
        r.set(167, !s.readOnly && !s.selection);             // Append Bytes
        r.checkIf(163, s.readOnly);                          // Readonly Mode
        r.set(208, !s.readOnly && !s.selection && !s.clipboardEmpty);  // Paste
        r.set(206, s.onByte);                                // Copy
        break;
    case kBookmarksMenu:
        r.set(169, !s.selection && !s.empty && s.onByte);  // Add
        r.set(170, s.bookmarkCount > 0);                   // Remove
        r.set(171, s.bookmarkCount > 0);                   // Remove All
        break;
    case kOptionsMenu:
        r.checkIf(211, s.makeBackups);
        break;
    case kWindowsMenu:
        r.checkIf(245, s.toolbarVisible);
        r.checkIf(246, s.statusbarVisible);
        break;
    default:
        break;
    }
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
