// The command table (guards, translation, key names) and the menu rules.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "shell/CommandTable.h"
#include "shell/MenuRules.h"

namespace {

// Named states in which the guards differ.
struct NamedState {
    const char* name;
    cmd::GuardState state;
};

// empty, onByte, selection, readOnly, bookmarks, clipboardEmpty, caretOffset
const NamedState kStates[] = {
    {"empty", {true, false, false, false, 0, true, 0}},
    {"byte", {false, true, false, false, 0, true, 3}},
    {"endslot", {false, false, false, false, 0, true, 8}},
    {"selection", {false, true, true, false, 0, true, 3}},
    {"selection-endslot", {false, false, true, false, 0, true, 8}},
    {"readonly", {false, true, false, true, 0, true, 3}},
    {"readonly-selection", {false, true, true, true, 0, true, 3}},
    {"bookmarks", {false, true, false, false, 2, true, 3}},
    {"clipboard", {false, true, false, false, 0, false, 3}},
    {"clipboard-readonly", {false, true, false, true, 0, false, 3}},
    {"offset0", {false, true, false, false, 0, true, 0}},
};

// For each command, the states (by name) in which it runs; every other
// state of kStates must refuse it. "*" = all states.
const std::map<unsigned, std::set<std::string>> kRunsIn = {
    {40024, {"byte", "bookmarks", "clipboard", "offset0"}},                     // Modify Bits
    {40052, {"byte", "bookmarks", "clipboard", "offset0"}},                     // Decimal
    {40085, {"byte", "readonly", "bookmarks", "clipboard", "clipboard-readonly", "offset0"}},  // Float
    {40036, {"empty", "byte", "endslot", "readonly", "bookmarks", "clipboard", "clipboard-readonly", "offset0"}},
    {40044, {"byte", "endslot", "selection", "selection-endslot", "readonly", "readonly-selection",
             "bookmarks", "clipboard", "clipboard-readonly", "offset0"}},       // Goto: not empty
    {40054, {"empty", "byte", "endslot", "selection", "selection-endslot", "bookmarks", "clipboard",
             "offset0"}},                                                       // Insert: not readOnly
    {40082, {"bookmarks"}},
    {40083, {"bookmarks"}},
    {40100, {"selection", "selection-endslot", "readonly-selection"}},          // Save Selection
    {40111, {"empty", "byte", "endslot", "bookmarks", "clipboard", "offset0"}}, // Insert file
    {40113, {"byte", "endslot", "selection", "selection-endslot", "bookmarks", "clipboard", "offset0"}},
    {40120, {"byte", "selection", "selection-endslot", "bookmarks", "clipboard", "offset0"}},  // Delete
    {40121, {"byte", "selection", "selection-endslot", "bookmarks", "clipboard", "offset0"}},  // Cut
    {40123, {"byte", "selection", "selection-endslot", "readonly", "readonly-selection", "bookmarks",
             "clipboard", "clipboard-readonly", "offset0"}},                    // Copy
    {40125, {"clipboard"}},                                                     // Paste
    {40135, {"byte", "endslot", "readonly", "bookmarks", "clipboard", "clipboard-readonly"}},  // Backspace
    {40138, {"byte", "selection", "bookmarks", "clipboard", "offset0"}},        // Move/Copy
    {40146, {"empty", "byte", "endslot", "bookmarks", "clipboard", "offset0"}}, // Append
    {40077, {}},                                                                // nothing
};

// Commands whose guard is "not empty".
const std::set<unsigned> kNotEmpty = {40044, 40081, 40091, 40093, 40095, 40096, 40097, 40098, 40102,
                                      40103, 40105, 40106, 40108, 40109, 40115, 40140};

std::set<std::string> expectedStates(unsigned id) {
    std::set<std::string> all;
    for (const NamedState& s : kStates) all.insert(s.name);
    auto it = kRunsIn.find(id);
    if (it != kRunsIn.end()) return it->second;
    if (kNotEmpty.count(id)) {
        all.erase("empty");
        return all;
    }
    return all;  // always
}

TEST(CommandTable, EveryGuardRunsInExactlyTheExpectedStates) {
    unsigned count = 0;
    const cmd::CommandEntry* table = cmd::table(&count);
    ASSERT_EQ(count, 69u);
    for (unsigned i = 0; i < count; ++i) {
        std::set<std::string> expected = expectedStates(table[i].id);
        for (const NamedState& s : kStates) {
            bool runs = cmd::guardHolds(table[i].guard, s.state);
            EXPECT_EQ(runs, expected.count(s.name) == 1) << "command " << table[i].id << " in state " << s.name;
        }
    }
}

TEST(CommandTable, IdsAreOrderedUniqueAndInRange) {
    unsigned count = 0;
    const cmd::CommandEntry* table = cmd::table(&count);
    std::set<std::pair<unsigned, unsigned>> keys;
    std::set<unsigned> menuItems;
    for (unsigned i = 0; i < count; ++i) {
        EXPECT_GE(table[i].id, cmd::kFirstCommand);
        EXPECT_LE(table[i].id, cmd::kLastCommand);
        if (i > 0) {
            EXPECT_LT(table[i - 1].id, table[i].id);
        }
        EXPECT_TRUE(keys.insert({table[i].vk, table[i].mods}).second) << "key twice: " << table[i].id;
        if (table[i].menuItem) {
            EXPECT_TRUE(menuItems.insert(table[i].menuItem).second) << table[i].menuItem;
            EXPECT_GE(table[i].menuItem, 103);
            EXPECT_LE(table[i].menuItem, 246);
        }
        EXPECT_EQ(cmd::find(table[i].id), &table[i]);
    }
    EXPECT_EQ(cmd::find(40003), nullptr);
    EXPECT_EQ(cmd::find(40147), nullptr);
}

TEST(CommandTable, MenuItemsTranslateAndMenuOnlyItemsDoNot) {
    const std::pair<unsigned, unsigned> cases[] = {
        {103, 40012}, {106, 40014}, {107, 40004}, {108, 40005}, {109, 40002}, {110, 40001},
        {123, 40017}, {124, 40016}, {148, 40042}, {155, 40048}, {159, 40054}, {160, 40056},
        {204, 40120}, {214, 40133}, {234, 40142}, {240, 40138}, {167, 40146}, {191, 40093},
        {104, 0}, {105, 0}, {173, 0}, {182, 0}, {216, 0}, {225, 0}, {245, 0}, {246, 0}, {0, 0},
    };
    for (auto& c : cases) EXPECT_EQ(cmd::commandForMenuItem(c.first), c.second) << c.first;
}

TEST(CommandTable, KeyTextsAreTheMenuSpellings) {
    const std::pair<unsigned, const char*> cases[] = {
        {40120, "Del"}, {40042, "TAB"}, {40054, "Ins"}, {40017, "Ctrl+Page Up"},
        {40016, "Ctrl+Page Down"}, {40142, "Ctrl+Shift+P"}, {40061, "Alt+Enter"}, {40068, "F9"},
        {40001, "Ctrl+Up"}, {40005, "Ctrl+End"}, {40082, "Alt+K"}, {40133, "F1"},
    };
    for (auto& c : cases) {
        char buffer[40];
        EXPECT_STREQ(cmd::keyText(*cmd::find(c.first), buffer, sizeof(buffer)), c.second);
    }
}

TEST(CommandTable, MovementGroupsHaveTenMembersEach) {
    unsigned caret = 0, selection = 0;
    for (unsigned id = cmd::kFirstCommand; id <= cmd::kLastCommand; ++id) {
        caret += cmd::isCaretMovement(id);
        selection += cmd::isSelectionMovement(id);
        EXPECT_FALSE(cmd::isCaretMovement(id) && cmd::isSelectionMovement(id));
    }
    EXPECT_EQ(caret, 10u);
    EXPECT_EQ(selection, 10u);
}

// ---- menu rules ----

std::map<unsigned, menus::ItemState> rulesFor(unsigned position, const menus::MenuState& s) {
    menus::ItemRule rules[menus::kMaxRules];
    unsigned n = menus::itemRules(position, s, rules);
    std::map<unsigned, menus::ItemState> out;
    for (unsigned i = 0; i < n; ++i) out[rules[i].item] = rules[i].state;
    return out;
}

// empty, onByte, selection, readOnly, untitled, clipboardEmpty, backups, toolbar, statusbar, bookmarks
constexpr menus::MenuState kFreshStart = {true, false, false, false, true, true, false, true, true, 0};
constexpr menus::MenuState kFileOnByte = {false, true, false, false, false, false, true, false, true, 3};
constexpr menus::MenuState kReadOnlySelection = {false, false, true, true, false, true, false, true, false, 0};

TEST(MenuRules, FileMenu) {
    using menus::kEnable;
    using menus::kGrey;
    using M = std::map<unsigned, menus::ItemState>;
    EXPECT_EQ(rulesFor(0, kFreshStart), (M{{195, kEnable}, {165, kGrey}, {194, kGrey}, {156, kGrey}, {196, kGrey}}));
    EXPECT_EQ(rulesFor(0, kFileOnByte), (M{{195, kEnable}, {165, kEnable}, {194, kGrey}, {156, kEnable}, {196, kEnable}}));
    EXPECT_EQ(rulesFor(0, kReadOnlySelection),
              (M{{195, kGrey}, {165, kEnable}, {194, kEnable}, {156, kGrey}, {196, kEnable}}));
}

TEST(MenuRules, EditMenu) {
    using menus::kCheck;
    using menus::kEnable;
    using menus::kGrey;
    using M = std::map<unsigned, menus::ItemState>;
    EXPECT_EQ(rulesFor(1, kFreshStart),
              (M{{213, kGrey}, {240, kGrey}, {198, kGrey}, {200, kGrey}, {201, kGrey}, {191, kGrey},
                 {192, kGrey}, {150, kGrey}, {203, kGrey}, {204, kGrey}, {151, kGrey}, {153, kGrey},
                 {157, kGrey}, {167, kEnable}, {163, kEnable}, {208, kGrey}, {206, kGrey}}));
    EXPECT_EQ(rulesFor(1, kFileOnByte),
              (M{{213, kEnable}, {240, kEnable}, {198, kEnable}, {200, kEnable}, {201, kEnable},
                 {191, kEnable}, {192, kEnable}, {150, kEnable}, {203, kEnable}, {204, kEnable},
                 {151, kEnable}, {153, kEnable}, {157, kEnable}, {167, kEnable}, {163, kEnable},
                 {208, kEnable}, {206, kEnable}}));
    EXPECT_EQ(rulesFor(1, kReadOnlySelection),
              (M{{213, kGrey}, {240, kGrey}, {198, kEnable}, {200, kEnable}, {201, kEnable},
                 {191, kEnable}, {192, kEnable}, {150, kEnable}, {203, kGrey}, {204, kGrey},
                 {151, kGrey}, {153, kGrey}, {157, kGrey}, {167, kGrey}, {163, kCheck},
                 {208, kGrey}, {206, kGrey}}));
    // Read-only on a byte: Copy and the float value stay, the edits go grey.
    menus::MenuState readOnlyByte = kFileOnByte;
    readOnlyByte.readOnly = true;
    auto r = rulesFor(1, readOnlyByte);
    EXPECT_EQ(r[206], kEnable);
    EXPECT_EQ(r[151], kEnable);
    EXPECT_EQ(r[203], kGrey);
    EXPECT_EQ(r[208], kGrey);
}

TEST(MenuRules, BookmarksOptionsWindowsAndOthers) {
    using menus::kCheck;
    using menus::kEnable;
    using menus::kGrey;
    using M = std::map<unsigned, menus::ItemState>;
    EXPECT_EQ(rulesFor(2, kFreshStart), (M{{169, kGrey}, {170, kGrey}, {171, kGrey}}));
    EXPECT_EQ(rulesFor(2, kFileOnByte), (M{{169, kEnable}, {170, kEnable}, {171, kEnable}}));
    EXPECT_EQ(rulesFor(4, kFreshStart), (M{{211, kEnable}}));
    EXPECT_EQ(rulesFor(4, kFileOnByte), (M{{211, kCheck}}));
    EXPECT_EQ(rulesFor(11, kFreshStart), (M{{245, kCheck}, {246, kCheck}}));
    EXPECT_EQ(rulesFor(11, kFileOnByte), (M{{245, kEnable}, {246, kCheck}}));
    EXPECT_EQ(rulesFor(11, kReadOnlySelection), (M{{245, kCheck}, {246, kEnable}}));
    for (unsigned position : {3u, 5u, 15u, 0x10000u, 0x10001u}) EXPECT_TRUE(rulesFor(position, kFileOnByte).empty());
}

TEST(MenuRules, BookmarkAndRecentTexts) {
    char text[64];
    menus::bookmarkText(0, 496, "header", 32, text, sizeof(text));
    EXPECT_STREQ(text, "&1 0x1f0 : header");
    menus::bookmarkText(9, 0xABCDEF, "", 32, text, sizeof(text));
    EXPECT_STREQ(text, "&10 0xabcdef");
    char full[32];
    std::memset(full, 'n', sizeof(full));  // a name that fills its field, unterminated
    menus::bookmarkText(2, 0, full, sizeof(full), text, sizeof(text));
    EXPECT_EQ(std::string(text), "&3 0x0 : " + std::string(32, 'n'));
    EXPECT_FALSE(menus::bookmarkGrey(9, 10));  // the end slot itself
    EXPECT_TRUE(menus::bookmarkGrey(10, 10));
    menus::recentFileText(4, "C:\\data\\a.bin", text, sizeof(text));
    EXPECT_STREQ(text, "&5 C:\\data\\a.bin");
}

}  // namespace
