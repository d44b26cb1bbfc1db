// The options in the registry: read once at construction, written when the
// program ends, when a recent entry is dropped and on the first run.
#include <cstdio>
#include <cstring>

#include "document/RecentList.h"
#include "settings/OptionTable.h"
#include "settings/OptionsKey.h"
#include "shell/HexWindow.h"
#include "tools/MessageBoxes.h"

namespace {

// The field behind a number option: exactly one of the two is set.
struct FieldRef {
    uint32_t* wide;
    uint16_t* word;
};

FieldRef fieldOf(CHexWindow& e, NumberOption id) {
    switch (id) {
    case NumberOption::ToolbarVisibility: return {&e.toolbarVisible, nullptr};
    case NumberOption::StatusbarVisibility: return {&e.statusbarVisible, nullptr};
    case NumberOption::BytesPerLine: return {nullptr, &e.bytesPerLine};
    case NumberOption::AutoAdjustBpl: return {&e.autoAdjustBpl, nullptr};
    case NumberOption::ScrollLines: return {nullptr, &e.scrollLines};
    case NumberOption::ScrollOnePage: return {&e.scrollOnePage, nullptr};
    case NumberOption::ReopenCount: return {nullptr, &e.recentCount};
    case NumberOption::MakeBackups: return {&e.makeBackups, nullptr};
    case NumberOption::DataMode: return {&e.dataMode, nullptr};
    case NumberOption::BinaryMode: return {&e.binaryMode, nullptr};
    case NumberOption::CharacterSet: return {&e.characterSet, nullptr};
    case NumberOption::FontPointSize: return {nullptr, &e.fontPointSize};
    case NumberOption::FontColor: return {reinterpret_cast<uint32_t*>(&e.fontColor), nullptr};
    case NumberOption::BookmarkColor: return {reinterpret_cast<uint32_t*>(&e.bookmarkColor), nullptr};
    case NumberOption::SelectionColor: return {reinterpret_cast<uint32_t*>(&e.selectionColor), nullptr};
    case NumberOption::SeparatorColor: return {reinterpret_cast<uint32_t*>(&e.separatorColor), nullptr};
    case NumberOption::BackgroundColor: return {reinterpret_cast<uint32_t*>(&e.backgroundColor), nullptr};
    case NumberOption::SelectionFontColor:
        return {reinterpret_cast<uint32_t*>(&e.selectionFontColor), nullptr};
    case NumberOption::WindowState: return {&e.windowState, nullptr};
    case NumberOption::WindowX: return {reinterpret_cast<uint32_t*>(&e.windowX), nullptr};
    case NumberOption::WindowY: return {reinterpret_cast<uint32_t*>(&e.windowY), nullptr};
    case NumberOption::WindowWidth: return {reinterpret_cast<uint32_t*>(&e.windowWidth), nullptr};
    case NumberOption::WindowHeight: return {reinterpret_cast<uint32_t*>(&e.windowHeight), nullptr};
    case NumberOption::Count: break;
    }
    return {nullptr, nullptr};
}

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
    if (RegOpenKeyExA(optionsLocation.root, optionsLocation.path, 0, KEY_ALL_ACCESS, &key.key) !=
        ERROR_SUCCESS) {
        key.key = nullptr;
        showInfoBox(nullptr,
                    "Velmor is starting for the first time and\nwill save the default options to the registry.");
        saveOptions();
        return;
    }
    for (int n = 1; n <= kRecentEntryValues; ++n) readRecentEntry(key.key, n, recentFiles[n - 1]);
    for (const NumberOptionSpec& spec : kNumberOptions) {
        DWORD value = 0;
        DWORD length = sizeof(value);
        if (RegQueryValueExA(key.key, spec.name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                             &length) != ERROR_SUCCESS ||
            length != sizeof(value))
            continue;
        uint32_t sane = sanitizeOption(spec.id, value);
        FieldRef field = fieldOf(*this, spec.id);
        if (field.wide) *field.wide = sane;
        if (field.word) *field.word = uint16_t(sane);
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
    for (int n = 1; n <= kRecentEntryValues; ++n) {
        char name[32];
        recentEntryValueName(n, name, sizeof(name));
        char* entry = recentFiles[n - 1];
        entry[kPathSize - 1] = 0;
        RegSetValueExA(key.key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(entry),
                       DWORD(std::strlen(entry) + 1));
    }
    for (const NumberOptionSpec& spec : kNumberOptions) {
        FieldRef field = fieldOf(*this, spec.id);
        DWORD value = field.wide ? *field.wide : field.word ? *field.word : 0;
        RegSetValueExA(key.key, spec.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof(value));
    }
}
