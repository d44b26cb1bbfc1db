// The options in the registry: read once at construction, written when the
// program ends, when a recent entry is dropped and on the first run.
#include <cstdio>
#include <cstring>

#include "document/RecentList.h"
#include "settings/OptionTable.h"
#include "settings/OptionsKey.h"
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

}  // namespace

void CHexWindow::loadOptions() {
    CRegKey key;
    if (!key.open(optionsLocation.root, optionsLocation.path, KEY_ALL_ACCESS)) {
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
        RegSetValueExA(key.key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(entry),
                       DWORD(std::strlen(entry) + 1));
    }
    for (const OptionEntry& entry : kNumberOptions) {
        DWORD value = entry.get(*this);
        RegSetValueExA(key.key, entry.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof(value));
    }
}
