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

// Velmor.exe of the build as a data file; the test exe (which links the
// same resources) when the build folder is not known.
class ProgramResources : public ::testing::Test {
protected:
    void SetUp() override {
        const char* build = std::getenv("VELMOR_BUILD");
        if (build) {
            // A Unix path reaches Wine through drive Z:.
            std::string exe = std::string(build[0] == '/' ? "Z:" : "") + build + "\\Velmor.exe";
            module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
            ASSERT_NE(module, nullptr) << exe;
            owned = true;
        } else {
            module = GetModuleHandleA(nullptr);
        }
    }
    void TearDown() override {
        if (owned) FreeLibrary(module);
    }
    HMODULE module = nullptr;
    bool owned = false;
};

struct RawAccel {
    WORD flags;
    WORD key;
    WORD id;
    WORD pad;
};

std::vector<RawAccel> accelerators(HMODULE module) {
    std::vector<RawAccel> out;
    HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(IDR_ACCELERATORS), MAKEINTRESOURCEA(9));
    if (!res) return out;
    const auto* entries = static_cast<const RawAccel*>(LockResource(LoadResource(module, res)));
    DWORD n = SizeofResource(module, res) / sizeof(RawAccel);
    for (DWORD i = 0; i < n; ++i) {
        out.push_back(entries[i]);
        if (entries[i].flags & 0x80) break;  // last entry
    }
    return out;
}

struct Item {
    UINT id = 0;
    std::string text;
    bool separator = false;
    HMENU submenu = nullptr;  // a popup item's menu
};

// Item i of menu, by position; false when it cannot be read.
bool itemAt(HMENU menu, int i, Item& item) {
    char text[256] = {};
    MENUITEMINFOA info = {};
    info.cbSize = sizeof(info);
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
    DestroyMenu(menu);
    for (const Item& item : all)
        if (!item.separator && !item.submenu) out.push_back(item);
}

bool menuOnly(UINT id) {
    return id == IDM_EXIT || id == IDM_ABOUT || (id >= 173 && id <= 182) || (id >= 216 && id <= 225) ||
           id == IDM_TOOLBAR || id == IDM_STATUSBAR;
}

unsigned modsOf(WORD flags) {
    return ((flags & FSHIFT) ? cmd::kShift : 0) | ((flags & FCONTROL) ? cmd::kCtrl : 0) |
           ((flags & FALT) ? cmd::kAlt : 0);
}

TEST_F(ProgramResources, EveryAcceleratorIsItsTableEntry) {
    std::vector<RawAccel> table = accelerators(module);
    ASSERT_FALSE(table.empty());
    std::set<unsigned> seen;
    for (const RawAccel& a : table) {
        SCOPED_TRACE("accelerator for " + std::to_string(a.id));
        const cmd::CommandEntry* entry = cmd::find(a.id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(a.flags & ~(0x80 | FSHIFT | FCONTROL | FALT), FVIRTKEY | FNOINVERT);
        EXPECT_EQ(a.key, entry->vk);
        EXPECT_EQ(modsOf(a.flags), entry->mods);
        EXPECT_TRUE(seen.insert(a.id).second) << "two accelerators";
    }
    unsigned count = 0;
    const cmd::CommandEntry* entries = cmd::table(&count);
    for (unsigned i = 0; i < count; ++i)
        if (entries[i].vk) {
            EXPECT_EQ(seen.count(entries[i].id), 1u) << "no accelerator for " << entries[i].id;
        }
}

TEST_F(ProgramResources, MainMenuItemsShowTheirCommandsKeys) {
    std::vector<Item> items;
    ASSERT_NO_FATAL_FAILURE(commandItems(module, IDR_MAINMENU, items));

    std::map<UINT, int> occurrences;
    for (const Item& item : items) {
        SCOPED_TRACE(item.text);
        ++occurrences[item.id];
        unsigned command = cmd::commandForMenuItem(item.id);
        size_t tab = item.text.find('\t');
        if (!command) {
            EXPECT_TRUE(menuOnly(item.id)) << "item " << item.id << " sends nothing";
            if (item.id == IDM_EXIT) {
                EXPECT_EQ(item.text.substr(tab + 1), "Alt+F4");
            } else {
                EXPECT_EQ(tab, std::string::npos);
            }
            continue;
        }
        const cmd::CommandEntry* entry = cmd::find(command);
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(tab, std::string::npos) << "no key text";
        char key[40];
        EXPECT_EQ(item.text.substr(tab + 1), cmd::keyText(*entry, key, sizeof(key)));
    }
    // Every table entry with a menu item is in the menu once.
    unsigned count = 0;
    const cmd::CommandEntry* entries = cmd::table(&count);
    for (unsigned i = 0; i < count; ++i)
        if (entries[i].menuItem) {
            EXPECT_EQ(occurrences[entries[i].menuItem], 1) << "menu item " << entries[i].menuItem;
        }
    for (UINT id : {104u, 105u, 173u, 182u, 216u, 225u, 245u, 246u}) EXPECT_EQ(occurrences[id], 1) << id;
}

TEST_F(ProgramResources, MainMenuTextsAndOrder) {
    // Top-level drop-downs in order, each as "id text" lines; "-" a separator,
    // "> name" a submenu.
    const std::vector<std::vector<std::string>> expected = {
        {"155 &New\tCtrl+N", "103 &Open\tCtrl+O", "234 &Open Partially\tCtrl+Shift+P", "106 &Close\tCtrl+I", "-",
         "160 &Save\tCtrl+S", "161 S&ave as\tCtrl+Shift+S", "-", "194 Sa&ve Selection as\tCtrl+J",
         "196 Export as &Hexdump\tCtrl+Shift+H", "-", "195 &Insert\tCtrl+Shift+I", "156 &Delete\tCtrl+Shift+L",
         "165 &Execute\tF9", "-", "> &Recent Files", "162 &Properties\tAlt+Enter", "104 E&xit\tAlt+F4"},
        {"203 &Cut\tCtrl+X", "206 C&opy\tCtrl+C", "208 &Paste\tCtrl+V", "204 &Delete\tDel", "240 &Move/Copy\tCtrl+M",
         "-", "198 &Find\tCtrl+F", "213 Repl&ace\tCtrl+H", "200 Find &Next\tF3", "201 Find &Previous\tF4", "-",
         "191 &Select All\tCtrl+A", "192 Select &Block\tCtrl+E", "150 &Goto Offset\tCtrl+G",
         "167 &Append Bytes\tCtrl+Q", "-", "153 &Modify Bits\tCtrl+B", "157 &Enter decimal Value\tCtrl+D",
         "151 Get &floating point Value\tCtrl+P", "-", "163 &Readonly Mode\tAlt+R"},
        {"169 &Add\tCtrl+K", "170 &Remove\tAlt+K", "171 Remo&ve All\tCtrl+Shift+K", "-", "173 Bookmark1",
         "174 Bookmark2", "175 Bookmark3", "176 Bookmark4", "177 Bookmark5", "178 Bookmark6", "179 Bookmark7",
         "180 Bookmark8", "181 Bookmark9", "182 Bookmark10"},
        {"107 Goto &Top\tCtrl+Home", "108 Goto &Bottom\tCtrl+End", "-", "110 Scroll &Up\tCtrl+Up",
         "109 Scroll &Down\tCtrl+Down", "123 Scroll Page u&p\tCtrl+Page Up", "124 Scroll Page d&own\tCtrl+Page Down",
         "-", "148 &Hex/Character editing\tTAB", "159 O&verwrite/Insert mode\tIns", "-", "> &Windows"},
        {"146 C&olors\tCtrl+Shift+O", "137 &Data Mode\tCtrl+Shift+D", "138 &Binary Mode\tCtrl+Shift+B",
         "135 &Character Set\tCtrl+Shift+C", "-", "143 &Shortcuts\tCtrl+Shift+T", "141 Context &Menu\tCtrl+Shift+M",
         "-", "238 &View Settings\tCtrl+Shift+V", "211 Ma&ke Backups\tAlt+M"},
        {"214 &Help Topcis\tF1", "-", "105 &About"},
    };
    const char* titles[] = {"&File", "&Edit", "&Bookmarks", "&View", "&Options", "&?"};
    HMENU menu = LoadMenuA(module, MAKEINTRESOURCEA(IDR_MAINMENU));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 6);
    for (int m = 0; m < 6; ++m) {
        char title[64] = {};
        GetMenuStringA(menu, UINT(m), title, sizeof(title), MF_BYPOSITION);
        EXPECT_STREQ(title, titles[m]);
        HMENU sub = GetSubMenu(menu, m);
        std::vector<std::string> got;
        for (int i = 0; i < GetMenuItemCount(sub); ++i) {
            Item item;
            EXPECT_TRUE(itemAt(sub, i, item)) << titles[m] << " item " << i;
            if (item.separator) got.push_back("-");
            else if (item.submenu) got.push_back("> " + item.text);
            else got.push_back(std::to_string(item.id) + " " + item.text);
        }
        EXPECT_EQ(got, expected[size_t(m)]) << titles[m];
    }
    // The two submenus: Recent Files placeholders and the Windows toggles.
    HMENU recent = GetSubMenu(GetSubMenu(menu, 0), 15);
    ASSERT_NE(recent, nullptr);
    ASSERT_EQ(GetMenuItemCount(recent), 10);
    for (UINT i = 0; i < 10; ++i) {
        char text[32] = {};
        GetMenuStringA(recent, i, text, sizeof(text), MF_BYPOSITION);
        EXPECT_EQ(GetMenuItemID(recent, int(i)), 216 + i);
        EXPECT_EQ(std::string(text), "File " + std::to_string(i + 1));
    }
    HMENU windows = GetSubMenu(GetSubMenu(menu, 3), 11);
    ASSERT_NE(windows, nullptr);
    char text[32] = {};
    GetMenuStringA(windows, 0, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, "&Toolbar");
    GetMenuStringA(windows, 1, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, "&Statusbar");
    EXPECT_EQ(GetMenuItemID(windows, 0), 245u);
    EXPECT_EQ(GetMenuItemID(windows, 1), 246u);
    DestroyMenu(menu);
}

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
    EXPECT_EQ(commands, 6u);
}

}  // namespace
