// The command table (guards, translation, key names) and the menu rules.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "shell/CommandTable.h"
#include "resources/resource.h"
#include "shell/ContextMenuRules.h"
#include "shell/EditorState.h"
#include "shell/MenuRules.h"

namespace {

// Named states in which the guards differ.
struct NamedState {
    // The sets in kRunsIn refer to states by this text, and expectedStates names "empty", "byte",
    // "readonly", "history" and "history-readonly" directly. Renaming a state means changing it in
    // those places as well.
    const char* name;
    EditorState state;
};

// Builds a state from the fields that the guards of ordinary commands look at. What is not passed,
// such as the history and comparing flags, keeps its default. On the end slot the caret offset is
// 8 while onByte is false, which separates commands that need a byte under the caret from those
// that only need a document.
EditorState guardState(bool empty, bool onByte, bool selection, bool readOnly, unsigned bookmarks,
                       bool clipboardEmpty, int32_t caretOffset) {
    EditorState s;
    s.empty = empty;
    s.onByte = onByte;
    s.selection = selection;
    s.readOnly = readOnly;
    s.bookmarkCount = bookmarks;
    s.clipboardEmpty = clipboardEmpty;
    s.caretOffset = caretOffset;
    return s;
}

// The same with steps to undo and to redo.
EditorState withHistory(EditorState s) {
    // Works on its own copy of the state, so the same base can be used with and without a history.
    s.canUndo = s.canRedo = true;
    return s;
}

// empty, onByte, selection, readOnly, bookmarks, clipboardEmpty, caretOffset
const NamedState kStates[] = {
    {"empty", guardState(true, false, false, false, 0, true, 0)},
    {"byte", guardState(false, true, false, false, 0, true, 3)},
    {"endslot", guardState(false, false, false, false, 0, true, 8)},
    {"selection", guardState(false, true, true, false, 0, true, 3)},
    {"selection-endslot", guardState(false, false, true, false, 0, true, 8)},
    {"readonly", guardState(false, true, false, true, 0, true, 3)},
    {"readonly-selection", guardState(false, true, true, true, 0, true, 3)},
    {"bookmarks", guardState(false, true, false, false, 2, true, 3)},
    {"clipboard", guardState(false, true, false, false, 0, false, 3)},
    {"clipboard-readonly", guardState(false, true, false, true, 0, false, 3)},
    {"offset0", guardState(false, true, false, false, 0, true, 0)},
    {"history", withHistory(guardState(false, true, false, false, 0, true, 3))},
    {"history-readonly", withHistory(guardState(false, true, false, true, 0, true, 3))},
};

// For each command, the states (by name) in which it runs; every other
// state of kStates must refuse it. "*" = all states.
const std::map<unsigned, std::set<std::string>> kRunsIn = {
    {cmd::kModifyBits, {"byte", "bookmarks", "clipboard", "offset0"}},
    {cmd::kDecimalValue, {"byte", "bookmarks", "clipboard", "offset0"}},
    {cmd::kFloatValue, {"byte", "readonly", "bookmarks", "clipboard", "clipboard-readonly", "offset0"}},
    {cmd::kCharacterSet,
     {"empty", "byte", "endslot", "readonly", "bookmarks", "clipboard", "clipboard-readonly", "offset0"}},
    {cmd::kGotoOffset,
     {"byte", "endslot", "selection", "selection-endslot", "readonly", "readonly-selection", "bookmarks",
      "clipboard", "clipboard-readonly", "offset0"}},  // Goto: not empty
    {cmd::kInsertMode,
     {"empty", "byte", "endslot", "selection", "selection-endslot", "bookmarks", "clipboard",
      "offset0"}},  // Insert: not readOnly
    {cmd::kBookmarkRemove, {"bookmarks"}},
    {cmd::kBookmarkRemoveAll, {"bookmarks"}},
    {cmd::kSaveSelection, {"selection", "selection-endslot", "readonly-selection"}},
    {cmd::kInsertFile, {"empty", "byte", "endslot", "bookmarks", "clipboard", "offset0"}},
    {cmd::kReplace,
     {"byte", "endslot", "selection", "selection-endslot", "bookmarks", "clipboard", "offset0"}},
    {cmd::kDelete_, {"byte", "selection", "selection-endslot", "bookmarks", "clipboard", "offset0"}},
    {cmd::kCut, {"byte", "selection", "selection-endslot", "bookmarks", "clipboard", "offset0"}},
    {cmd::kCopy,
     {"byte", "selection", "selection-endslot", "readonly", "readonly-selection", "bookmarks", "clipboard",
      "clipboard-readonly", "offset0"}},
    {cmd::kPaste, {"clipboard"}},
    {cmd::kBackspace, {"byte", "endslot", "readonly", "bookmarks", "clipboard", "clipboard-readonly"}},
    {cmd::kMoveCopy, {"byte", "selection", "bookmarks", "clipboard", "offset0"}},
    {cmd::kAppendBytes, {"empty", "byte", "endslot", "bookmarks", "clipboard", "offset0"}},
    {cmd::kNothing, {}},
    {cmd::kUndo, {"history"}},
    {cmd::kRedo, {"history"}},
    {cmd::kRedoShiftZ, {"history"}},
    {cmd::kCopyAs, {"selection", "selection-endslot", "readonly-selection"}},
    // Only while comparing (CommandTable.ComparingCommandsNeedAComparison).
    {cmd::kCloseCompare, {}},
    {cmd::kNextDifference, {}},
    {cmd::kPreviousDifference, {}},
};

// Commands whose guard is "not empty".
const std::set<unsigned> kNotEmpty = {
    cmd::kGotoOffset, cmd::kBookmarkAdd, cmd::kSelectBlock, cmd::kSelectAll,
    cmd::kSelLeft,    cmd::kSelRight,    cmd::kSelUp,       cmd::kSelDown,
    cmd::kSelEnd,     cmd::kSelHome,     cmd::kSelPageUp,   cmd::kSelPageDown,
    cmd::kSelTop,     cmd::kSelBottom,   cmd::kFind,        cmd::kExportHexdump,
    cmd::kFindAll,
};

// Gives the names of the states in which a command has to run. The explicit sets in kRunsIn come
// first, then the group that needs a non-empty document, and whatever is in neither is expected to
// run everywhere. A new command with a guard therefore fails the table test until it is listed.
std::set<std::string> expectedStates(unsigned id) {
    std::set<std::string> all;
    for (const NamedState& s : kStates) all.insert(s.name);
    auto it = kRunsIn.find(id);
    if (it != kRunsIn.end()) {
        // A history changes nothing for the other commands.
        std::set<std::string> runs = it->second;
        // The state "history" is "byte" with steps to undo and redo, and "history-readonly" is the
        // same for "readonly". The sets leave both out, and they are added here: Copy lists "byte"
        // and "readonly", so it gains both. Undo lists only "history" and stays as it is.
        if (runs.count("byte")) runs.insert("history");
        if (runs.count("readonly")) runs.insert("history-readonly");
        return runs;
    }
    if (kNotEmpty.count(id)) {
        // The other states all describe a document with content, so only this one has to go.
        all.erase("empty");
        return all;
    }
    return all;  // always
}

// Compares every command with every named state in both directions, so a guard that is too loose
// fails just like one that is too strict.
TEST(CommandTable, EveryGuardRunsInExactlyTheExpectedStates) {
    unsigned count = 0;
    const cmd::CommandEntry* table = cmd::table(&count);
    // The number is fixed so that a command cannot be added or dropped without a decision about
    // its expected states. It is an assertion that ends the test, because the loop below relies on
    // the table.
    ASSERT_EQ(count, 82u);
    for (unsigned i = 0; i < count; ++i) {
        std::set<std::string> expected = expectedStates(table[i].id);
        for (const NamedState& s : kStates) {
            bool runs = cmd::guardHolds(table[i].guard, s.state);
            EXPECT_EQ(runs, expected.count(s.name) == 1)
                << "command " << table[i].id << " in state " << s.name;
        }
    }
}

// The states in kStates leave comparing unset, so the table test can only show that these three
// commands refuse. Here the flag is switched on and must be enough by itself.
TEST(CommandTable, ComparingCommandsNeedAComparison) {
    EditorState s;
    s.onByte = true;
    for (unsigned id : {cmd::kCloseCompare, cmd::kNextDifference, cmd::kPreviousDifference}) {
        s.comparing = false;
        EXPECT_FALSE(cmd::guardHolds(cmd::find(id)->guard, s)) << id;
        s.comparing = true;
        EXPECT_TRUE(cmd::guardHolds(cmd::find(id)->guard, s)) << id;
        // Three conditions that stop other commands are set at once; none of them may matter to
        // these guards.
        s.readOnly = s.selection = s.empty = true;  // F7 also walks a read-only or empty document
        EXPECT_TRUE(cmd::guardHolds(cmd::find(id)->guard, s)) << id;
        // The state is shared by all rounds of the loop, so the next command has to start from a
        // plain byte again.
        s.readOnly = s.selection = s.empty = false;
    }
}

// Checks what lookups in the table depend on: ids strictly ascending, each key combination and
// each menu item used at most once, and find returning the entry for every id.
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
        // The virtual key and its modifiers together form the key. The same key with other
        // modifiers is a different entry, as with Ctrl+Z and Ctrl+Shift+Z.
        EXPECT_TRUE(keys.insert({table[i].vk, table[i].mods}).second) << "key twice: " << table[i].id;
        // An item of 0 means the command has no menu entry. Several commands may share that value,
        // so it is left out of the uniqueness check.
        if (table[i].menuItem) {
            EXPECT_TRUE(menuItems.insert(table[i].menuItem).second) << table[i].menuItem;
            // The classic items, or one of the later blocks of their own.
            const unsigned m = table[i].menuItem;
            EXPECT_TRUE((m >= IDM_OPEN && m <= IDM_STATUSBAR) || (m >= IDM_UIB_FIRST && m <= IDM_UIB_LAST) ||
                        (m >= 3500 && m < 3550) ||
                        (m >= IDM_DATA_INSPECTOR && m <= IDM_COPY_AS)) << m;
        }
        // Pointers are compared, so find has to return the table's own entry and not merely an
        // equal one.
        EXPECT_EQ(cmd::find(table[i].id), &table[i]);
    }
    // Ids that belong to no entry give a null pointer, both directly behind an existing id and
    // past the last one.
    EXPECT_EQ(cmd::find(cmd::kScrollDown + 1), nullptr);
    EXPECT_EQ(cmd::find(cmd::kLastCommand + 1), nullptr);
}

// Menu items that carry a command translate to its id. Items that are handled without one, such as
// the bookmark and recent-file entries, give 0. Item 0 must give 0 too, although 0 is also what
// marks a table entry without a menu item.
TEST(CommandTable, MenuItemsTranslateAndMenuOnlyItemsDoNot) {
    const std::pair<unsigned, unsigned> cases[] = {
        {IDM_OPEN, cmd::kOpen},
        {IDM_CLOSE, cmd::kClose},
        {IDM_GOTO_TOP, cmd::kGotoTop},
        {IDM_GOTO_BOTTOM, cmd::kGotoBottom},
        {IDM_SCROLL_DOWN, cmd::kScrollDown},
        {IDM_SCROLL_UP, cmd::kScrollUp},
        {IDM_SCROLL_PAGE_UP, cmd::kScrollPageUp},
        {IDM_SCROLL_PAGE_DOWN, cmd::kScrollPageDown},
        {IDM_HEX_CHAR, cmd::kTabSwitch},
        {IDM_NEW, cmd::kNew},
        {IDM_OVR_INS, cmd::kInsertMode},
        {IDM_SAVE, cmd::kSave},
        {IDM_DELETE, cmd::kDelete_},
        {IDM_HELP, cmd::kHelp},
        {IDM_OPEN_PARTIALLY, cmd::kOpenPartially},
        {IDM_MOVE_COPY, cmd::kMoveCopy},
        {IDM_APPEND, cmd::kAppendBytes},
        {IDM_DATA_INSPECTOR, cmd::kDataInspector},
        {IDM_CHECKSUMS, cmd::kChecksums},
        {IDM_COPY_AS, cmd::kCopyAs},
        {IDM_SELECT_ALL, cmd::kSelectAll},
        {IDM_UNDO, cmd::kUndo},
        {IDM_REDO, cmd::kRedo},
        {IDM_RELOAD, cmd::kReload},
        {IDM_EXIT, 0},
        {IDM_ABOUT, 0},
        {IDM_BOOKMARK_1, 0},
        {IDM_BOOKMARK_10, 0},
        {IDM_RECENT_1, 0},
        {IDM_RECENT_10, 0},
        {IDM_TOOLBAR, 0},
        {IDM_STATUSBAR, 0},
        {0, 0},
    };
    for (auto& c : cases) EXPECT_EQ(cmd::commandForMenuItem(c.first), c.second) << c.first;
}

// The text is built from the entry's key and modifiers into the caller's buffer. Redo has two
// commands with a key each, so each shows its own text.
TEST(CommandTable, KeyTextsAreTheMenuSpellings) {
    const std::pair<unsigned, const char*> cases[] = {
        {cmd::kDelete_, "Del"},
        {cmd::kTabSwitch, "TAB"},
        {cmd::kInsertMode, "Ins"},
        {cmd::kScrollPageUp, "Ctrl+Page Up"},
        {cmd::kScrollPageDown, "Ctrl+Page Down"},
        {cmd::kOpenPartially, "Ctrl+Shift+P"},
        {cmd::kProperties, "Alt+Enter"},
        {cmd::kExecute, "F9"},
        {cmd::kScrollUp, "Ctrl+Up"},
        {cmd::kGotoBottom, "Ctrl+End"},
        {cmd::kBookmarkRemove, "Alt+K"},
        {cmd::kHelp, "F1"},
        {cmd::kUndo, "Ctrl+Z"},
        {cmd::kRedo, "Ctrl+Y"},
        {cmd::kRedoShiftZ, "Ctrl+Shift+Z"},
        {cmd::kDataInspector, "Ctrl+Shift+E"},
        {cmd::kChecksums, "Ctrl+Shift+U"},
        {cmd::kCopyAs, "Ctrl+Shift+X"},
        {cmd::kSwitchPane, "F6"},
        {cmd::kReload, "F5"},
    };
    for (auto& c : cases) {
        char buffer[40];
        // The result of find is used without a check, so every id in the list above must be in the
        // table.
        EXPECT_STREQ(cmd::keyText(*cmd::find(c.first), buffer, sizeof(buffer)), c.second);
    }
}

// Walks the whole id range, including numbers without a command, so the two group tests must also
// answer false for those. Each result adds 0 or 1 to its count, and no id may be in both groups.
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

std::map<unsigned, menus::ItemState> rulesFor(unsigned position, const EditorState& s) {
    // itemRules is not told the size of the array, so it must have room for kMaxRules entries. The
    // return value says how many were filled, and an unknown position fills none, which gives an
    // empty map.
    menus::ItemRule rules[menus::kMaxRules];
    unsigned n = menus::itemRules(position, s, rules);
    std::map<unsigned, menus::ItemState> out;
    // The map drops the order of the rules, so the tests compare which items have which state and
    // not where they stand.
    for (unsigned i = 0; i < n; ++i) out[rules[i].item] = rules[i].state;
    return out;
}

// empty, onByte, selection, readOnly, untitled, clipboardEmpty, backups, toolbar, statusbar, bookmarks
constexpr EditorState kFreshStart = {true, false, false, false, true, true, false, true, true, 0};
// The values follow the field order of EditorState, so inserting a field in its middle shifts
// them. Fields behind the bookmark count, such as the history flags, keep their defaults.
constexpr EditorState kFileOnByte = {false, true, false, false, false, false, true, false, true, 3};
// The selection is active while onByte is false, as with the caret on the end slot. That is why
// Copy is expected to be grey in this state while Copy As is available.
constexpr EditorState kReadOnlySelection = {false, false, true, true, false, true, false, true, false, 0};

using StateMap = std::map<unsigned, menus::ItemState>;

// An item's expected state in kFreshStart, kFileOnByte and kReadOnlySelection.
struct ItemStates {
    // One row of an expected table; the three state columns stand in the order in which
    // expectStates uses the states.
    unsigned item;
    menus::ItemState fresh, onByte, readOnlySelection;
};

// Compares the rules' states in the three states with the table.
void expectStates(const std::function<StateMap(const EditorState&)>& rules,
                  std::initializer_list<ItemStates> rows) {
    // Turns the rows into one map per state and compares whole maps. An item that the rules add or
    // leave out therefore fails as well, not only one with a wrong state.
    StateMap fresh, onByte, readOnlySelection;
    for (const ItemStates& row : rows) {
        fresh[row.item] = row.fresh;
        onByte[row.item] = row.onByte;
        readOnlySelection[row.item] = row.readOnlySelection;
    }
    EXPECT_EQ(rules(kFreshStart), fresh);
    EXPECT_EQ(rules(kFileOnByte), onByte);
    EXPECT_EQ(rules(kReadOnlySelection), readOnlySelection);
}

// Counterpart of rulesFor for the toolbar, which has no menu position. Its signature fits
// expectStates, so it can be passed there directly.
StateMap toolbarStates(const EditorState& s) {
    menus::ItemRule rules[menus::kMaxRules];
    unsigned n = menus::toolbarRules(s, rules);
    StateMap out;
    for (unsigned i = 0; i < n; ++i) out[rules[i].item] = rules[i].state;
    return out;
}

// Execute, Reload and Delete File depend on the document having a file, so they are grey in the
// fresh, untitled state. Insert File works in an empty document but needs a writable one without a
// selection.
TEST(MenuRules, FileMenu) {
    using menus::kEnable;
    using menus::kGrey;
    expectStates([](const EditorState& s) { return rulesFor(menus::kFileMenu, s); },
                 {
                     {IDM_INSERT_FILE, kEnable, kEnable, kGrey},
                     {IDM_EXECUTE, kGrey, kEnable, kEnable},
                     {IDM_RELOAD, kGrey, kEnable, kEnable},
                     {IDM_SAVE_SELECTION, kGrey, kGrey, kEnable},
                     {IDM_DELETE_FILE, kGrey, kEnable, kGrey},
                     {IDM_EXPORT_HEXDUMP, kGrey, kEnable, kEnable},
                     {IDM_NEXT_DIFFERENCE, kGrey, kGrey, kGrey},  // only while comparing
                     {IDM_PREVIOUS_DIFFERENCE, kGrey, kGrey, kGrey},
                     {IDM_CLOSE_COMPARE, kGrey, kGrey, kGrey},
                 });
    // The read-only selection is the strictest of the three states, so enabling the items here
    // shows that comparing alone decides.
    EditorState comparing = kReadOnlySelection;
    comparing.comparing = true;
    for (unsigned item : {IDM_NEXT_DIFFERENCE, IDM_PREVIOUS_DIFFERENCE, IDM_CLOSE_COMPARE})
        EXPECT_EQ(rulesFor(menus::kFileMenu, comparing)[item], menus::kEnable) << item;
}

// Read-only is the one item here with a check mark: it is checked for a read-only document and
// plainly enabled otherwise. Append is the only edit available in the empty state, since it needs
// no existing byte.
TEST(MenuRules, EditMenu) {
    using menus::kCheck;
    using menus::kEnable;
    using menus::kGrey;
    expectStates([](const EditorState& s) { return rulesFor(menus::kEditMenu, s); },
                 {
                     {IDM_UNDO, kGrey, kGrey, kGrey},  // no history in these states
                     {IDM_REDO, kGrey, kGrey, kGrey},
                     {IDM_REPLACE, kGrey, kEnable, kGrey},
                     {IDM_MOVE_COPY, kGrey, kEnable, kGrey},
                     {IDM_COPY_AS, kGrey, kGrey, kEnable},
                     {IDM_FIND_ALL, kGrey, kEnable, kEnable},
                     {IDM_FIND, kGrey, kEnable, kEnable},
                     {IDM_FIND_NEXT, kGrey, kEnable, kEnable},
                     {IDM_FIND_PREVIOUS, kGrey, kEnable, kEnable},
                     {IDM_SELECT_ALL, kGrey, kEnable, kEnable},
                     {IDM_SELECT_BLOCK, kGrey, kEnable, kEnable},
                     {IDM_GOTO_OFFSET, kGrey, kEnable, kEnable},
                     {IDM_CUT, kGrey, kEnable, kGrey},
                     {IDM_DELETE, kGrey, kEnable, kGrey},
                     {IDM_FLOAT_VALUE, kGrey, kEnable, kGrey},
                     {IDM_MODIFY_BITS, kGrey, kEnable, kGrey},
                     {IDM_DECIMAL_VALUE, kGrey, kEnable, kGrey},
                     {IDM_APPEND, kEnable, kEnable, kGrey},
                     {IDM_READONLY, kEnable, kEnable, kCheck},
                     {IDM_PASTE, kGrey, kEnable, kGrey},
                     {IDM_COPY, kGrey, kEnable, kGrey},
                 });
    // Read-only on a byte: Copy and the float value stay, the edits go grey.
    EditorState readOnlyByte = kFileOnByte;
    readOnlyByte.readOnly = true;
    // Indexing the map adds an absent item with the zero state. That these items exist is settled
    // by the full comparison above.
    auto r = rulesFor(menus::kEditMenu, readOnlyByte);
    EXPECT_EQ(r[IDM_COPY], kEnable);
    EXPECT_EQ(r[IDM_FLOAT_VALUE], kEnable);
    EXPECT_EQ(r[IDM_CUT], kGrey);
    EXPECT_EQ(r[IDM_PASTE], kGrey);
}

// Runs through all eight combinations of the three flags. Each item needs its own history flag and
// a writable document: with canUndo set, canRedo clear and readOnly clear, Undo is enabled and
// Redo is grey.
TEST(MenuRules, UndoAndRedoFollowTheHistoryAndReadOnly) {
    using menus::kEnable;
    using menus::kGrey;
    for (bool readOnly : {false, true})
        for (bool canUndo : {false, true})
            for (bool canRedo : {false, true}) {
                EditorState s = kFileOnByte;
                s.readOnly = readOnly;
                s.canUndo = canUndo;
                s.canRedo = canRedo;
                auto menu = rulesFor(menus::kEditMenu, s);
                EXPECT_EQ(menu[IDM_UNDO], canUndo && !readOnly ? kEnable : kGrey);
                EXPECT_EQ(menu[IDM_REDO], canRedo && !readOnly ? kEnable : kGrey);
                auto bar = toolbarStates(s);
                // The toolbar is compared with the menu's result and not with the rule again, so
                // the two cannot drift apart.
                EXPECT_EQ(bar[IDM_UNDO], menu[IDM_UNDO]);
                EXPECT_EQ(bar[IDM_REDO], menu[IDM_REDO]);
            }
}

TEST(MenuRules, BookmarksOptionsWindowsAndOthers) {
    using menus::kCheck;
    using menus::kEnable;
    using menus::kGrey;
    using M = std::map<unsigned, menus::ItemState>;
    // The extra parentheses around the map are needed because the macro would otherwise split its
    // arguments at the commas inside the braces.
    EXPECT_EQ(rulesFor(menus::kBookmarksMenu, kFreshStart),
              (M{{IDM_BOOKMARK_ADD, kGrey}, {IDM_BOOKMARK_REMOVE, kGrey}, {IDM_BOOKMARK_REMOVE_ALL, kGrey}}));
    EXPECT_EQ(
        rulesFor(menus::kBookmarksMenu, kFileOnByte),
        (M{{IDM_BOOKMARK_ADD, kEnable}, {IDM_BOOKMARK_REMOVE, kEnable}, {IDM_BOOKMARK_REMOVE_ALL, kEnable}}));
    // For items that switch something on or off, kEnable means available without a check mark and
    // kCheck means switched on.
    EXPECT_EQ(rulesFor(menus::kOptionsMenu, kFreshStart), (M{{IDM_MAKE_BACKUPS, kEnable}}));
    EXPECT_EQ(rulesFor(menus::kOptionsMenu, kFileOnByte), (M{{IDM_MAKE_BACKUPS, kCheck}}));
    EXPECT_EQ(rulesFor(menus::kWindowsMenu, kFreshStart),
              (M{{IDM_TOOLBAR, kCheck}, {IDM_STATUSBAR, kCheck}}));
    EXPECT_EQ(rulesFor(menus::kWindowsMenu, kFileOnByte),
              (M{{IDM_TOOLBAR, kEnable}, {IDM_STATUSBAR, kCheck}}));
    // The toolbar and status bar flags are opposite in this state and in the one before, which
    // shows that each item follows its own flag.
    EXPECT_EQ(rulesFor(menus::kWindowsMenu, kReadOnlySelection),
              (M{{IDM_TOOLBAR, kCheck}, {IDM_STATUSBAR, kEnable}}));
    EXPECT_EQ(rulesFor(menus::kViewMenu, kFileOnByte), (M{{IDM_DATA_INSPECTOR, kEnable}}));
    EditorState inspecting = kFileOnByte;
    inspecting.inspectorVisible = true;
    EXPECT_EQ(rulesFor(menus::kViewMenu, inspecting), (M{{IDM_DATA_INSPECTOR, kCheck}}));
    // Positions without rules give nothing. The last two have 0 and 1 in their low 16 bits, so a
    // position cut down to 16 bits would be taken for a small one.
    for (unsigned position : {5u, 15u, 0x10000u, 0x10001u})
        EXPECT_TRUE(rulesFor(position, kFileOnByte).empty());
}

TEST(MenuRules, ToolbarButtons) {
    using menus::kEnable;
    using menus::kGrey;
    using M = std::map<unsigned, menus::ItemState>;
    expectStates(toolbarStates, {
                                    {IDM_UNDO, kGrey, kGrey, kGrey},
                                    {IDM_REDO, kGrey, kGrey, kGrey},
                                    {IDM_CUT, kGrey, kEnable, kGrey},
                                    {IDM_DELETE, kGrey, kEnable, kGrey},
                                    {IDM_PASTE, kGrey, kEnable, kGrey},
                                    {IDM_COPY, kGrey, kEnable, kGrey},
                                    {IDM_FIND, kGrey, kEnable, kEnable},
                                    {IDM_GOTO_OFFSET, kGrey, kEnable, kEnable},
                                });
    // Paste needs a writable document without a selection and a full clipboard.
    EditorState s = kFileOnByte;
    // Each variation starts again from kFileOnByte, where Paste is enabled, and changes one field,
    // so that field alone explains the result.
    s.clipboardEmpty = true;
    EXPECT_EQ(toolbarStates(s)[IDM_PASTE], kGrey);
    s = kFileOnByte;
    s.readOnly = true;
    // On a byte of a read-only document the buttons that only read stay available, and those that
    // change the document go grey.
    EXPECT_EQ(toolbarStates(s), (M{{IDM_UNDO, kGrey},
                                   {IDM_REDO, kGrey},
                                   {IDM_CUT, kGrey},
                                   {IDM_DELETE, kGrey},
                                   {IDM_PASTE, kGrey},
                                   {IDM_COPY, kEnable},
                                   {IDM_FIND, kEnable},
                                   {IDM_GOTO_OFFSET, kEnable}}));
    s = kFileOnByte;
    s.selection = true;
    EXPECT_EQ(toolbarStates(s)[IDM_PASTE], kGrey);
    // Cut stays enabled because the caret is still on a byte. With a selection and the caret on
    // the end slot it would be grey.
    EXPECT_EQ(toolbarStates(s)[IDM_CUT], kEnable);
}

// Every combination of what the rules look at.
std::vector<EditorState> everyState() {
    // Counts through ten bits, one for each field, which gives 1024 states. The value 10, for
    // example, has bits 2 and 8 set and yields onByte together with readOnly. Combinations that
    // contradict each other, such as an empty document with the caret on a byte, are included, so
    // the rules have to agree there too.
    std::vector<EditorState> states;
    for (unsigned bits = 0; bits < (1u << 10); ++bits) {
        EditorState s;
        s.empty = bits & 1;
        s.onByte = bits & 2;
        s.selection = bits & 4;
        s.readOnly = bits & 8;
        s.untitled = bits & 16;
        s.clipboardEmpty = bits & 32;
        s.canUndo = bits & 64;
        s.canRedo = bits & 128;
        // The two numeric fields are tried with zero and one other value, which covers rules that
        // only ask whether there are bookmarks or whether the caret is at the start.
        s.bookmarkCount = (bits & 256) ? 2 : 0;
        s.caretOffset = (bits & 512) ? 3 : 0;
        states.push_back(s);
    }
    return states;
}

// Goes from the menu item to its command and asks that command's guard, which is what decides when
// the key is pressed. The item must have a command, since the looked-up entry is used unchecked.
bool commandRuns(unsigned item, const EditorState& s) {
    return cmd::guardHolds(cmd::find(cmd::commandForMenuItem(item))->guard, s);
}

// The Edit menu decides the toolbar and the context menu; an item follows
// the guard of its command unless it is one of the few with a rule of their
// own, and those differ from the key exactly where the menu says.
TEST(MenuRules, AvailabilityIsDecidedOnce) {
    using menus::kEnable;
    // The items whose menu state may differ from the guard of their command. The list has to match
    // exactly at the end: a new difference fails, and so does an entry that no longer differs in
    // any state.
    const std::set<unsigned> ownRule = {IDM_CUT,     IDM_DELETE,      IDM_COPY,         IDM_FIND_NEXT,
                                        IDM_FIND_PREVIOUS, IDM_EXECUTE, IDM_DELETE_FILE, IDM_BOOKMARK_ADD,
                                        IDM_RELOAD};
    std::set<unsigned> differing, seen;
    unsigned toolbarButtons = 0;
    for (const EditorState& s : everyState()) {
        StateMap edit = rulesFor(menus::kEditMenu, s);
        StateMap bar = toolbarStates(s);
        toolbarButtons = unsigned(bar.size());
        // The lookup with at throws for a button that has no item in the Edit menu, so the toolbar
        // cannot hold a button of its own.
        for (const auto& button : bar) EXPECT_EQ(button.second, edit.at(button.first)) << button.first;
        menus::ItemRule context[menus::kContextItemCount];
        // The count is asserted before the array is read, because every element must have been
        // filled.
        ASSERT_EQ(menus::contextMenuRules(s, context), menus::kContextItemCount);
        for (const menus::ItemRule& rule : context) EXPECT_EQ(rule.state, edit.at(rule.item)) << rule.item;
        for (unsigned position : {menus::kFileMenu, menus::kEditMenu, menus::kBookmarksMenu})
            for (const auto& item : rulesFor(position, s)) {
                if (item.first == IDM_READONLY) continue;  // a check mark, not a guard
                seen.insert(item.first);
                // Collects the item as soon as the menu and the guard disagree in one state. The
                // comparing items never get here, because comparing stays off in all these states
                // and both sides refuse.
                if ((item.second == kEnable) != commandRuns(item.first, s)) differing.insert(item.first);
            }
        // Where the own rules part from the keys.
        const bool cutByKey = !s.readOnly && (s.onByte || s.selection);
        // The key cuts a selection even with the caret on the end slot, while the menu also wants
        // a byte under the caret. With selection set, onByte clear and a writable document the key
        // runs and the menu item is grey.
        EXPECT_TRUE(commandRuns(IDM_CUT, s) == cutByKey && commandRuns(IDM_DELETE, s) == cutByKey);
        EXPECT_EQ(edit[IDM_CUT] == kEnable, cutByKey && s.onByte);
        EXPECT_EQ(edit[IDM_DELETE], edit[IDM_CUT]);
        // Read-only does not matter for Copy, but a selection alone is not enough for the menu.
        EXPECT_EQ(edit[IDM_COPY] == kEnable, s.onByte);
        EXPECT_EQ(edit[IDM_FIND_NEXT] == kEnable, !s.empty);
        EXPECT_EQ(edit[IDM_FIND_PREVIOUS], edit[IDM_FIND_NEXT]);
        StateMap file = rulesFor(menus::kFileMenu, s);
        // Execute and Reload ask only whether the document has a file. Deleting the file also
        // needs a document that is not read-only.
        EXPECT_EQ(file[IDM_EXECUTE] == kEnable, !s.untitled);
        EXPECT_EQ(file[IDM_RELOAD], file[IDM_EXECUTE]);
        EXPECT_EQ(file[IDM_DELETE_FILE] == kEnable, !s.untitled && !s.readOnly);
        // The guard of the command only asks for a non-empty document; the menu also refuses a
        // selection and the end slot.
        EXPECT_EQ(rulesFor(menus::kBookmarksMenu, s)[IDM_BOOKMARK_ADD] == kEnable,
                  !s.selection && !s.empty && s.onByte);
    }
    EXPECT_EQ(toolbarButtons, 8u);
    // Compared after all states have been seen, since an item may differ in just a few of them.
    EXPECT_EQ(differing, ownRule);
    // Makes sure these items were really visited. Without it an item missing from the menus would
    // count as agreeing with its guard.
    for (unsigned item : {IDM_UNDO, IDM_REDO, IDM_PASTE, IDM_FIND, IDM_GOTO_OFFSET, IDM_REPLACE})
        EXPECT_EQ(seen.count(item), 1u) << item;
}

TEST(MenuRules, BookmarkAndRecentTexts) {
    char text[64];
    // The index counts from 0 and the label from 1, and the offset is written in hex without
    // leading zeros, so 496 becomes 0x1f0.
    menus::bookmarkText(0, 496, "header", 32, text, sizeof(text));
    EXPECT_STREQ(text, "&1 0x1f0 : header");
    // An empty name leaves out the separator as well. For the tenth entry the ampersand stands
    // before the 1 of 10.
    menus::bookmarkText(9, 0xABCDEF, "", 32, text, sizeof(text));
    EXPECT_STREQ(text, "&10 0xabcdef");
    char full[32];
    std::memset(full, 'n', sizeof(full));  // a name that fills its field, unterminated
    // The name's size is passed along and limits the read, so exactly 32 characters are taken from
    // a field without a terminator.
    menus::bookmarkText(2, 0, full, sizeof(full), text, sizeof(text));
    EXPECT_EQ(std::string(text), "&3 0x0 : " + std::string(32, 'n'));
    // With a size of 10 the highest position is 9, the slot behind the last of nine bytes. A
    // bookmark there is still usable, and one at 10 is grey.
    EXPECT_FALSE(menus::bookmarkGrey(9, 10));  // the end slot itself
    EXPECT_TRUE(menus::bookmarkGrey(10, 10));
    // Recent files are numbered like bookmarks, so index 4 is shown as 5, followed by the path
    // unchanged.
    menus::recentFileText(4, "C:\\data\\a.bin", text, sizeof(text));
    EXPECT_STREQ(text, "&5 C:\\data\\a.bin");
}

}  // namespace
