#include "integration/ContextEntries.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "base/WideFiles.h"
#include "integration/RegistryValues.h"
#include "integration/ShellLocations.h"
#include "integration/ShellText.h"
#include "resources/resource.h"
#include "shell/HexWindow.h"
#include "base/Dialog.h"

namespace {

constexpr const char* kAllFiles = "*";
constexpr const char* kUnknownFiles = "Unknown";

std::string commandKey(const char* root) { return shell::commandKeyPath(contextMenuLocation.path, root); }

class CContextMenuDialog : public CDialog {
private:
    BOOL onInit() override {
        check(IDC_CE_UNKNOWN, contextEntryInstalled(kUnknownFiles));
        check(IDC_CE_ALL, contextEntryInstalled(kAllFiles));
        return TRUE;
    }

    void onOk() override {
        // Both boxes are applied even when unchanged, so OK also rewrites an installed entry with
        // the current program path.
        if (checked(IDC_CE_ALL)) installContextEntry(kAllFiles);
        else removeContextEntry(kAllFiles);
        if (checked(IDC_CE_UNKNOWN)) installContextEntry(kUnknownFiles);
        else removeContextEntry(kUnknownFiles);
        end(0);
    }
};

}  // namespace

void installContextEntry(const char* root) {
    char program[kPathSize];
    DWORD length = programPathSource(program, kPathSize);
    // A failed or cut path would register a wrong program for every file.
    if (!shell::wholeModulePath(length, kPathSize)) return;
    program[length] = 0;
    char line[kPathSize + 8];
    size_t lineLength = shell::contextCommandLine(program, line, sizeof(line));
    if (lineLength == 0) return;
    CRegKey key;
    if (!key.openOrCreate(contextMenuLocation.root, commandKey(root).c_str())) return;
    // Wide: the program's path may hold any character.
    const std::wstring command = wide::text(std::string(line, lineLength));
    RegSetValueExW(key.key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                   DWORD((command.size() + 1) * sizeof(wchar_t)));
}

void removeContextEntry(const char* root) {
    // Not recursive: whatever another program placed below the verb stays,
    // and so does the verb then.
    RegDeleteKeyA(contextMenuLocation.root, commandKey(root).c_str());
    // Comes second because RegDeleteKeyA refuses a key that still has subkeys.
    RegDeleteKeyA(contextMenuLocation.root, shell::verbKeyPath(contextMenuLocation.path, root).c_str());
}

bool contextEntryInstalled(const char* root) {
    CRegKey key;
    return key.open(contextMenuLocation.root, commandKey(root).c_str(), KEY_QUERY_VALUE);
}

void contextMenuDlgCommand(CHexWindow& editor, unsigned) {
    runDialog<CContextMenuDialog>(editor.hwnd, IDD_CONTEXT_ENTRIES);
}
