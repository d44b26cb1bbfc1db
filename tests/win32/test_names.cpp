// File names of any script and paths longer than 260 characters at every
// file boundary: the wide file calls, load and save with their backup and
// temporary files, the recent list in the registry, the file dialogs, the
// file commands, shortcuts and the Explorer entries' command.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/WideFiles.h"
#include "base/WideNames.h"
#include "document/Loading.h"
#include "harness/FileTest.h"
#include "integration/ContextEntries.h"
#include "base/ShellLink.h"
#include "integration/ShellLocations.h"
#include "settings/OptionsKey.h"
#include "shell/MenuRules.h"
#include "resources/resource.h"
#include "shell/CommandTable.h"

using namespace harness;

namespace {

constexpr int kFileNameField = 1148;  // the file dialogs' name field
constexpr int kMessageText = 0xFFFF;  // a message box's text

// Folder names of four scripts (each well below the 255 bytes a Unix name
// may have as UTF-8); together with the test folder more than 300 characters.
const char* const kParts[] = {
    "\xd0\x9a\xd0\xb8\xd1\x80\xd0\xb8\xd0\xbb\xd0\xbb\xd0\xb8\xd1\x86\xd0\xb0 ",  // Кириллица
    "\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac ",            // Ελληνικά
    "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x83\x95\xe3\x82\xa9\xe3\x83\xab\xe3\x83\x80 ",  // 日本語のフォルダ
    "\xf0\x9f\x98\x80\xf0\x9f\x93\x81 ",  // 😀📁
};

std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

size_t characters(const std::string& utf8) { return wide::text(utf8).size(); }

// Removes a folder and everything in it, at any depth and length.
void removeTree(const std::string& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(wide::fileName(folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = wide::utf8(found.cFileName);
            if (name == "." || name == "..") continue;
            const std::string path = folder + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) removeTree(path);
            else wide::deleteFile(path);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(wide::fileName(folder).c_str());
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(wide::fileName(folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = wide::utf8(found.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    CFileHandle file(wide::createFile(path, GENERIC_WRITE, 0, CREATE_ALWAYS));
    DWORD written = 0;
    return file.valid() && WriteFile(file.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

std::vector<uint8_t> readBytes(const std::string& path) {
    CFileHandle file(wide::createFile(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    std::vector<uint8_t> bytes(1 << 16);
    DWORD got = 0;
    if (!file.valid() || !ReadFile(file.get(), bytes.data(), DWORD(bytes.size()), &got, nullptr)) return {};
    bytes.resize(got);
    return bytes;
}

class Names : public FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        root = dir.path("names");
        ASSERT_TRUE(wide::createFolder(root));
        // A chain of folders whose path passes 300 characters.
        deep = root;
        for (int i = 0; characters(deep) < 300; ++i) {
            deep += "\\" + repeated(kParts[i % 4], 3) + std::to_string(i);
            ASSERT_TRUE(wide::createFolder(deep)) << GetLastError();
        }
        deep += "\\";
    }
    void TearDown() override {
        // The document lets go of its file and the watch of its folder
        // first: a watched folder cannot be removed.
        if (theEditor) theEditor->clearDocument();
        removeTree(root);
        FileTest::TearDown();
    }
    // Sets the file name field of the file dialog and confirms it.
    void answerFileDialog(const std::string& name) {
        answer.next([name](Dialog& d) {
            SetDlgItemTextW(d.hwnd, kFileNameField, wide::text(name).c_str());
            d.press(IDOK);
        });
    }

    std::string root, deep;
};

}  // namespace

TEST_F(Names, WideFileCallsReachLongPathsOfAnyScript) {
    const std::string file = deep + "\xf0\x9f\x98\x80 \xe6\x97\xa5\xe6\x9c\xac.bin";
    ASSERT_GT(characters(file), 300u);
    // The ANSI calls cannot even be given such a name.
    EXPECT_EQ(CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);

    ASSERT_TRUE(writeBytes(file, {1, 2, 3}));
    EXPECT_TRUE(wide::exists(file));
    EXPECT_FALSE(wide::isFolder(file));
    EXPECT_TRUE(wide::isFolder(deep));
    std::string full, longForm, final;
    size_t folderLength = 0;
    ASSERT_TRUE(wide::fullPath(file, &full, &folderLength));
    EXPECT_EQ(full, file);
    EXPECT_EQ(full.substr(0, folderLength), deep);
    ASSERT_TRUE(wide::longPath(file, &longForm));
    EXPECT_EQ(longForm, file);
    {
        // Wine gives no final path beyond MAX_PATH; a shorter one of any
        // script comes back whole, in its plain form.
        const std::string nearby = root + "\\\xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80.bin";
        ASSERT_TRUE(writeBytes(nearby, {4}));
        CFileHandle opened(wide::createFile(nearby, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
        ASSERT_TRUE(opened.valid());
        ASSERT_TRUE(wide::finalPath(opened.get(), &final));
        EXPECT_EQ(final.substr(0, 2), "C:") << final;  // no "\\?\"
        EXPECT_EQ(final.substr(final.size() - 13), nearby.substr(nearby.size() - 13));
    }
    const std::string moved = deep + "\xce\xb1\xce\xb2\xce\xb3.bin";
    ASSERT_TRUE(wide::moveFile(file, moved, MOVEFILE_REPLACE_EXISTING));
    ASSERT_TRUE(wide::copyFile(moved, file, true));
    EXPECT_FALSE(wide::copyFile(moved, file, true));  // it exists now
    EXPECT_EQ(readBytes(file), (std::vector<uint8_t>{1, 2, 3}));

    std::string temp;
    HANDLE made = wide::createTempFile(deep, 0, &temp);
    ASSERT_NE(made, INVALID_HANDLE_VALUE);
    CloseHandle(made);
    EXPECT_EQ(temp.substr(0, deep.size()), deep);
    const std::string tempName = temp.substr(deep.size());
    EXPECT_EQ(tempName.size(), 11u) << tempName;  // vlmXXXX.tmp
    EXPECT_EQ(tempName.substr(0, 3), "vlm");
    std::string second;
    made = wide::createTempFile(deep, 0, &second);
    ASSERT_NE(made, INVALID_HANDLE_VALUE);
    CloseHandle(made);
    EXPECT_NE(second, temp);
    EXPECT_TRUE(wide::deleteFile(temp));
    EXPECT_TRUE(wide::deleteFile(second));
    EXPECT_TRUE(wide::deleteFile(moved));
    EXPECT_EQ(namesIn(deep), std::vector<std::string>{"\xf0\x9f\x98\x80 \xe6\x97\xa5\xe6\x9c\xac.bin"});
}

TEST_F(Names, CanonicalPathsHaveEachPartAsStoredAtAnyLength) {
    // Another case of every ASCII letter, a relative form and the short
    // (8.3) form all name the same file; the canonical path is its one
    // stored spelling, also past 260 characters.
    const std::string file = deep + "Mixed Case \xce\xb1.Bin";
    ASSERT_TRUE(writeBytes(file, {7}));
    const std::string inFolder = root + "\\Short Named Folder\\Data File.Bin";
    ASSERT_TRUE(wide::createFolder(root + "\\Short Named Folder"));
    ASSERT_TRUE(writeBytes(inFolder, {8}));
    auto swapCase = [](std::string s) {
        for (char& c : s) {
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
            else if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        }
        return s;
    };
    wchar_t shortForm[MAX_PATH] = {};
    const DWORD shortLength = GetShortPathNameW(wide::text(inFolder).c_str(), shortForm, MAX_PATH);
    WCHAR current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    ASSERT_TRUE(SetCurrentDirectoryW(wide::text(root).c_str()));
    std::vector<std::pair<std::string, std::string>> cases = {
        {file, file}, {swapCase(file), file}, {swapCase(inFolder), inFolder},
        {"short named folder\\DATA FILE.bin", inFolder}, {"c" + inFolder.substr(1), inFolder},
        // A file not there yet keeps the spelling given from its first missing part.
        {swapCase(root) + "\\New File.BIN", root + "\\New File.BIN"}};
    if (shortLength && shortLength < MAX_PATH && wide::utf8(shortForm) != inFolder) {
        cases.push_back({wide::utf8(shortForm), inFolder});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        char out[kPathSize] = {};
        EXPECT_EQ(canonicalFilePath(c.first.c_str(), out, sizeof(out)), int(c.second.size() + 1));
        EXPECT_EQ(std::string(out), c.second);
    }
    SetCurrentDirectoryW(current);
}

TEST_F(Names, LoadEditSaveAndBackupAtALongPathOfAnyScript) {
    const std::string name = "\xd0\x94\xd0\xb0\xd0\xbd\xd0\xbd\xd1\x8b\xd0\xb5.bin";  // Данные.bin
    const std::string file = deep + name;
    ASSERT_TRUE(writeBytes(file, {0x10, 0x20, 0x30}));
    load(file);
    EXPECT_EQ(bytes(), (std::vector<uint8_t>{0x10, 0x20, 0x30}));
    EXPECT_EQ(std::string(theEditor->document.fileName), file);
    EXPECT_EQ(std::string(theEditor->recentFiles[0]), file);
    EXPECT_EQ(wide::windowText(frame()), "Velmor - [" + file + "]");

    theEditor->makeBackups = 1;
    focus();
    type("41");
    EXPECT_EQ(wide::windowText(frame()), "Velmor - [" + file + "]*");
    theEditor->executeCommand(cmd::kSave);
    pump();
    EXPECT_EQ(readBytes(file), (std::vector<uint8_t>{0x41, 0x20, 0x30}));
    EXPECT_EQ(readBytes(file + ".bak"), (std::vector<uint8_t>{0x10, 0x20, 0x30}));
    EXPECT_EQ(wide::windowText(frame()), "Velmor - [" + file + "]");
    // Neither the save's nor the backup's temporary file is left.
    EXPECT_EQ(namesIn(deep), (std::vector<std::string>{name, name + ".bak"}));
    EXPECT_EQ(answer.seen().size(), 0u);
}

TEST_F(Names, RecentEntriesRoundTripWideAndOldAnsiValuesAreRead) {
    const std::string name = deep + "\xe6\x97\xa5\xe6\x9c\xac.bin";
    std::snprintf(theEditor->recentFiles[0], kPathSize, "%s", name.c_str());
    theEditor->recentCount = 1;
    theEditor->saveOptions();

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(optionsLocation.root, optionsLocation.path, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    WCHAR stored[2048] = {};
    DWORD size = sizeof(stored), type = 0;
    ASSERT_EQ(RegQueryValueExW(key, L"Reopen Entry 1", nullptr, &type, reinterpret_cast<BYTE*>(stored), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_SZ));
    EXPECT_EQ(std::wstring(stored), wide::text(name));
    EXPECT_EQ(size, (wide::text(name).size() + 1) * sizeof(WCHAR));
    // An entry as older versions wrote it: ANSI bytes of the code page.
    const char ansi[] = "C:\\Caf\xe9 \xc0 la carte.bin";
    RegSetValueExA(key, "Reopen Entry 2", 0, REG_SZ, reinterpret_cast<const BYTE*>(ansi), sizeof(ansi));
    DWORD two = 2;
    RegSetValueExA(key, "Reopen Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&two), sizeof(two));
    RegCloseKey(key);
    WCHAR inCodePage[64] = {};
    ASSERT_GT(MultiByteToWideChar(CP_ACP, 0, ansi, -1, inCodePage, 64), 0);

    CHexWindow reread;
    ASSERT_EQ(reread.recentCount, 2);
    EXPECT_EQ(std::string(reread.recentFiles[0]), name);
    EXPECT_EQ(std::string(reread.recentFiles[1]), wide::utf8(inCodePage));
    EXPECT_TRUE(names::isUtf8(reread.recentFiles[1]));
}

TEST_F(Names, RecentMenuShowsTheNameAndReopensIt) {
    const std::string file = deep + "\xce\x91\xcf\x81\xcf\x87\xce\xb5\xce\xaf\xce\xbf.bin";  // Αρχείο.bin
    ASSERT_TRUE(writeBytes(file, {7, 8}));
    load(file);
    setBytes({});
    HMENU fileMenu = GetSubMenu(GetMenu(frame()), 0);
    HMENU recent = nullptr;
    for (int i = 0; i < GetMenuItemCount(fileMenu) && !recent; ++i) {
        WCHAR text[64] = {};
        GetMenuStringW(fileMenu, UINT(i), text, 64, MF_BYPOSITION);
        if (std::wstring(text) == L"&Recent Files") recent = GetSubMenu(fileMenu, i);
    }
    ASSERT_NE(recent, nullptr);
    theEditor->onInitMenuPopup(recent, menus::kRecentFilesMenu);
    WCHAR item[1024] = {};
    GetMenuStringW(recent, 0, item, 1024, MF_BYPOSITION);
    EXPECT_EQ(wide::utf8(item), "&1 " + file);
    SendMessageA(frame(), WM_COMMAND, GetMenuItemID(recent, 0), 0);
    pump();
    EXPECT_EQ(bytes(), (std::vector<uint8_t>{7, 8}));
    EXPECT_EQ(wide::windowText(frame()), "Velmor - [" + file + "]");
}

TEST_F(Names, FileDialogsAndFileCommandsTakeNamesOfAnyScript) {
    // Wine's file dialogs overrun their own buffers on a typed path longer
    // than MAX_PATH: the names here have every script, in a shorter folder.
    const std::string folder = root + "\\" + kParts[0] + kParts[1] + kParts[2] + kParts[3] + "x";
    ASSERT_TRUE(wide::createFolder(folder));
    const std::string source = folder + "\\\xf0\x9f\x98\x80.bin";
    const std::string inserted = folder + "\\\xe6\x8c\xbf\xe5\x85\xa5.bin";  // 挿入.bin
    const std::string selection = folder + "\\\xce\xb5\xcf\x80\xce\xb9\xce\xbb\xce\xbf\xce\xb3\xce\xae.bin";
    ASSERT_TRUE(writeBytes(source, {1, 2, 3, 4}));
    ASSERT_TRUE(writeBytes(inserted, {0xAA, 0xBB}));

    answerFileDialog(source);
    theEditor->executeCommand(cmd::kOpen);
    pump();
    EXPECT_EQ(bytes(), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(wide::windowText(frame()), "Velmor - [" + source + "]");

    answerFileDialog(inserted);
    theEditor->executeCommand(cmd::kInsertFile);
    pump();
    EXPECT_EQ(bytes(), (std::vector<uint8_t>{0xAA, 0xBB, 1, 2, 3, 4}));

    theEditor->selectionAnchor = 1;
    theEditor->selectionEnd = 2;
    theEditor->selectionActive = 1;
    answerFileDialog(selection);
    theEditor->executeCommand(cmd::kSaveSelection);
    pump();
    EXPECT_EQ(readBytes(selection), (std::vector<uint8_t>{0xBB, 1}));

    // The hexdump export into a file of such a name.
    const std::string dump = folder + "\\\xd0\x94\xd0\xb0\xd0\xbc\xd0\xbf \xe8\xa1\xa8.txt";  // Дамп 表.txt
    answer.next([](Dialog& d) {
        d.set(1090, "x0");
        d.set(1091, "x1");
        SendDlgItemMessageA(d.hwnd, 1095, BM_CLICK, 0, 0);  // "&File"
        d.press(IDC_OK);
    });
    answerFileDialog(dump);
    Dialog& exported = answer.next(IDOK);
    theEditor->executeCommand(cmd::kExportHexdump);
    pump();
    EXPECT_EQ(exported.text, "Hexdump saved to file!");
    const std::vector<uint8_t> text = readBytes(dump);
    EXPECT_EQ(std::string(text.begin(), text.end()).substr(0, 15), "0000000   aa bb") << text.size();

    // Save As to a new name, then Properties and Delete File on it.
    const std::string saved = folder + "\\\xd0\x9a\xd0\xbe\xd0\xbf\xd0\xb8\xd1\x8f.bin";  // Копия.bin
    answerFileDialog(saved);
    theEditor->executeCommand(cmd::kSaveAs);
    pump();
    EXPECT_EQ(readBytes(saved), (std::vector<uint8_t>{0xAA, 0xBB, 1, 2, 3, 4}));
    EXPECT_EQ(wide::windowText(frame()), "Velmor - [" + saved + "]");

    std::string properties;
    answer.next([&](Dialog& d) {
        properties = wide::windowText(GetDlgItem(d.hwnd, kMessageText));
        d.press(IDNO);
    });
    theEditor->executeCommand(cmd::kProperties);
    pump();
    EXPECT_NE(properties.find(saved), std::string::npos) << properties;
    EXPECT_NE(properties.find("File Size: 6 Bytes"), std::string::npos) << properties;

    answer.next(IDYES);  // really delete
    Dialog& done = answer.next(IDOK);
    theEditor->executeCommand(cmd::kDeleteFile);
    pump();
    EXPECT_EQ(done.text, "File successfully deleted!");
    EXPECT_FALSE(wide::exists(saved));
}

TEST_F(Names, ShortcutsAndTheExplorerCommandKeepNamesOfAnyScript) {
    // Shortcut files hold paths of at most MAX_PATH characters: these stay
    // below it, with names of every script.
    const std::string folder = root + "\\\xd0\xaf\xd1\x80\xd0\xbb\xd1\x8b\xd0\xba\xd0\xb8 \xf0\x9f\x94\x97";
    ASSERT_TRUE(wide::createFolder(folder));
    const std::string target = folder + "\\\xe6\x97\xa5\xe6\x9c\xac \xce\xb1.bin";
    ASSERT_TRUE(writeBytes(target, {9, 9, 9}));
    const std::string link = folder + "\\\xce\xa3\xcf\x8d\xce\xbd\xce\xb4\xce\xb5\xcf\x83\xce\xbc\xce\xbf\xcf\x82.lnk";
    createShellLink(target.c_str(), link.c_str());
    ASSERT_TRUE(wide::exists(link));
    char resolved[kPathSize] = {};
    ASSERT_EQ(resolveShellLink(frame(), link.c_str(), resolved), 0);
    std::string full;
    ASSERT_TRUE(wide::longPath(resolved, &full));
    EXPECT_EQ(full, target);

    // Opening the link and answering Yes opens its target.
    answer.next(IDYES);
    load(link);
    EXPECT_EQ(bytes(), (std::vector<uint8_t>{9, 9, 9}));
    EXPECT_EQ(std::string(theEditor->document.fileName), target);

    // The Explorer entries' command names the program by its wide path.
    static const std::string program = folder + "\\Velmor \xe6\x97\xa5.exe";
    auto saved = programPathSource;
    programPathSource = [](char* buffer, DWORD size) -> DWORD {
        std::snprintf(buffer, size, "%s", program.c_str());
        return DWORD(program.size());
    };
    const RegistryLocation savedMenu = contextMenuLocation;
    const std::string classes = std::string(optionsLocation.path) + "\\Classes\\";
    contextMenuLocation.root = optionsLocation.root;
    std::snprintf(contextMenuLocation.path, sizeof(contextMenuLocation.path), "%s", classes.c_str());
    installContextEntry("*");
    programPathSource = saved;
    contextMenuLocation = savedMenu;
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(optionsLocation.root, (classes + "*\\shell\\Open in Velmor\\command").c_str(), 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
    WCHAR command[1024] = {};
    DWORD size = sizeof(command);
    EXPECT_EQ(RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(command), &size),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(wide::utf8(command), "\"" + program + "\" %1");
}
