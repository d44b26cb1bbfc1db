// The key list of the help (help/keys.html) against the command table: every
// key of the table is listed there, and every key listed there is one of the
// table's (or one the system gives the frame).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "shell/CommandTable.h"

namespace {

std::string readHelpPage(const char* name) {
    std::ifstream in(std::string(VELMOR_SOURCE_DIR) + "/help/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits text at ", " and " or ".
void addKeys(std::string text, std::set<std::string>& keys) {
    for (;;) {
        size_t comma = text.find(", "), orWord = text.find(" or ");
        size_t cut = comma < orWord ? comma : orWord;
        keys.insert(text.substr(0, cut));
        if (cut == std::string::npos) return;
        text.erase(0, cut + (cut == comma ? 2 : 4));
    }
}

// The text between each open and the next close on the page.
void addBetween(const std::string& page, const std::string& open, const std::string& close,
                std::set<std::string>& keys) {
    for (size_t at = page.find(open); at != std::string::npos; at = page.find(open, at + 1)) {
        size_t from = at + open.size(), to = page.find(close, from);
        if (to == std::string::npos) return;
        std::string text = page.substr(from, to - from);
        if (text.find('<') == std::string::npos) addKeys(text, keys);
    }
}

// The keys a page names: the first cell of each table row and the bold words.
std::set<std::string> keysOnPage(const std::string& page) {
    std::set<std::string> keys;
    addBetween(page, "<tr><td>", "</td>", keys);
    addBetween(page, "<b>", "</b>", keys);
    return keys;
}

// A key name as the command table writes it: modifiers, then one key.
bool looksLikeKey(std::string text) {
    for (const char* mod : {"Ctrl+", "Shift+", "Alt+"})
        if (text.compare(0, std::strlen(mod), mod) == 0) return looksLikeKey(text.substr(std::strlen(mod)));
    if (text.size() == 1) return text[0] >= 'A' && text[0] <= 'Z';
    if (text.size() >= 2 && text[0] == 'F' && text.find_first_not_of("0123456789", 1) == std::string::npos)
        return true;
    for (const char* name : {"Left", "Right", "Up", "Down", "Home", "End", "Page Up", "Page Down", "Ins", "Del",
                             "TAB", "Backspace", "Enter"})
        if (text == name) return true;
    return false;
}

TEST(HelpKeys, EveryKeyOfTheTableIsListedAndNoOtherKey) {
    const std::string page = readHelpPage("keys.html");
    ASSERT_FALSE(page.empty()) << "help/keys.html not found under " << VELMOR_SOURCE_DIR;
    const std::set<std::string> listed = keysOnPage(page);

    unsigned count = 0;
    const cmd::CommandEntry* table = cmd::table(&count);
    std::set<std::string> tableKeys;
    for (unsigned i = 0; i < count; ++i) {
        if (table[i].vk == 0 || (table[i].guard & cmd::kNever)) continue;  // no key, or a placeholder
        char text[64];
        tableKeys.insert(cmd::keyText(table[i], text, sizeof(text)));
    }
    ASSERT_GT(tableKeys.size(), 50u);
    for (const std::string& key : tableKeys) {
        EXPECT_TRUE(listed.count(key)) << key << " is not in keys.html";
    }

    // Alt+F4 closes the frame through the system menu, not the table.
    for (const std::string& key : listed) {
        if (looksLikeKey(key) && key != "Alt+F4") {
            EXPECT_TRUE(tableKeys.count(key)) << key << " is in keys.html but no command has it";
        }
    }
}

}  // namespace
