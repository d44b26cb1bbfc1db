// The Shortcuts dialog (folders in the registry, Velmor.lnk written at close
// and before browsing, removal) and the Explorer's "Open in Velmor" entries,
// each on private registry keys and folders of the test.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/WideFiles.h"
#include "harness/Harness.h"
#include "integration/ContextEntries.h"
#include "base/ShellLink.h"
#include "integration/ShellLocations.h"
#include "resources/resource.h"
#include "base/ComOwners.h"
#include "shell/CommandTable.h"

using namespace harness;

namespace {

// HKCU\Software\VelmorTests\<exe>-<pid>\<leaf>, as the options' test key.
std::string testKey(const char* leaf) {
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof(exe));
    std::string name = PathFindFileNameA(exe);
    // Drops the extension: shell_tests.exe becomes shell_tests. A name without a dot stays whole,
    // as rfind then gives npos.
    name = name.substr(0, name.rfind('.'));
    // The process id keeps test programs running at the same time apart. Within one process the
    // key is the same for every test, so TearDown has to delete it.
    return "Software\\VelmorTests\\" + name + "-" + std::to_string(GetCurrentProcessId()) + "\\" + leaf;
}

// The path that links and commands are expected to hold. It asks Windows directly and does not go
// through programPathSource, which some tests replace.
std::string programPath() {
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof(exe));
    return exe;
}

// The path must fit the fixed array of the location: snprintf cuts a longer one without a word,
// though it still terminates it.
void setLocation(RegistryLocation& location, HKEY root, const std::string& path) {
    location.root = root;
    std::snprintf(location.path, sizeof(location.path), "%s", path.c_str());
}

void setString(const std::string& key, const char* name, const std::string& data, DWORD type = REG_SZ,
               bool terminated = true) {
    HKEY k;
    // A failed ASSERT leaves only this helper; the calling test goes on without the value.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    // The bytes go in as they are, whatever the type says, so a test can store odd values. For
    // "abc" the size is 4 with the terminator and 3 without.
    RegSetValueExA(k, name, 0, type, reinterpret_cast<const BYTE*>(data.c_str()),
                   DWORD(data.size() + (terminated ? 1 : 0)));
    RegCloseKey(k);
}

// The values of a key: name -> (type, data without its terminator).
std::map<std::string, std::pair<DWORD, std::string>> values(const std::string& key) {
    std::map<std::string, std::pair<DWORD, std::string>> out;
    HKEY k;
    // A missing key gives an empty map, just like a key without values. Tests that must tell the
    // two apart use keyExists.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return out;
    for (DWORD i = 0;; ++i) {
        char name[256];
        BYTE data[2048];
        // RegEnumValueA replaces both sizes by the lengths it found, so they are set anew in each
        // round. Otherwise a short value would leave too little room for the next one.
        DWORD nameSize = sizeof(name), dataSize = sizeof(data), type = 0;
        // Leaves the loop at the end of the values, but also at a name or data too large for the
        // buffers; values after such a one are not returned.
        if (RegEnumValueA(k, i, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS) break;
        std::string text(reinterpret_cast<char*>(data), dataSize);
        // Strings may be stored with or without a terminator. One is removed if present, so both
        // kinds compare equal.
        if (!text.empty() && text.back() == 0) text.pop_back();
        // The key's default value has an empty name and is found under "".
        out[name] = {type, text};
    }
    RegCloseKey(k);
    return out;
}

bool keyExists(const std::string& key) {
    HKEY k;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    RegCloseKey(k);
    return true;
}

// What a shortcut file holds, read back through the shell-link object.
struct LinkInfo {
    // Stays false if the file is missing or is no shortcut. The other members are then empty, so a
    // test checks this one first to tell a failed load from an empty field.
    bool loaded = false;
    std::string path, arguments, folder, description;
    WORD hotkey = 0;
};

LinkInfo readLink(const std::string& file) {
    LinkInfo info;
    // Declared before the two pointers and so destroyed after them: the interfaces have to be
    // released before COM is shut down.
    CComScope com;
    CComPtr<IShellLinkA> link;
    CComPtr<IPersistFile> persist;
    WCHAR wide[MAX_PATH];
    // IPersistFile takes a wide name. The conversion goes through the ANSI code page, so this
    // helper serves only paths that the code page can express.
    MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, MAX_PATH);
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.out())) ||
        FAILED(link->QueryInterface(IID_IPersistFile, persist.out())) || FAILED(persist->Load(wide, STGM_READ)))
        return info;
    info.loaded = true;
    // Zeroed, so that a getter that fails leaves an empty string and not stray characters.
    char text[4][MAX_PATH] = {};
    link->GetPath(text[0], MAX_PATH, nullptr, 0);
    link->GetArguments(text[1], MAX_PATH);
    link->GetWorkingDirectory(text[2], MAX_PATH);
    link->GetDescription(text[3], MAX_PATH);
    link->GetHotkey(&info.hotkey);
    info.path = text[0];
    info.arguments = text[1];
    info.folder = text[2];
    info.description = text[3];
    return info;
}

// Reads the first column of the dialog's list, since the zeroed item asks for subitem 0. It must
// be called while the dialog is open.
std::vector<std::string> listItems(HWND dlg) {
    HWND list = GetDlgItem(dlg, IDC_SC_LIST);
    std::vector<std::string> items;
    int count = int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[MAX_PATH + 1] = {};
        LVITEMA item = {};
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        SendMessageA(list, LVM_GETITEMTEXTA, WPARAM(i), reinterpret_cast<LPARAM>(&item));
        items.push_back(text);
    }
    return items;
}

void selectItem(HWND dlg, int index) {
    LVITEMA item = {};
    // The mask limits the change to the selected bit. Calling this for a second row adds it to the
    // selection, which the test that removes everything relies on.
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    SendDlgItemMessageA(dlg, IDC_SC_LIST, LVM_SETITEMSTATE, WPARAM(index), reinterpret_cast<LPARAM>(&item));
}

// A button pressed and handled before this returns (boxes it shows are
// answered by the answerer from their own loops).
void click(const Dialog& d, int id) {
    // The message carries the button's window as a real click does. As it is sent, the effects can
    // be checked on the next line of the action.
    SendMessageA(d.hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(d.hwnd, id)));
}

// Behaves like GetModuleFileNameA with a buffer that is too small: the returned length equals the
// buffer size, which is how a caller can tell that the path was cut.
DWORD cutProgramPath(char* buffer, DWORD size) {
    for (DWORD i = 0; i < size; ++i) buffer[i] = 'x';  // full and unterminated
    return size;
}

// A length of 0 is how GetModuleFileNameA reports failure. The buffer is left untouched, so its
// content must not be used.
DWORD failedProgramPath(char*, DWORD) { return 0; }

// Fixture for both dialogs. The program finds its registry keys and its own path through global
// variables; SetUp points the keys at private ones of the test, and TearDown puts everything back.
// Tests may therefore change these globals freely, even while a dialog is open.
class ShellTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The order counts: TearDown puts the entries back by their index.
        saved = {shortcutsLocation, shellFoldersLocation, contextMenuLocation};
        savedSource = programPathSource;
        shortcutsKey = testKey("Shortcuts");
        foldersKey = testKey("Shell Folders");
        // Ends with a backslash because class names such as "*" are appended to it directly.
        classes = testKey("Classes") + "\\";
        setLocation(shortcutsLocation, HKEY_CURRENT_USER, shortcutsKey);
        setLocation(shellFoldersLocation, HKEY_CURRENT_USER, foldersKey);
        setLocation(contextMenuLocation, HKEY_CURRENT_USER, classes);
        // Each name is both the value in the Shell Folders key and the name of a real folder in
        // the test's directory, so folder(name) gives the path the dialog should find.
        for (const char* name : {"Desktop", "SendTo", "Start Menu", "Programs"}) {
            std::string folder = dir.path(name);
            CreateDirectoryA(folder.c_str(), nullptr);
            setString(foldersKey, name, folder);
        }
    }
    // The locations are restored before the keys are deleted, so no global still points at a
    // deleted key. Deleting takes the subkeys along. Without it the next test in this process
    // would start with the values of this one.
    void TearDown() override {
        shortcutsLocation = saved[0];
        shellFoldersLocation = saved[1];
        contextMenuLocation = saved[2];
        programPathSource = savedSource;
        for (const std::string& key : {shortcutsKey, foldersKey, testKey("Classes")})
            SHDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
        EditorTest::TearDown();
    }
    std::string folder(const char* name) { return dir.path(name); }
    std::string link(const std::string& folder) { return folder + "\\Velmor.lnk"; }
    // Creates a folder below the test directory and returns its path, ready to be stored in the
    // registry.
    std::string made(const char* name) {
        std::string path = dir.path(name);
        CreateDirectoryA(path.c_str(), nullptr);
        return path;
    }
    // Runs the Shortcuts dialog; the action works in it and closes it.
    void shortcuts(std::function<void(Dialog&)> action) {
        // Queued before the command, because the dialog comes up while the command is carried out.
        // The action has to close it, or the command would not come to an end.
        answer.next(std::move(action));
        theEditor->executeCommand(cmd::kShortcuts);
        pump();
    }
    // Announces a message box and the button that closes it. Inside an action it is called just
    // before the click that brings the box up, since replies are used in the order they were
    // queued. The result can still be read after the box has closed.
    Dialog& expectBox(int button = IDOK) { return answer.next(button); }

    // The locations as they were before the test: shortcuts, shell folders, context menu.
    std::vector<RegistryLocation> saved;
    DWORD (*savedSource)(char*, DWORD) = nullptr;
    std::string shortcutsKey, foldersKey, classes;
    TempDir dir;
};

using Shortcuts = ShellTest;

TEST_F(Shortcuts, WellKnownFoldersAreStoredOnceAndGetLinksAtClose) {
    std::vector<std::string> listed;
    // Set inside the action and read after the dialog has closed, when the boxes have long been
    // answered.
    Dialog* duplicate = nullptr;
    Dialog* sameInOtherLetters = nullptr;
    bool linkBeforeClose = true;
    shortcuts([&](Dialog& d) {
        EXPECT_EQ(d.title, "Shortcuts");
        for (int id : {IDC_SC_DESKTOP, IDC_SC_SENDTO, IDC_SC_STARTMENU, IDC_SC_PROGRAMS}) click(d, id);
        // The first four clicks need no box. The fifth asks for a folder already in the list and
        // has to be refused.
        duplicate = &expectBox();
        click(d, IDC_SC_DESKTOP);
        // The shell's path in other letters and with a backslash: the same folder.
        std::string upper = folder("Desktop");
        CharUpperA(&upper[0]);
        setString(foldersKey, "Desktop", upper + "\\");
        sameInOtherLetters = &expectBox();
        click(d, IDC_SC_DESKTOP);
        listed = listItems(d.hwnd);
        // Looked up while the dialog is still open, when the folder is listed but must not have
        // its link yet.
        linkBeforeClose = PathFileExistsA(link(folder("Desktop")).c_str()) != FALSE;
        // Close has the id IDCANCEL, so Escape and Close do the same, and nothing is undone by it.
        d.press(IDCANCEL);  // "&Close"
    });
    const std::vector<std::string> expected = {folder("Desktop"), folder("SendTo"), folder("Start Menu"),
                                               folder("Programs")};
    EXPECT_EQ(listed, expected);
    for (Dialog* box : {duplicate, sameInOtherLetters}) {
        EXPECT_EQ(box->title, "Information");
        EXPECT_EQ(box->icon, "information");
        EXPECT_EQ(box->text, "There is already a link in that folder!");
    }
    EXPECT_FALSE(linkBeforeClose) << "links are written when the dialog closes";
    auto stored = values(shortcutsKey);
    ASSERT_EQ(stored.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // The values are named by number in the order of adding, from "0" to "3". Indexing the map
        // with a missing name makes an entry of type 0, which fails this check.
        EXPECT_EQ(stored[std::to_string(i)].first, DWORD(REG_SZ));
        EXPECT_EQ(stored[std::to_string(i)].second, expected[size_t(i)]);
        LinkInfo info = readLink(link(expected[size_t(i)]));
        ASSERT_TRUE(info.loaded) << expected[size_t(i)];
        // Compared without regard to letter case, as Windows treats paths; the shell may spell the
        // path differently from the module's name.
        EXPECT_EQ(lstrcmpiA(info.path.c_str(), programPath().c_str()), 0) << info.path;
        // The link holds the target alone: no arguments, working folder, description or hotkey.
        EXPECT_EQ(info.arguments, "");
        EXPECT_EQ(info.folder, "");
        EXPECT_EQ(info.description, "");
        EXPECT_EQ(info.hotkey, 0);
    }
}

TEST_F(Shortcuts, FoldersOfAnyScriptAreListedStoredAndGetTheirLinks) {
    // The desktop of a user whose name is in Cyrillic, with a Japanese part.
    const std::string desktop = dir.path("\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd \xe6\xa1\x8c");  // Иван 桌
    ASSERT_TRUE(wide::createFolder(desktop));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, foldersKey.c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    const std::wstring path = wide::text(desktop);
    // Written by the wide call, since setString would pass the bytes through the ANSI code page.
    // The size is in bytes: a path of 20 characters takes (20 + 1) * 2 = 42.
    RegSetValueExW(key, L"Desktop", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   DWORD((path.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    std::string listed;
    shortcuts([&](Dialog& d) {
        click(d, IDC_SC_DESKTOP);
        WCHAR text[MAX_PATH] = {};
        LVITEMW item = {};
        item.pszText = text;
        item.cchTextMax = MAX_PATH;
        // The wide message, as the ANSI one used by listItems would lose the characters the code
        // page lacks.
        SendMessageW(GetDlgItem(d.hwnd, IDC_SC_LIST), LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
        listed = wide::utf8(text);
        d.press(IDCANCEL);
    });
    EXPECT_EQ(listed, desktop);
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, shortcutsKey.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    WCHAR stored[MAX_PATH] = {};
    DWORD size = sizeof(stored);
    EXPECT_EQ(RegQueryValueExW(key, L"0", nullptr, nullptr, reinterpret_cast<BYTE*>(stored), &size), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(wide::utf8(stored), desktop);
    // Asked through the wide helper, because PathFileExistsA could not name this folder.
    EXPECT_TRUE(wide::exists(desktop + "\\Velmor.lnk"));

    // Reopened, the dialog lists it again; removing it deletes its link.
    shortcuts([&](Dialog& d) {
        // The count proves that the stored name was read back from the registry and its folder
        // found on disk.
        EXPECT_EQ(SendDlgItemMessageA(d.hwnd, IDC_SC_LIST, LVM_GETITEMCOUNT, 0, 0), 1);
        ListView_SetItemState(GetDlgItem(d.hwnd, IDC_SC_LIST), 0, LVIS_SELECTED, LVIS_SELECTED);
        click(d, IDC_SC_REMOVE);
        d.press(IDCANCEL);
    });
    EXPECT_FALSE(wide::exists(desktop + "\\Velmor.lnk"));
}

TEST_F(Shortcuts, RemovalDeletesValueAndLinkAndTheGapIsFilledNext) {
    std::string a = made("A"), b = made("B"), c = made("C");
    setString(shortcutsKey, "0", a);
    setString(shortcutsKey, "1", b);
    setString(shortcutsKey, "2", c);
    // The user replaced B's shortcut by a file of his own: it goes all the same.
    HANDLE f = CreateFileA(link(b).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // Opened without sharing, so it has to be closed or the removal could not delete the file.
    CloseHandle(f);
    std::vector<std::string> before, after;
    shortcuts([&](Dialog& d) {
        before = listItems(d.hwnd);
        selectItem(d.hwnd, 1);
        click(d, IDC_SC_REMOVE);
        // The removal leaves the values "0" and "2". The next folder takes the free number "1" but
        // is appended at the end of the list, so number and row no longer agree. Code that took
        // the row for the value's name would delete the wrong one.
        click(d, IDC_SC_PROGRAMS);
        after = listItems(d.hwnd);
        d.press(IDCANCEL);
    });
    EXPECT_EQ(before, (std::vector<std::string>{a, b, c}));
    EXPECT_EQ(after, (std::vector<std::string>{a, c, folder("Programs")}));
    EXPECT_FALSE(PathFileExistsA(link(b).c_str()));
    auto stored = values(shortcutsKey);
    EXPECT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored["1"].second, folder("Programs"));
    // The folder was added in this session, so its link exists only because the dialog was closed.
    EXPECT_TRUE(readLink(link(folder("Programs"))).loaded);
}

TEST_F(Shortcuts, AFolderStoredTwiceLosesEveryValueAndOddValuesStay) {
    std::string d1 = made("D"), e = made("E"), f = made("F");
    std::string gone = dir.path("deleted-folder");
    // The same folder twice in a row: deleting while enumerating by index
    // would skip the second one.
    setString(shortcutsKey, "0", d1);
    // The trailing backslash makes the text differ from value "0", but it is the same folder, so
    // the list shows it once and removing that row has to delete both values.
    setString(shortcutsKey, "1", d1 + "\\");
    setString(shortcutsKey, "2", e);
    setString(shortcutsKey, "3", "\x01\x02\x03\x04", REG_DWORD, false);
    setString(shortcutsKey, "4", gone);                          // no longer on disk
    // 300 characters are more than MAX_PATH, which is 260. Such a value is left out of the list
    // and stays in the registry.
    setString(shortcutsKey, "5", std::string(300, 'a'));         // longer than a path
    // The registry returns the bytes as stored, so whoever reads this value has to add the
    // terminator; the folder must still be listed.
    setString(shortcutsKey, "6", f, REG_SZ, false);              // stored without terminator
    setString(shortcutsKey, "7", e, REG_EXPAND_SZ);
    std::vector<std::string> before, after;
    shortcuts([&](Dialog& d) {
        before = listItems(d.hwnd);
        selectItem(d.hwnd, 0);
        // The Delete key in the list removes like the button.
        SendDlgItemMessageA(d.hwnd, IDC_SC_LIST, WM_KEYDOWN, VK_DELETE, 0);
        after = listItems(d.hwnd);
        d.press(IDCANCEL);
    });
    EXPECT_EQ(before, (std::vector<std::string>{d1, e, f})) << "each folder once";
    EXPECT_EQ(after, (std::vector<std::string>{e, f}));
    auto stored = values(shortcutsKey);
    EXPECT_EQ(stored.count("0"), 0u);
    EXPECT_EQ(stored.count("1"), 0u);
    // Removing D touches only the values that name D. Entries the dialog does not show are kept
    // and not tidied away.
    for (const char* kept : {"2", "3", "4", "5", "6", "7"}) EXPECT_EQ(stored.count(kept), 1u) << kept;
    EXPECT_TRUE(readLink(link(e)).loaded);
    EXPECT_TRUE(readLink(link(f)).loaded);
    // A folder removed during the session gets no link when the dialog closes.
    EXPECT_FALSE(PathFileExistsA(link(d1).c_str()));
}

TEST_F(Shortcuts, RemovingEverythingDeletesTheKey) {
    Dialog* nothingSelected = nullptr;
    std::vector<std::string> withWindows;
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, sizeof(windows));
    shortcuts([&](Dialog& d) {
        // Nothing is selected in a fresh dialog, so Remove has to answer with this box and change
        // nothing.
        nothingSelected = &expectBox();
        click(d, IDC_SC_REMOVE);
        // This folder comes from Windows itself, not from the private Shell Folders key. Both
        // folders are removed again before closing, so no link is left in the real Windows folder.
        click(d, IDC_SC_WINDOWS);
        click(d, IDC_SC_DESKTOP);
        withWindows = listItems(d.hwnd);
        selectItem(d.hwnd, 0);
        // The second selection is added to the first, so one click on Remove has to take out both
        // rows.
        selectItem(d.hwnd, 1);
        click(d, IDC_SC_REMOVE);
        EXPECT_TRUE(listItems(d.hwnd).empty());
        d.press(IDCANCEL);
    });
    EXPECT_EQ(nothingSelected->text, "No shortcut selected to delete!");
    EXPECT_EQ(nothingSelected->title, "Information");
    EXPECT_EQ(withWindows, (std::vector<std::string>{windows, folder("Desktop")}));
    // The key itself goes with its last value; an empty one is not left behind.
    EXPECT_FALSE(keyExists(shortcutsKey));
    EXPECT_FALSE(PathFileExistsA(link(windows).c_str()));
    EXPECT_FALSE(PathFileExistsA(link(folder("Desktop")).c_str()));
}

TEST_F(Shortcuts, TheCloseBoxRetargetsLinksOfAMovedProgramAndACutPathWritesNone) {
    std::string a = made("A");
    setString(shortcutsKey, "0", a);
    char notepad[MAX_PATH];
    GetWindowsDirectoryA(notepad, sizeof(notepad));
    std::strcat(notepad, "\\notepad.exe");
    // An older link, to a program somewhere else.
    createShellLink(notepad, link(a).c_str());
    // Makes sure that the link starts out with the other target. Otherwise the checks below could
    // pass without anything having been tested.
    ASSERT_EQ(lstrcmpiA(readLink(link(a)).path.c_str(), notepad), 0);

    // A program path that cannot be read whole writes no link at all.
    programPathSource = cutProgramPath;
    // Posted, so the close box is handled only after the action has returned. It must write the
    // links just as Close does.
    shortcuts([&](Dialog& d) { PostMessageA(d.hwnd, WM_CLOSE, 0, 0); });
    // The old link must survive as it was: better a link to the former place than one to a cut
    // path.
    EXPECT_EQ(lstrcmpiA(readLink(link(a)).path.c_str(), notepad), 0);

    programPathSource = savedSource;
    shortcuts([&](Dialog& d) { PostMessageA(d.hwnd, WM_CLOSE, 0, 0); });
    // The folder was neither added nor changed in this session. Links are written for every listed
    // folder at closing, which is how they follow a program that has moved.
    EXPECT_EQ(lstrcmpiA(readLink(link(a)).path.c_str(), programPath().c_str()), 0);
    shortcuts([&](Dialog& d) { d.press(IDCANCEL); });  // Escape
    // Closing three times added no value: the stored folder is not saved anew under another
    // number.
    EXPECT_EQ(values(shortcutsKey).size(), 1u);
}

TEST_F(Shortcuts, RegistryFailuresAreReported) {
    // No Shell Folders key; a Shell Folders key without the value.
    std::string existingFolders = foldersKey;
    // Names a key that does not exist. The folder cannot be looked up, which is a failure worth a
    // box.
    setLocation(shellFoldersLocation, HKEY_CURRENT_USER, foldersKey + "-missing");
    Dialog* noFolders = nullptr;
    Dialog* noShortcutsKey = nullptr;
    Dialog* removeFails = nullptr;
    std::vector<std::string> afterAdd, afterRemove;
    std::string b = made("B");
    setString(shortcutsKey, "0", b);
    shortcuts([&](Dialog& d) {
        noFolders = &expectBox();
        click(d, IDC_SC_DESKTOP);
        setLocation(shellFoldersLocation, HKEY_CURRENT_USER, existingFolders);
        RegDeleteKeyValueA(HKEY_CURRENT_USER, foldersKey.c_str(), "SendTo");
        // Here the key can be opened but lacks the value. No reply is queued, as this case shows
        // no box and adds nothing.
        click(d, IDC_SC_SENDTO);  // silently nothing
        // The Shortcuts key cannot be opened any more.
        shortcutsLocation.root = reinterpret_cast<HKEY>(UINT_PTR(0x1234));
        // The root set above is no valid key handle, so from here on the shortcuts key cannot be
        // opened.
        noShortcutsKey = &expectBox();
        click(d, IDC_SC_DESKTOP);
        // The folder must not appear in the list when it could not be stored, so that list and
        // registry agree.
        afterAdd = listItems(d.hwnd);
        removeFails = &expectBox();
        selectItem(d.hwnd, 0);
        click(d, IDC_SC_REMOVE);
        // Removal differs from adding: the row goes although the registry could not be changed,
        // and the stored value remains.
        afterRemove = listItems(d.hwnd);
        // Put back before closing, so that the dialog ends on the test's own key.
        setLocation(shortcutsLocation, HKEY_CURRENT_USER, shortcutsKey);
        d.press(IDCANCEL);
    });
    EXPECT_EQ(noFolders->text, "Could not save shortcuts to registry!");
    EXPECT_EQ(noFolders->title, "Error");
    // Adding speaks of one "shortcut"; the box for a missing Shell Folders key and the one for a
    // failed removal say "shortcuts". The difference is part of what is checked.
    EXPECT_EQ(noShortcutsKey->text, "Could not save shortcut to registry!");
    EXPECT_EQ(removeFails->text, "Could not save shortcuts to registry!");
    EXPECT_EQ(afterAdd, std::vector<std::string>{b});
    EXPECT_TRUE(afterRemove.empty());
    EXPECT_EQ(values(shortcutsKey)["0"].second, b) << "value kept when the key failed";

    // When the list cannot be read the dialog does not open.
    shortcutsLocation.root = reinterpret_cast<HKEY>(UINT_PTR(0x1234));
    // This box is the only dialog of the command: no action is queued for a Shortcuts window,
    // since none may open.
    Dialog& unreadable = expectBox();
    theEditor->executeCommand(cmd::kShortcuts);
    pump();
    EXPECT_EQ(unreadable.text, "Could not read shortcuts from registry!");
    EXPECT_EQ(unreadable.icon, "error");
}

TEST_F(Shortcuts, BrowsingOffersOnlyFoldersWithoutALink) {
    std::string listedBefore = made("Listed");
    setString(shortcutsKey, "0", listedBefore);
    std::string chosen = made("Chosen");
    bool linkWrittenBeforeBrowsing = false;
    std::string withLinkStatus, freeStatus;
    // Both start as the opposite of what is expected, so a browser that did not come up cannot
    // pass for a correct one.
    BOOL okWithLink = TRUE, okFree = FALSE;
    std::vector<std::string> listed;
    Dialog* again = nullptr;
    // Empties this thread's queue without waiting for more. The browser runs in the same thread,
    // so its posted messages get through only if someone dispatches them while a reply is at work.
    auto pumpOnce = [] {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    };
    // Selects a folder in a browser just opened. Wine's browser opens a
    // branch not shown yet over several requests and messages (and does not
    // reliably move from one deep folder to another, hence one folder per
    // browser): ask until its tree shows the folder selected.
    auto select = [&](HWND browser, const std::string& path) {
        // The tree shows only the last part of a path: for C:\t\Chosen the text to wait for is
        // Chosen.
        std::string leaf = path.substr(path.rfind('\\') + 1);
        HWND tree = GetDlgItem(browser, 0x3741);
        std::string shown;
        // Up to 60 tries with 20 ms between them, so the test gives up after a little more than a
        // second.
        for (int i = 0; i < 60; ++i) {
            // TRUE says that the last argument is a path and not an item identifier list.
            SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(path.c_str()));
            pumpOnce();
            char text[MAX_PATH] = {};
            TVITEMA item = {};
            item.mask = TVIF_TEXT;
            item.hItem = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
            item.pszText = text;
            item.cchTextMax = sizeof(text);
            // Without a selected item the text of the earlier try is kept, for the failure
            // message.
            if (item.hItem && SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) shown = text;
            if (shown == leaf) {
                pumpOnce();  // the state the handler posted
                return true;
            }
            Sleep(20);
        }
        // Records the failure but does not end the test. The caller gets false and can still close
        // the browser, which would otherwise stay open.
        ADD_FAILURE() << "the browser did not select " << path << "; it shows " << shown;
        return false;
    };
    auto statusText = [](HWND browser) {
        // The browser's status line: the static text below its title.
        char text[256] = {};
        GetDlgItemTextA(browser, 0x3743, text, sizeof(text));
        return std::string(text);
    };
    shortcuts([&](Dialog& d) {
        // A folder that has a shortcut cannot be chosen.
        answer.next([&](Dialog& browser) {
            // Read while the browser is up and the Shortcuts dialog is still open, so the link can
            // only have been written on the way to the browser. It has to be there by then,
            // because the browser judges a folder by whether it holds a link.
            linkWrittenBeforeBrowsing = readLink(link(listedBefore)).loaded;
            EXPECT_EQ(browser.get(0x3742), "Add a Shortcut to Velmor to");
            select(browser.hwnd, listedBefore);
            withLinkStatus = statusText(browser.hwnd);
            // Read before Cancel is pressed, while the button still exists.
            okWithLink = IsWindowEnabled(GetDlgItem(browser.hwnd, IDOK));
            browser.press(IDCANCEL);
        });
        click(d, IDC_SC_ADD);
        // One without can.
        answer.next([&](Dialog& browser) {
            bool selected = select(browser.hwnd, chosen);
            freeStatus = statusText(browser.hwnd);
            okFree = IsWindowEnabled(GetDlgItem(browser.hwnd, IDOK));
            // OK is pressed only if it can work. In every other case Cancel ends the browser, so
            // that a failure shows up in the checks below and not as a test that hangs.
            browser.press(selected && okFree ? IDOK : IDCANCEL);
        });
        click(d, IDC_SC_ADD);
        listed = listItems(d.hwnd);
        // The same folder a second time: reachable when its link could not be
        // written (here: no program path), so the browser lets it be chosen.
        DeleteFileA(link(chosen).c_str());
        // The links are written again before the browser opens. With a cut program path that step
        // writes none, so the folder stays without the link deleted above and can be chosen.
        programPathSource = cutProgramPath;
        answer.next([&](Dialog& browser) {
            bool selected = select(browser.hwnd, chosen);
            browser.press(selected && IsWindowEnabled(GetDlgItem(browser.hwnd, IDOK)) ? IDOK : IDCANCEL);
        });
        // Queued after the browser's reply, since the box appears once the browser has returned
        // the folder.
        again = &expectBox();
        click(d, IDC_SC_ADD);
        // Put back before the dialog closes, so that closing writes the missing link; the last
        // check of this test depends on it.
        programPathSource = savedSource;
        d.press(IDCANCEL);
    });
    EXPECT_TRUE(linkWrittenBeforeBrowsing);
    EXPECT_EQ(withLinkStatus, "This folder already contains a shortcut!");
    EXPECT_FALSE(okWithLink);
    EXPECT_EQ(freeStatus, "Shortcut can be added to this folder!");
    EXPECT_TRUE(okFree);
    EXPECT_EQ(listed, (std::vector<std::string>{listedBefore, chosen}));
    EXPECT_EQ(again->text, "There is already a link in that folder!");
    EXPECT_EQ(values(shortcutsKey)["1"].second, chosen);
    EXPECT_TRUE(readLink(link(chosen)).loaded);
}

// ---- Explorer entries ----

using ExplorerEntries = ShellTest;

// The command line an entry must hold. The quotes keep a program path with blanks in one piece,
// and the shell puts the clicked file in place of %1.
std::string quotedCommand() { return "\"" + programPath() + "\" %1"; }

TEST_F(ExplorerEntries, BothInstalledShownCheckedAndRemovedOneByOne) {
    // The class "*" applies to all files and "Unknown" to those whose type is not registered. Each
    // has a check box and a key of its own.
    const std::string all = classes + "*\\shell\\Open in Velmor";
    const std::string unknown = classes + "Unknown\\shell\\Open in Velmor";
    bool allBefore = true, unknownBefore = true;
    answer.next([&](Dialog& d) {
        EXPECT_EQ(d.title, "Contextmenu");
        allBefore = d.checked(IDC_CE_ALL);
        unknownBefore = d.checked(IDC_CE_UNKNOWN);
        d.check(IDC_CE_ALL);
        d.check(IDC_CE_UNKNOWN);
        d.press(IDC_OK);
    });
    theEditor->executeCommand(cmd::kContextMenuDlg);
    pump();
    EXPECT_FALSE(allBefore);
    EXPECT_FALSE(unknownBefore);
    for (const std::string& verb : {all, unknown}) {
        // With no value on the verb key, the Explorer shows the key's name as the menu text.
        EXPECT_TRUE(values(verb).empty()) << "the verb key has no value";
        auto command = values(verb + "\\command");
        // The command is the default value of its key, which values() lists under the empty name.
        ASSERT_EQ(command.count(""), 1u) << verb;
        EXPECT_EQ(command[""].first, DWORD(REG_SZ));
        EXPECT_EQ(command[""].second, quotedCommand());
    }

    // Cancel changes nothing; then "all" is unchecked.
    answer.next([&](Dialog& d) {
        d.check(IDC_CE_ALL, false);
        d.press(IDCANCEL);
    });
    theEditor->executeCommand(cmd::kContextMenuDlg);
    bool allShown = false, unknownShown = false;
    answer.next([&](Dialog& d) {
        // These states are read after the cancelled dialog, so they show both that the entries are
        // recognised and that Cancel left them alone.
        allShown = d.checked(IDC_CE_ALL);
        unknownShown = d.checked(IDC_CE_UNKNOWN);
        d.check(IDC_CE_ALL, false);
        d.press(IDC_OK);
    });
    theEditor->executeCommand(cmd::kContextMenuDlg);
    pump();
    EXPECT_TRUE(allShown);
    EXPECT_TRUE(unknownShown);
    EXPECT_FALSE(keyExists(all + "\\command"));
    // Not just the command: the verb key must go as well, or the Explorer could still show an
    // entry that leads nowhere.
    EXPECT_FALSE(keyExists(all));
    // The two entries are independent, so removing one must leave the command of the other intact.
    EXPECT_EQ(values(unknown + "\\command")[""].second, quotedCommand());
}

TEST_F(ExplorerEntries, NothingInstalledNothingWrittenAndForeignKeysSurvive) {
    answer.next(IDC_OK);  // both unchecked
    theEditor->executeCommand(cmd::kContextMenuDlg);
    pump();
    // OK with both boxes unchecked must not create the class keys merely in order to clear them.
    EXPECT_FALSE(keyExists(classes + "*"));
    EXPECT_FALSE(keyExists(classes + "Unknown"));
    EXPECT_EQ(answer.seen().size(), 1u) << "no box";

    // Something of another program below the verb: only the command goes.
    installContextEntry("*");
    setString(classes + "*\\shell\\Open in Velmor\\other", "kept", "yes");
    // The verb key still has a subkey that the program did not write. Removal may take the command
    // but must not delete the whole tree below the verb.
    removeContextEntry("*");
    EXPECT_FALSE(keyExists(classes + "*\\shell\\Open in Velmor\\command"));
    EXPECT_EQ(values(classes + "*\\shell\\Open in Velmor\\other")["kept"].second, "yes");
}

TEST_F(ExplorerEntries, OkRewritesEntriesOfAMovedProgramUnlessItsPathIsCut) {
    const std::string allCommand = classes + "*\\shell\\Open in Velmor\\command";
    const std::string unknownCommand = classes + "Unknown\\shell\\Open in Velmor\\command";
    setString(unknownCommand, "", "\"C:\\old place\\Velmor.exe\" %1");
    setString(allCommand, "", "\x07\x00\x00\x00", REG_DWORD, false);  // not even a string
    // Once with a path that fills the buffer and once with none at all. In both cases OK must
    // leave the existing commands as they are and not write a broken one.
    for (auto source : {cutProgramPath, failedProgramPath}) {
        programPathSource = source;
        answer.next(IDC_OK);
        theEditor->executeCommand(cmd::kContextMenuDlg);
        pump();
        EXPECT_EQ(values(unknownCommand)[""].second, "\"C:\\old place\\Velmor.exe\" %1");
        EXPECT_EQ(values(allCommand)[""].first, DWORD(REG_DWORD));
    }
    programPathSource = savedSource;
    bool allShown = false, unknownShown = false;
    answer.next([&](Dialog& d) {
        // Both boxes show as checked although one command names another place and the other isn't
        // a string, so an entry counts as installed whatever its command holds.
        allShown = d.checked(IDC_CE_ALL);
        unknownShown = d.checked(IDC_CE_UNKNOWN);
        d.press(IDC_OK);
    });
    theEditor->executeCommand(cmd::kContextMenuDlg);
    pump();
    EXPECT_TRUE(allShown);
    EXPECT_TRUE(unknownShown);
    for (const std::string& key : {allCommand, unknownCommand}) {
        // Pressing OK without touching a box is enough to repair both entries: the type becomes
        // REG_SZ and the command names the program that is running now.
        EXPECT_EQ(values(key)[""].first, DWORD(REG_SZ));
        EXPECT_EQ(values(key)[""].second, quotedCommand());
    }
}

}  // namespace
