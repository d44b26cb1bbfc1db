// The options in the registry: first run, round trip, missing and hostile
// values. The key is a private one under HKEY_CURRENT_USER.
#include <windows.h>
#include <shlwapi.h>

#include <cstring>
#include <memory>
#include <string>

#include "harness/Harness.h"
#include "resources/resource.h"
#include "shell/MenuRules.h"
#include "settings/OptionTable.h"
#include "integration/ShellLocations.h"
#include "settings/OptionsKey.h"
#include "shell/Startup.h"

using namespace harness;

namespace {

// Gives null when the key does not exist, because a failed open leaves `key` as it was; callers
// check for that. Whoever gets a key back has to close it. The root is always HKEY_CURRENT_USER,
// so a changed `optionsLocation.root` does not reach this helper, only a changed path.
HKEY openKey() {
    HKEY key = nullptr;
    RegOpenKeyExA(HKEY_CURRENT_USER, optionsLocation.path, 0, KEY_ALL_ACCESS, &key);
    return key;
}

// Opens the key but does not create it, so the fixture's key must already be there. The assertion
// returns from this helper alone: the calling test is marked as failed but runs on.
void setDword(const char* name, DWORD value) {
    HKEY key = openKey();
    ASSERT_NE(key, nullptr);
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
}

// Type and size are passed apart from the data, so a test can store what a normal write would not:
// a string without its closing zero, or a number of two bytes.
void setRaw(const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key = openKey();
    ASSERT_NE(key, nullptr);
    RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

// One registry value as stored. `present` tells a missing value from an empty one, as both have
// empty `data`.
struct Value {
    DWORD type = 0;
    std::string data;
    bool present = false;
};

// The bytes are kept exactly as stored, so a string includes its closing zero and comparisons must
// count it. A missing key, a missing value and one larger than the 4096-byte buffer all come back
// with `present` false.
Value readValue(const char* name) {
    Value v;
    HKEY key = openKey();
    if (!key) return v;
    char buffer[4096];
    DWORD size = sizeof(buffer);
    v.present = RegQueryValueExA(key, name, nullptr, &v.type, reinterpret_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS;
    if (v.present) v.data.assign(buffer, size);
    RegCloseKey(key);
    return v;
}

// Counts the values directly in the key, not its subkeys. A missing key gives 0, the same as an
// empty one.
DWORD valueCount() {
    HKEY key = openKey();
    DWORD count = 0;
    if (key) RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr,
                              nullptr, nullptr);
    if (key) RegCloseKey(key);
    return count;
}

// Data of any length but four gives 0, so a missing value reads the same as a stored zero. Check
// `present` or `type` as well where the difference matters.
DWORD dword(const Value& v) {
    DWORD d = 0;
    if (v.data.size() == 4) std::memcpy(&d, v.data.data(), 4);
    return d;
}

// An editor object made the way start-up makes it (it reads the options).
std::unique_ptr<CHexWindow> makeEditor() { return std::unique_ptr<CHexWindow>(new CHexWindow()); }

// Every test begins with a private options key already in place; tests of a first start call
// `useTestOptionsKey(false)` themselves to be without one. `answer` replies to the message boxes,
// which would otherwise wait for a user.
class Options : public ::testing::Test {
protected:
    void SetUp() override { useTestOptionsKey(true); }
    // An answer still queued means that an expected message box never came up, so this fails the
    // test even if its own checks passed.
    void TearDown() override { EXPECT_EQ(answer.pending(), 0u); }
    ModalAnswerer answer;
};

}  // namespace

TEST_F(Options, FirstRunShowsTheNoticeAndWritesAllDefaults) {
    useTestOptionsKey(false);  // no key at all
    // Must be queued before the editor is made, since the constructor itself shows the box. The
    // reference is filled in when the box appears, so its title and text are read only afterwards.
    Dialog& notice = answer.next(IDOK);
    auto editor = makeEditor();
    EXPECT_EQ(notice.title, "Information");
    EXPECT_EQ(notice.icon, "information");
    EXPECT_EQ(notice.text,
              "Velmor is starting for the first time and\nwill save the default options to the registry.");
    // The exact count also catches a value written under an unexpected name, which the loops below
    // would not look for.
    EXPECT_EQ(valueCount(), DWORD(kOptionValueCount));
    for (int n = 1; n <= 10; ++n) {
        char name[32];
        recentEntryValueName(n, name, sizeof(name));
        Value v = readValue(name);
        EXPECT_EQ(v.type, DWORD(REG_SZ)) << name;
        // The length 5 is given so that the closing zero after the four letters is part of the
        // comparison, as `readValue` keeps it.
        EXPECT_EQ(v.data, std::string("None", 5)) << name;
    }
    for (const OptionEntry& entry : kNumberOptions) {
        Value v = readValue(entry.name);
        EXPECT_EQ(v.type, DWORD(REG_DWORD)) << entry.name;
        EXPECT_EQ(dword(v), entry.defaultValue) << entry.name;
    }
    // The next start finds the key: no notice.
    auto second = makeEditor();
    // `seen` counts from the start of the test: the one box is the notice of the first start.
    EXPECT_EQ(answer.seen().size(), 1u);
}

// Writes one value into root\path, creating the key.
void putValue(HKEY root, const char* path, const char* name, DWORD type, const void* data, DWORD size) {
    // Creating a key that exists just opens it, so repeated calls gather their values in the same
    // key.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

void putMachineDword(const char* name, DWORD value) {
    putValue(machineOptionsLocation.root, machineOptionsLocation.path, name, REG_DWORD, &value, sizeof(value));
}

// Any failure gives "(missing)", including a value that is not REG_SZ or does not fit. That text
// makes a failed comparison readable and cannot be mistaken for an empty string.
std::string stringValue(HKEY root, const char* path, const char* name) {
    char data[512] = {};
    DWORD size = sizeof(data) - 1;
    if (RegGetValueA(root, path, name, RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS) return "(missing)";
    return data;
}

// An older version kept the options and the shortcut list for the whole
// machine: a user without options of their own takes them over at the first
// start, without the notice, and from then on keeps their own; the machine's
// keys are only read.
TEST_F(Options, MachineSettingsOfAnOlderVersionAreTakenOverOnce) {
    useTestOptionsKey(false);  // the user has no options yet
    putMachineDword("Bytes Per Line", 8);
    putMachineDword("Reopen Count", 1);
    putMachineDword("Font Color", 0x123456);
    const char recent[] = "C:\\old work\\kept.bin";
    putValue(machineOptionsLocation.root, machineOptionsLocation.path, "Reopen Entry 1", REG_SZ, recent,
             sizeof(recent));
    const char folder[] = "C:\\windows";
    putValue(machineShortcutsLocation.root, machineShortcutsLocation.path, "0", REG_SZ, folder, sizeof(folder));
    {
        auto e = makeEditor();
        EXPECT_TRUE(answer.seen().empty()) << "no first-run notice when old settings exist";
        EXPECT_EQ(e->bytesPerLine, 8);
        EXPECT_EQ(e->fontColor, COLORREF(0x123456));
        EXPECT_EQ(e->recentCount, 1);
        EXPECT_STREQ(e->recentFiles[0], recent);
        EXPECT_EQ(e->scrollLines, 3);  // not in the old key: its default
    }
    // The user's own keys hold the old values now.
    EXPECT_EQ(dword(readValue("Bytes Per Line")), 8u);
    // `sizeof(recent)` counts the closing zero, so this checks that the copy has it too.
    EXPECT_EQ(readValue("Reopen Entry 1").data, std::string(recent, sizeof(recent)));
    EXPECT_EQ(stringValue(shortcutsLocation.root, shortcutsLocation.path, "0"), folder);

    // Once only: later changes to the machine's key are not looked at, and
    // the user's own changes stay.
    setDword("Scroll Lines", 5);
    // The machine's key now disagrees with the user's on both values: 12 against 8, and 9 against
    // 5. Reading the wrong key would show in either check below.
    putMachineDword("Bytes Per Line", 12);
    putMachineDword("Scroll Lines", 9);
    {
        auto e = makeEditor();
        EXPECT_EQ(e->bytesPerLine, 8);
        EXPECT_EQ(e->scrollLines, 5);
        // Saving here gives the editor a chance to write to the wrong place; the checks of the
        // machine's key below would then find 8 instead of 12, or more values.
        e->saveOptions();
    }
    EXPECT_TRUE(answer.seen().empty());
    // The machine's key is as the older version left it.
    DWORD machineBpl = 0, size = sizeof(machineBpl);
    RegGetValueA(machineOptionsLocation.root, machineOptionsLocation.path, "Bytes Per Line", RRF_RT_REG_DWORD,
                 nullptr, &machineBpl, &size);
    EXPECT_EQ(machineBpl, 12u);
    HKEY machine = nullptr;
    ASSERT_EQ(RegOpenKeyExA(machineOptionsLocation.root, machineOptionsLocation.path, 0, KEY_READ, &machine),
              ERROR_SUCCESS);
    DWORD machineValues = 0;
    RegQueryInfoKeyA(machine, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &machineValues, nullptr,
                     nullptr, nullptr, nullptr);
    RegCloseKey(machine);
    // Bytes Per Line, Reopen Count, Font Color and Reopen Entry 1 from the start, plus the Scroll
    // Lines added later. The second write of Bytes Per Line replaced its value and added none.
    EXPECT_EQ(machineValues, 5u);
}

// A machine key without values still counts as old settings: no notice, the
// defaults, and the user's key made.
TEST_F(Options, AnEmptyMachineKeyIsTakenOverAsTheDefaults) {
    useTestOptionsKey(false);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(machineOptionsLocation.root, machineOptionsLocation.path, 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    auto e = makeEditor();
    EXPECT_TRUE(answer.seen().empty());
    EXPECT_EQ(e->bytesPerLine, 16);
    HKEY user = openKey();
    EXPECT_NE(user, nullptr);
    if (user) RegCloseKey(user);
}

TEST_F(Options, RoundTripAndAMissingValueComesBackAsItsDefault) {
    {
        // The numbers differ from the defaults seen in other tests, such as 32 for 16 bytes per
        // line and 7 for 3 scroll lines, so a value that was not stored or not read shows up as
        // its default.
        auto e = makeEditor();
        e->toolbarVisible = 0;
        e->statusbarVisible = 0;
        e->bytesPerLine = 32;
        e->autoAdjustBpl = 0;
        e->scrollLines = 7;
        e->scrollOnePage = 0;
        e->recentCount = 2;
        std::strcpy(e->recentFiles[0], "C:\\one.bin");
        std::strcpy(e->recentFiles[1], "C:\\two.bin");
        e->makeBackups = 1;
        e->dataMode = 0;
        e->binaryMode = 0;
        e->characterSet = OEM_CHARSET;
        e->fontPointSize = 14;
        e->fontColor = 0x010203;
        e->bookmarkColor = 0x040506;
        e->selectionColor = 0x070809;
        e->separatorColor = 0x0A0B0C;
        e->backgroundColor = 0x0D0E0F;
        e->selectionFontColor = 0x101112;
        e->windowState = SW_MAXIMIZE;
        e->windowX = -20;
        e->windowY = 30;
        e->windowWidth = 800;
        e->windowHeight = 600;
        e->saveOptions();
    }
    EXPECT_EQ(valueCount(), DWORD(kOptionValueCount));
    // The registry has no signed numbers: -20 is stored as 0xFFFFFFEC and must become -20 again
    // when read, as checked below.
    EXPECT_EQ(dword(readValue("Window X")), DWORD(-20));
    HKEY key = openKey();
    // Deleted only after the count above, which expects the full set.
    RegDeleteValueA(key, "Font Color");
    RegCloseKey(key);

    auto e = makeEditor();
    EXPECT_EQ(e->fontColor, COLORREF(0x000000));  // back to its default
    EXPECT_EQ(e->toolbarVisible, 0u);
    EXPECT_EQ(e->statusbarVisible, 0u);
    EXPECT_EQ(e->bytesPerLine, 32);
    EXPECT_EQ(e->autoAdjustBpl, 0u);
    EXPECT_EQ(e->scrollLines, 7);
    EXPECT_EQ(e->scrollOnePage, 0u);
    EXPECT_EQ(e->recentCount, 2);
    EXPECT_STREQ(e->recentFiles[0], "C:\\one.bin");
    EXPECT_STREQ(e->recentFiles[1], "C:\\two.bin");
    // Slots past `recentCount` hold the placeholder "None", not an empty string.
    EXPECT_STREQ(e->recentFiles[2], "None");
    EXPECT_EQ(e->makeBackups, 1u);
    EXPECT_EQ(e->dataMode, 0u);
    EXPECT_EQ(e->binaryMode, 0u);
    EXPECT_EQ(e->characterSet, DWORD(OEM_CHARSET));
    EXPECT_EQ(e->fontPointSize, 14);
    EXPECT_EQ(e->bookmarkColor, COLORREF(0x040506));
    EXPECT_EQ(e->selectionColor, COLORREF(0x070809));
    EXPECT_EQ(e->separatorColor, COLORREF(0x0A0B0C));
    EXPECT_EQ(e->backgroundColor, COLORREF(0x0D0E0F));
    EXPECT_EQ(e->selectionFontColor, COLORREF(0x101112));
    EXPECT_EQ(e->windowState, DWORD(SW_MAXIMIZE));
    EXPECT_EQ(e->windowX, -20);
    EXPECT_EQ(e->windowY, 30);
    EXPECT_EQ(e->windowWidth, 800);
    EXPECT_EQ(e->windowHeight, 600);
}

TEST_F(Options, NumbersOfOtherSizesAreIgnoredAndWordsKeepTheirLowBits) {
    uint16_t two = 20;
    // The 20 must not get through: the option stays at its default of 3.
    setRaw("Scroll Lines", REG_BINARY, &two, sizeof(two));     // 2 bytes: ignored
    DWORD colour = 0x00112233;
    setRaw("Font Color", REG_BINARY, &colour, sizeof(colour));  // 4 bytes of any type count
    // 65536 + 16 is 0x10010; its low 16 bits are 0x0010, which is 16.
    setDword("Bytes Per Line", 65536 + 16);
    auto e = makeEditor();
    EXPECT_EQ(e->scrollLines, 3);
    EXPECT_EQ(e->fontColor, COLORREF(0x00112233));
    EXPECT_EQ(e->bytesPerLine, 16);
}

TEST_F(Options, HostileValuesAreBroughtIntoRange) {
    setDword("Reopen Count", 50);
    setDword("Bytes Per Line", 0);
    setDword("Font Point Size", 0);
    // Stored without a closing zero, the path must still come back whole and terminated.
    std::string unterminated = "C:\\no-zero.bin";
    setRaw("Reopen Entry 1", REG_SZ, unterminated.data(), DWORD(unterminated.size()));
    std::string tooLong = "C:\\" + std::string(2000, 'l');
    setRaw("Reopen Entry 2", REG_SZ, tooLong.c_str(), DWORD(tooLong.size() + 1));
    std::string exact = "C:\\" + std::string(1020, 'e');  // 1023 characters: fits
    setRaw("Reopen Entry 3", REG_SZ, exact.c_str(), DWORD(exact.size() + 1));
    // 1024 characters are one more than the longest path that fits, so this entry is dropped, like
    // the 2003 characters of entry 2.
    std::string noZero1024(1024, 'z');
    setRaw("Reopen Entry 4", REG_SZ, noZero1024.data(), DWORD(noZero1024.size()));
    // Usable entries after the dropped ones show that the list closes its gaps.
    for (int n = 5; n <= 10; ++n) {
        std::string name = "Reopen Entry " + std::to_string(n);
        std::string path = "C:\\f" + std::to_string(n);
        setRaw(name.c_str(), REG_SZ, path.c_str(), DWORD(path.size() + 1));
    }
    auto e = makeEditor();
    EXPECT_EQ(e->bytesPerLine, 16);
    EXPECT_EQ(e->fontPointSize, 10);
    // Ten counted at most; the two unusable paths dropped.
    ASSERT_EQ(e->recentCount, 8);
    EXPECT_STREQ(e->recentFiles[0], "C:\\no-zero.bin");
    EXPECT_EQ(std::string(e->recentFiles[1]), exact);
    // The entries move up in order: 1 to slot 0, 3 to slot 1, 5 to slot 2, and so on up to 10 in
    // slot 7.
    EXPECT_STREQ(e->recentFiles[2], "C:\\f5");
    EXPECT_STREQ(e->recentFiles[7], "C:\\f10");
    setDword("Bytes Per Line", 200);
    auto wide = makeEditor();
    // Too large a number is cut to the upper limit of 85, while the 0 above gave the default of 16
    // and not the nearest limit.
    EXPECT_EQ(wide->bytesPerLine, 85);
}

TEST_F(Options, HostileValuesStartTheProgramWithoutHarm) {
    setDword("Reopen Count", 0xFFFF);
    setDword("Bytes Per Line", 0);
    // Switched off so that the width checked below comes from the option and not from fitting the
    // lines to the window.
    setDword("Auto Adjust BPL", 0);
    setDword("Font Point Size", 0);
    std::string tooLong(3000, 'q');
    setRaw("Reopen Entry 1", REG_SZ, tooLong.data(), DWORD(tooLong.size()));
    // The real start-up sequence, in its order: the editor first, then the frame window, then
    // showing it. The loop below handles the waiting messages before anything is checked.
    ASSERT_TRUE(startEditor(GetModuleHandleA(nullptr)));
    ASSERT_TRUE(createFrameWindow());
    showFrame();
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    EXPECT_TRUE(IsWindowVisible(theFrame->hwnd));
    // Every entry unusable (the first too long, the others never stored):
    // none is counted, and the view keeps the default width.
    EXPECT_EQ(theEditor->recentCount, 0);
    EXPECT_EQ(theEditor->bytesPerLine, 16);
    // The recent-files menu opens on the tamed list: only the grey "Empty".
    HMENU recent = GetSubMenu(GetSubMenu(GetMenu(theFrame->hwnd), 0), int(menus::kRecentFilesMenu));
    ASSERT_NE(recent, nullptr);
    // Sent by hand because really opening the menu would enter its own message loop and block the
    // test. The message carries the menu in WPARAM and its position in LPARAM, as Windows sends
    // it.
    SendMessageA(theFrame->hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(recent), menus::kRecentFilesMenu);
    ASSERT_EQ(GetMenuItemCount(recent), 1);
    char text[64] = {};
    GetMenuStringA(recent, 0, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, "Empty");
    // The placeholder has the command number of the first recent file, so it is the grey state
    // checked next that keeps it from being chosen.
    EXPECT_EQ(GetMenuItemID(recent, 0), UINT(IDM_RECENT_FIRST));
    EXPECT_TRUE(GetMenuState(recent, 0, MF_BYPOSITION) & MF_GRAYED);
    // A save of the options writes the tamed count.
    theEditor->saveOptions();
    EXPECT_EQ(dword(readValue("Reopen Count")), 0u);
    stopEditor();
}

TEST_F(Options, AKeyThatCannotBeMadeIsReported) {
    // Made while the location is still good, so that the only box in this test comes from the
    // save.
    auto e = makeEditor();
    OptionsLocation saved = optionsLocation;
    // A number that is not an open key, so that creating the options key under it fails.
    optionsLocation.root = reinterpret_cast<HKEY>(uintptr_t(0x7654321));
    Dialog& box = answer.next(IDOK);
    e->saveOptions();
    // Put back before the checks, as the location is shared with the tests that follow.
    optionsLocation = saved;
    EXPECT_EQ(box.title, "Error");
    EXPECT_EQ(box.text, "Could not save options to registry!");
}
