// The options in the registry: read once at construction, written when the
// program ends, when a recent entry is dropped and on the first run. They
// are the current user's; a user who has none yet takes over what an older
// version kept for the machine, and only a user with neither sees the
// first-run notice.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/WideFiles.h"
#include "document/RecentList.h"
#include "integration/ShellLocations.h"
#include "settings/OptionTable.h"
#include "settings/OptionsKey.h"
#include "settings/SettingsTakeOver.h"
#include "shell/HexWindow.h"
#include "base/MessageBoxes.h"

namespace {

// The entries are read wide: the registry holds strings as UTF-16, so a
// value written through the ANSI calls (older versions) and one written
// wide both come back with every character, and become UTF-8 here.
void readRecentEntry(HKEY key, int n, char* entry) {
    char name[32];
    recentEntryValueName(n, name, sizeof(name));
    std::vector<wchar_t> data(kPathSize + 1, L'\0');
    DWORD length = DWORD(data.size() * sizeof(wchar_t));
    LONG status = RegQueryValueExW(key, wide::text(name).c_str(), nullptr, nullptr,
                                   reinterpret_cast<BYTE*>(data.data()), &length);
    if (status == ERROR_MORE_DATA) {
        recentEntryFromData("", 0, true, entry, kPathSize);  // too long: "None"
        return;
    }
    if (status != ERROR_SUCCESS) return;  // missing: keeps its default
    std::wstring text(data.data(), std::min<size_t>(length / sizeof(wchar_t), data.size()));
    const size_t zero = text.find(L'\0');
    if (zero != std::wstring::npos) text.resize(zero);
    std::string utf8 = wide::utf8(text);
    // Its end is kept as read: a value without its zero that fills the
    // buffer is no whole path.
    if (zero != std::wstring::npos) utf8.push_back('\0');
    recentEntryFromData(utf8.data(), utf8.size(), false, entry, kPathSize);
}

// A user without options of their own takes over what an older version
// kept for the whole machine: the options with the recent files, and the
// shortcut list. True when there were options to take.
bool takeOverMachineSettings() {
    const KeyTakeOver pairs[] = {
        {machineOptionsLocation.root, machineOptionsLocation.path, optionsLocation.root, optionsLocation.path},
        {machineShortcutsLocation.root, machineShortcutsLocation.path, shortcutsLocation.root,
         shortcutsLocation.path},
    };
    return takeOverKeys(pairs, sizeof(pairs) / sizeof(pairs[0]));
}

bool openOptions(CRegKey& key) { return key.open(optionsLocation.root, optionsLocation.path, KEY_ALL_ACCESS); }

}  // namespace

void CHexWindow::loadOptions() {
    CRegKey key;
    if (!openOptions(key) && !(takeOverMachineSettings() && openOptions(key))) {
        showInfoBox(nullptr,
                    "Velmor is starting for the first time and\nwill save the default options to the registry.");
        saveOptions();
        return;
    }
    for (int n = 1; n <= kRecentMax; ++n) readRecentEntry(key.key, n, recentFiles[n - 1]);
    for (const OptionEntry& entry : kNumberOptions) {
        DWORD value = 0;
        DWORD length = sizeof(value);
        if (RegQueryValueExA(key.key, entry.name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                             &length) != ERROR_SUCCESS ||
            length != sizeof(value))
            continue;
        entry.set(*this, sanitizeOption(entry.id, value));
    }
    recentDropUnusable(recentFiles, recentCount);
}

void CHexWindow::saveOptions() {
    CRegKey key;
    if (!key.openOrCreate(optionsLocation.root, optionsLocation.path)) {
        showErrorBox(hwnd, "Could not save options to registry!");
        return;
    }
    for (int n = 1; n <= kRecentMax; ++n) {
        char name[32];
        recentEntryValueName(n, name, sizeof(name));
        char* entry = recentFiles[n - 1];
        entry[kPathSize - 1] = 0;
        // Written wide, so that a name with characters outside the ANSI code
        // page comes back as it was.
        const std::wstring path = wide::text(entry);
        RegSetValueExW(key.key, wide::text(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                       DWORD((path.size() + 1) * sizeof(wchar_t)));
    }
    for (const OptionEntry& entry : kNumberOptions) {
        DWORD value = entry.get(*this);
        RegSetValueExA(key.key, entry.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof(value));
    }
}
