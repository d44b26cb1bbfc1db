// Menu 102, the context menu 226 and accelerator table 111 of the built
// program agree with the command table, item by item.
#include <windows.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resources/resource.h"
#include "shell/CommandTable.h"

namespace {

// "id text", the way the tests below list menu items.
std::string item(unsigned id, const char* text) { return std::to_string(id) + " " + text; }

// Velmor.exe of the build as a data file; the test exe (which links the
// same resources) when the build folder is not known.
class ProgramResources : public ::testing::Test {
protected:
    // The path taken here decides how the module handle is treated later. A handle from
    // LoadLibraryExA carries a reference that has to be given back, while GetModuleHandleA adds
    // none, so owned is set on the first path alone.
    void SetUp() override {
        const char* build = std::getenv("VELMOR_BUILD");
        if (build) {
            // A Unix path reaches Wine through drive Z:.
            std::string exe = std::string(build[0] == '/' ? "Z:" : "") + build + "\\Velmor.exe";
            // LOAD_LIBRARY_AS_DATAFILE maps the program for resource lookups without running its
            // entry point or resolving its imports. If the load fails, the fatal failure here
            // makes gtest skip the test body, and TearDown still runs but finds owned false.
            module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
            ASSERT_NE(module, nullptr) << exe;
            owned = true;
        } else {
            module = GetModuleHandleA(nullptr);
        }
    }
    // Menus and accelerator entries read in a test depend on this module, so it is released after
    // the test body and not earlier.
    void TearDown() override {
        if (owned) FreeLibrary(module);
    }
    HMODULE module = nullptr;
    bool owned = false;
};

// One entry of an accelerator table as it is stored in the resource: four WORDs, 8 bytes. It is
// not the ACCEL structure of the API, which is smaller, and the trailing pad must stay because the
// entry count is worked out from the size of this type.
struct RawAccel {
    WORD flags;
    WORD key;
    WORD id;
    WORD pad;
};

// Reads the stored table directly, which keeps the entries in resource order with their raw flags.
// A missing table gives an empty vector, which the caller turns into a test failure.
std::vector<RawAccel> accelerators(HMODULE module) {
    std::vector<RawAccel> out;
    // Type 9 is RT_ACCELERATOR, passed in its ANSI form to match FindResourceA.
    HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(IDR_ACCELERATORS), MAKEINTRESOURCEA(9));
    if (!res) return out;
    const auto* entries = static_cast<const RawAccel*>(LockResource(LoadResource(module, res)));
    // The division drops a remainder, so three entries in 24 bytes give n = 3. This is an upper
    // bound; the flag tested in the loop ends the table earlier when the resource carries more
    // bytes than entries.
    DWORD n = SizeofResource(module, res) / sizeof(RawAccel);
    for (DWORD i = 0; i < n; ++i) {
        out.push_back(entries[i]);
        // The entry is stored before the test, so the last one is part of the result and keeps its
        // 0x80 bit. Comparisons of flags have to mask it out.
        if (entries[i].flags & 0x80) break;  // last entry
    }
    return out;
}

// What the tests need of a menu item. For a popup the submenu handle is set, and the handle
// belongs to the menu it was read from, so it is valid just as long as that menu.
struct Item {
    UINT id = 0;
    std::string text;
    bool separator = false;
    HMENU submenu = nullptr;  // a popup item's menu
};

// Item i of menu, by position; false when it cannot be read.
bool itemAt(HMENU menu, int i, Item& item) {
    // Zeroed so that an item without a string, such as a separator, yields empty text. Texts
    // beyond 255 characters would be cut.
    char text[256] = {};
    MENUITEMINFOA info = {};
    info.cbSize = sizeof(info);
    // MIIM_STRING goes together with MIIM_FTYPE; the older MIIM_TYPE would claim dwTypeData for
    // both the type and the text and cannot be combined with them.
    info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = sizeof(text);
    if (!GetMenuItemInfoA(menu, UINT(i), TRUE, &info)) return false;
    item.id = info.wID;
    item.text = text;
    item.separator = (info.fType & MFT_SEPARATOR) != 0;
    item.submenu = info.hSubMenu;
    return true;
}

// Walks depth first: a popup is stored and then its own items, before the next item of the parent.
// The function returns void because ASSERT_TRUE needs that. A failed assertion leaves just the
// current level, so callers wrap the call chain in ASSERT_NO_FATAL_FAILURE to stop the test.
void collect(HMENU menu, std::vector<Item>& out) {
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        Item item;
        ASSERT_TRUE(itemAt(menu, i, item));
        out.push_back(item);
        if (item.submenu) collect(item.submenu, out);
    }
}

// The items of menu resource id that send a command (no separators, no
// popups), those of its submenus included, in menu order.
void commandItems(HMODULE module, UINT id, std::vector<Item>& out) {
    HMENU menu = LoadMenuA(module, MAKEINTRESOURCEA(id));
    ASSERT_NE(menu, nullptr);
    std::vector<Item> all;
    collect(menu, all);
    // This destroys the submenus too. The handles kept in the collected items are dead from here
    // on, and the loop below merely compares them with null.
    DestroyMenu(menu);
    for (const Item& item : all)
        if (!item.separator && !item.submenu) out.push_back(item);
}

// Ids that may stand in the main menu although no command belongs to them. Bookmark and recent
// file ids are whole ranges with both ends included. A new menu item without a command fails the
// menu test until it is listed here.
bool menuOnly(UINT id) {
    return id == IDM_EXIT || id == IDM_ABOUT || (id >= IDM_BOOKMARK_FIRST && id <= IDM_BOOKMARK_LAST) ||
           (id >= IDM_RECENT_FIRST && id <= IDM_RECENT_LAST) ||
           id == IDM_TOOLBAR || id == IDM_STATUSBAR;
}

// Translates the resource's modifier flags into the bits of the command table, so Ctrl+Shift,
// stored as FCONTROL | FSHIFT, becomes kCtrl | kShift. Flags other than the three modifiers are
// dropped.
unsigned modsOf(WORD flags) {
    return ((flags & FSHIFT) ? cmd::kShift : 0) | ((flags & FCONTROL) ? cmd::kCtrl : 0) |
           ((flags & FALT) ? cmd::kAlt : 0);
}

// Checks both directions: an accelerator needs a matching table entry, and a table entry with a
// key needs an accelerator. Either check alone would miss an entry that exists on one side.
TEST_F(ProgramResources, EveryAcceleratorIsItsTableEntry) {
    std::vector<RawAccel> table = accelerators(module);
    ASSERT_FALSE(table.empty());
    std::set<unsigned> seen;
    for (const RawAccel& a : table) {
        SCOPED_TRACE("accelerator for " + std::to_string(a.id));
        const cmd::CommandEntry* entry = cmd::find(a.id);
        ASSERT_NE(entry, nullptr);
        // With the end mark and the modifiers masked out, exactly these two flags have to remain.
        // An entry given as a character code instead of a virtual key would lack FVIRTKEY and
        // fail.
        EXPECT_EQ(a.flags & ~(0x80 | FSHIFT | FCONTROL | FALT), FVIRTKEY | FNOINVERT);
        EXPECT_EQ(a.key, entry->vk);
        EXPECT_EQ(modsOf(a.flags), entry->mods);
        // insert reports false for an id that is already in the set, which is how a second
        // accelerator for one command shows up.
        EXPECT_TRUE(seen.insert(a.id).second) << "two accelerators";
    }
    unsigned count = 0;
    const cmd::CommandEntry* entries = cmd::table(&count);
    // Entries whose vk is 0 have no key and are passed over.
    for (unsigned i = 0; i < count; ++i)
        if (entries[i].vk) {
            EXPECT_EQ(seen.count(entries[i].id), 1u) << "no accelerator for " << entries[i].id;
        }
}

// Compares the key text after the tab of an item with the text built from the command table, and
// counts ids along the way for the checks at the end.
TEST_F(ProgramResources, MainMenuItemsShowTheirCommandsKeys) {
    std::vector<Item> items;
    ASSERT_NO_FATAL_FAILURE(commandItems(module, IDR_MAINMENU, items));

    std::map<UINT, int> occurrences;
    for (const Item& item : items) {
        SCOPED_TRACE(item.text);
        ++occurrences[item.id];
        unsigned command = cmd::commandForMenuItem(item.id);
        size_t tab = item.text.find('\t');
        // No command belongs to this id. It has to be one of the known exceptions, and apart from
        // Exit it must not promise a key in its text.
        if (!command) {
            EXPECT_TRUE(menuOnly(item.id)) << "item " << item.id << " sends nothing";
            if (item.id == IDM_EXIT) {
                // If the tab were missing, npos + 1 wraps to 0, so the whole text is compared and
                // the check fails as it should.
                EXPECT_EQ(item.text.substr(tab + 1), "Alt+F4");
            } else {
                EXPECT_EQ(tab, std::string::npos);
            }
            continue;
        }
        const cmd::CommandEntry* entry = cmd::find(command);
        ASSERT_NE(entry, nullptr);
        if (entry->vk == 0) {  // a command without a key (Close Compare)
            EXPECT_EQ(tab, std::string::npos);
            continue;
        }
        // Fatal on purpose: without a tab the substr below would compare the whole item text and
        // give a misleading message.
        ASSERT_NE(tab, std::string::npos) << "no key text";
        char key[40];
        EXPECT_EQ(item.text.substr(tab + 1), cmd::keyText(*entry, key, sizeof(key)));
    }
    // Every table entry with a menu item is in the menu once.
    unsigned count = 0;
    const cmd::CommandEntry* entries = cmd::table(&count);
    // Looking up an id that did not occur inserts a count of 0, so a missing item fails in the
    // same way as one that occurs twice.
    for (unsigned i = 0; i < count; ++i)
        if (entries[i].menuItem) {
            EXPECT_EQ(occurrences[entries[i].menuItem], 1) << "menu item " << entries[i].menuItem;
        }
    // These ids have no table entry, so the loop above does not reach them. For the two ranges the
    // first and last id stand for the rest.
    for (UINT id : {IDM_EXIT, IDM_ABOUT, IDM_BOOKMARK_1, IDM_BOOKMARK_10, IDM_RECENT_1, IDM_RECENT_10, IDM_TOOLBAR,
                    IDM_STATUSBAR}) EXPECT_EQ(occurrences[id], 1) << id;
}

TEST_F(ProgramResources, MainMenuTextsAndOrder) {
    // Top-level drop-downs in order, each as "id text" lines; "-" a separator,
    // "> name" a submenu.
    const std::vector<std::vector<std::string>> expected = {
        {item(IDM_NEW, "&New\tCtrl+N"), item(IDM_OPEN, "&Open\tCtrl+O"), item(IDM_OPEN_PARTIALLY, "&Open Partially\tCtrl+Shift+P"), item(IDM_CLOSE, "&Close\tCtrl+I"), "-",
         item(IDM_SAVE, "&Save\tCtrl+S"), item(IDM_SAVE_AS, "S&ave as\tCtrl+Shift+S"), "-", item(IDM_SAVE_SELECTION, "Sa&ve Selection as\tCtrl+J"),
         item(IDM_EXPORT_HEXDUMP, "Export as &Hexdump\tCtrl+Shift+H"), "-",
         item(IDM_INSERT_FILE, "&Insert\tCtrl+Shift+I"), item(IDM_DELETE_FILE, "&Delete\tCtrl+Shift+L"),
         item(IDM_EXECUTE, "&Execute\tF9"), "-", "> &Recent Files", item(IDM_RELOAD, "Re&load\tF5"), "-",
         item(IDM_COMPARE, "Compare &With...\tCtrl+Shift+Y"), item(IDM_NEXT_DIFFERENCE, "Next Di&fference\tF7"),
         item(IDM_PREVIOUS_DIFFERENCE, "Previous Differe&nce\tShift+F7"), item(IDM_CLOSE_COMPARE, "Close Co&mpare"), "-",
         item(IDM_PROPERTIES, "&Properties\tAlt+Enter"), item(IDM_EXIT, "E&xit\tAlt+F4")},
        {item(IDM_UNDO, "&Undo\tCtrl+Z"), item(IDM_REDO, "&Redo\tCtrl+Y"), "-",
         item(IDM_CUT, "&Cut\tCtrl+X"), item(IDM_COPY, "C&opy\tCtrl+C"), item(IDM_COPY_AS, "Cop&y As\tCtrl+Shift+X"), item(IDM_PASTE, "&Paste\tCtrl+V"), item(IDM_DELETE, "&Delete\tDel"), item(IDM_MOVE_COPY, "&Move/Copy\tCtrl+M"),
         "-", item(IDM_FIND, "&Find\tCtrl+F"), item(IDM_REPLACE, "Repl&ace\tCtrl+H"), item(IDM_FIND_NEXT, "Find &Next\tF3"), item(IDM_FIND_PREVIOUS, "Find &Previous\tF4"),
         item(IDM_FIND_ALL, "Find A&ll\tCtrl+Shift+F"), "-",
         item(IDM_SELECT_ALL, "&Select All\tCtrl+A"), item(IDM_SELECT_BLOCK, "Select &Block\tCtrl+E"), item(IDM_GOTO_OFFSET, "&Goto Offset\tCtrl+G"),
         item(IDM_APPEND, "&Append Bytes\tCtrl+Q"), "-", item(IDM_MODIFY_BITS, "&Modify Bits\tCtrl+B"), item(IDM_DECIMAL_VALUE, "&Enter decimal Value\tCtrl+D"),
         item(IDM_FLOAT_VALUE, "Get &floating point Value\tCtrl+P"), "-", item(IDM_READONLY, "&Readonly Mode\tAlt+R")},
        {item(IDM_BOOKMARK_ADD, "&Add\tCtrl+K"), item(IDM_BOOKMARK_REMOVE, "&Remove\tAlt+K"), item(IDM_BOOKMARK_REMOVE_ALL, "Remo&ve All\tCtrl+Shift+K"), "-", item(IDM_BOOKMARK_1, "Bookmark1"),
         item(IDM_BOOKMARK_2, "Bookmark2"), item(IDM_BOOKMARK_3, "Bookmark3"), item(IDM_BOOKMARK_4, "Bookmark4"), item(IDM_BOOKMARK_5, "Bookmark5"), item(IDM_BOOKMARK_6, "Bookmark6"), item(IDM_BOOKMARK_7, "Bookmark7"),
         item(IDM_BOOKMARK_8, "Bookmark8"), item(IDM_BOOKMARK_9, "Bookmark9"), item(IDM_BOOKMARK_10, "Bookmark10")},
        {item(IDM_GOTO_TOP, "Goto &Top\tCtrl+Home"), item(IDM_GOTO_BOTTOM, "Goto &Bottom\tCtrl+End"), "-", item(IDM_SCROLL_UP, "Scroll &Up\tCtrl+Up"),
         item(IDM_SCROLL_DOWN, "Scroll &Down\tCtrl+Down"), item(IDM_SCROLL_PAGE_UP, "Scroll Page u&p\tCtrl+Page Up"), item(IDM_SCROLL_PAGE_DOWN, "Scroll Page d&own\tCtrl+Page Down"),
         "-", item(IDM_HEX_CHAR, "&Hex/Character editing\tTAB"), item(IDM_OVR_INS, "O&verwrite/Insert mode\tIns"), "-", "> &Windows",
         item(IDM_DATA_INSPECTOR, "Data &Inspector\tCtrl+Shift+E")},
        {item(IDM_COLORS, "C&olors\tCtrl+Shift+O"), item(IDM_DATA_MODE, "&Data Mode\tCtrl+Shift+D"), item(IDM_BINARY_MODE, "&Binary Mode\tCtrl+Shift+B"),
         item(IDM_CHARACTER_SET, "&Character Set\tCtrl+Shift+C"), "-", item(IDM_SHORTCUTS, "&Shortcuts\tCtrl+Shift+T"), item(IDM_CONTEXT_MENU, "Context &Menu\tCtrl+Shift+M"),
         "-", item(IDM_VIEW_SETTINGS, "&View Settings\tCtrl+Shift+V"), item(IDM_MAKE_BACKUPS, "Ma&ke Backups\tAlt+M")},
        {item(IDM_CHECKSUMS, "&Checksums\tCtrl+Shift+U")},
        {item(IDM_HELP, "&Help Topcis\tF1"), "-", item(IDM_ABOUT, "&About")},
    };
    // Runs parallel to expected: index m names the drop-down whose lines are expected[m].
    const char* titles[] = {"&File", "&Edit", "&Bookmarks", "&View", "&Options", "&Tools", "&?"};
    HMENU menu = LoadMenuA(module, MAKEINTRESOURCEA(IDR_MAINMENU));
    ASSERT_NE(menu, nullptr);
    // Fatal because the loop below indexes both lists with 0 to 6 and takes a submenu at each
    // position.
    ASSERT_EQ(GetMenuItemCount(menu), 7);
    for (int m = 0; m < 7; ++m) {
        char title[64] = {};
        GetMenuStringA(menu, UINT(m), title, sizeof(title), MF_BYPOSITION);
        EXPECT_STREQ(title, titles[m]);
        HMENU sub = GetSubMenu(menu, m);
        std::vector<std::string> got;
        for (int i = 0; i < GetMenuItemCount(sub); ++i) {
            Item item;
            EXPECT_TRUE(itemAt(sub, i, item)) << titles[m] << " item " << i;
            // Popups are listed by text without an id, since an item that opens a submenu sends no
            // command.
            if (item.separator) got.push_back("-");
            else if (item.submenu) got.push_back("> " + item.text);
            else got.push_back(std::to_string(item.id) + " " + item.text);
        }
        EXPECT_EQ(got, expected[size_t(m)]) << titles[m];
    }
    // The two submenus: Recent Files placeholders and the Windows toggles.
    HMENU recent = GetSubMenu(GetSubMenu(menu, 0), 15);
    // Position 15 counts separators as items, from New at 0 to the separator before Recent Files
    // at 14. Inserting an item above it shifts the number, and GetSubMenu then returns null.
    ASSERT_NE(recent, nullptr);
    ASSERT_EQ(GetMenuItemCount(recent), 10);
    // The ids have to rise one by one from IDM_RECENT_FIRST: item i carries the text "File i + 1",
    // so the last one, at i = 9, reads "File 10".
    for (UINT i = 0; i < 10; ++i) {
        char text[32] = {};
        GetMenuStringA(recent, i, text, sizeof(text), MF_BYPOSITION);
        EXPECT_EQ(GetMenuItemID(recent, int(i)), IDM_RECENT_FIRST + i);
        EXPECT_EQ(std::string(text), "File " + std::to_string(i + 1));
    }
    HMENU windows = GetSubMenu(GetSubMenu(menu, 3), 11);
    // Position 11 in the View menu, again counting the three separators above it.
    ASSERT_NE(windows, nullptr);
    char text[32] = {};
    GetMenuStringA(windows, 0, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, "&Toolbar");
    GetMenuStringA(windows, 1, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, "&Statusbar");
    // Both ids are pinned as plain numbers, so renumbering them fails here even where comparisons
    // by symbolic name still hold.
    EXPECT_EQ(GetMenuItemID(windows, 0), 245u);
    EXPECT_EQ(GetMenuItemID(windows, 1), 246u);
    DestroyMenu(menu);
}

// Stricter than the main menu test: here an item without a command, or one without a key text,
// ends the test at once.
TEST_F(ProgramResources, ContextMenuItemsShowTheirCommandsKeys) {
    std::vector<Item> items;
    ASSERT_NO_FATAL_FAILURE(commandItems(module, IDR_CONTEXTMENU, items));
    unsigned commands = 0;
    for (const Item& item : items) {
        unsigned command = cmd::commandForMenuItem(item.id);
        ASSERT_NE(command, 0u) << item.text;
        char key[40];
        size_t tab = item.text.find('\t');
        ASSERT_NE(tab, std::string::npos);
        EXPECT_EQ(item.text.substr(tab + 1), cmd::keyText(*cmd::find(command), key, sizeof(key)));
        ++commands;
    }
    // The loop would also pass on an empty menu or one with an item gone; the fixed count rules
    // that out.
    EXPECT_EQ(commands, 6u);
}

}  // namespace
