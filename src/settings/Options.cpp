// The options in the registry: read once at construction, written when the
// program ends, when a recent entry is dropped and on the first run. They
// are the current user's; a user who has none yet takes over what an older
// version kept for the machine, and only a user with neither sees the
// first-run notice.
#include <cstdio>
#include <cstring>

#include "document/RecentList.h"
#include "integration/ShellLocations.h"
#include "settings/OptionTable.h"
#include "settings/OptionsKey.h"
#include "settings/SettingsTakeOver.h"
#include "shell/HexWindow.h"
#include "base/MessageBoxes.h"

namespace {

void readRecentEntry(HKEY key, int n, char* entry) {
    char name[32];
    recentEntryValueName(n, name, sizeof(name));
    char data[kPathSize + 1];
    DWORD length = sizeof(data);
    LONG status = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &length);
    if (status == ERROR_MORE_DATA) {
        recentEntryFromData(data, 0, true, entry, kPathSize);  // too long: "None"
        return;
    }
    if (status != ERROR_SUCCESS) return;  // missing: keeps its default
    if (length > sizeof(data)) length = sizeof(data);
    recentEntryFromData(data, length, false, entry, kPathSize);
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

bool openOptions(CRegKey& key) {
    if (RegOpenKeyExA(optionsLocation.root, optionsLocation.path, 0, KEY_ALL_ACCESS, &key.key) == ERROR_SUCCESS)
        return true;
    key.key = nullptr;
    return false;
}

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
    if (RegOpenKeyExA(optionsLocation.root, optionsLocation.path, 0, KEY_ALL_ACCESS, &key.key) !=
        ERROR_SUCCESS) {
        key.key = nullptr;
        if (RegCreateKeyExA(optionsLocation.root, optionsLocation.path, 0, const_cast<char*>(""),
                            REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &key.key,
                            nullptr) != ERROR_SUCCESS) {
            key.key = nullptr;
            showErrorBox(hwnd, "Could not save options to registry!");
            return;
        }
    }
    for (int n = 1; n <= kRecentMax; ++n) {
        char name[32];
        recentEntryValueName(n, name, sizeof(name));
        char* entry = recentFiles[n - 1];
        entry[kPathSize - 1] = 0;
        RegSetValueExA(key.key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(entry),
                       DWORD(std::strlen(entry) + 1));
    }
    for (const OptionEntry& entry : kNumberOptions) {
        DWORD value = entry.get(*this);
        RegSetValueExA(key.key, entry.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof(value));
    }
}
