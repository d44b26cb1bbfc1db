#include "integration/ShortcutsDialog.h"

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "integration/RegistryValues.h"
#include "base/ShellLink.h"
#include "integration/ShellLocations.h"
#include "integration/ShellText.h"
#include "resources/resource.h"
#include "base/ComOwners.h"
#include "shell/HexWindow.h"
#include "base/Dialog.h"
#include "base/LateLibraries.h"
#include "base/MessageBoxes.h"

namespace {

constexpr DWORD kFolderRoom = shell::kMaxFolderLength + 2;

// The value name under Shell Folders of each well-known folder button; the
// Windows folder comes from the system instead.
const char* shellFolderValue(unsigned button) {
    switch (button) {
    case IDC_SC_DESKTOP: return "Desktop";
    case IDC_SC_SENDTO: return "SendTo";
    case IDC_SC_STARTMENU: return "Start Menu";
    case IDC_SC_PROGRAMS: return "Programs";
    default: return nullptr;
    }
}

// The folder a string value names; false when it is missing, empty, of
// another type or too long.
bool readFolderValue(HKEY key, const char* name, std::string* folder) {
    char data[kFolderRoom] = {};
    DWORD size = sizeof(data) - 1;
    DWORD type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS)
        return false;
    data[size < sizeof(data) ? size : sizeof(data) - 1] = 0;
    if (type == REG_EXPAND_SZ) {
        char expanded[kFolderRoom];
        DWORD n = ExpandEnvironmentStringsA(data, expanded, sizeof(expanded));
        if (n == 0 || n > sizeof(expanded)) return false;
        return shell::folderOfValue({name, true, expanded}, folder);
    }
    return shell::folderOfValue({name, type == REG_SZ, std::string(data)}, folder);
}

void setBrowserState(HWND browser, bool canAdd, const char* status) {
    SendMessageA(browser, BFFM_ENABLEOK, 0, canAdd ? TRUE : FALSE);
    // Some browsers (Wine's) set OK themselves after asking this handler;
    // the same state once more from the queue comes after that.
    PostMessageA(browser, BFFM_ENABLEOK, 0, canAdd ? TRUE : FALSE);
    SendMessageA(browser, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(status));
}

int CALLBACK browseCallback(HWND browser, UINT msg, LPARAM lParam, LPARAM) {
    if (msg != BFFM_SELCHANGED) return 0;
    char path[MAX_PATH] = {};
    auto list = reinterpret_cast<LPCITEMIDLIST>(lParam);
    std::string link;
    if (list && late::SHGetPathFromIDListA(list, path) && late::PathIsDirectoryA(path)) link = shell::linkPathFor(path);
    if (link.empty())
        setBrowserState(browser, false, "Shortcut can not be added to this folder!");
    else if (late::PathFileExistsA(link.c_str()))
        setBrowserState(browser, false, "This folder already contains a shortcut!");
    else
        setBrowserState(browser, true, "Shortcut can be added to this folder!");
    return 0;
}

class CShortcutsDialog : public CDialog {
private:
    BOOL onInit() override {
        list = item(IDC_SC_LIST);
        SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
        CRegKey key;
        if (!key.openOrCreate(shortcutsLocation.root, shortcutsLocation.path)) {
            showErrorBox(dlg, "Could not read shortcuts from registry!");
            end(-1);
            return TRUE;
        }
        for (const shell::RegistryValue& value : readValues(key.key)) {
            std::string folder;
            if (shell::folderOfValue(value, &folder) && late::PathIsDirectoryA(folder.c_str()) && !listed(folder))
                append(folder);
        }
        return TRUE;
    }

    // "&Close", Escape and the close box.
    void onCancel() override {
        writeShortcutLinks(folders());
        end(0);
    }

    bool onCommand(unsigned id, unsigned code) override {
        switch (id) {
        case IDC_SC_DESKTOP: case IDC_SC_SENDTO: case IDC_SC_STARTMENU: case IDC_SC_PROGRAMS:
        case IDC_SC_WINDOWS:
            addWellKnown(id);
            return true;
        case IDC_SC_ADD:
            browse();
            return true;
        case IDC_SC_REMOVE:
            removeSelected();
            return true;
        default:
            return false;
        }
    }

    bool onMessage(UINT msg, WPARAM, LPARAM lParam, INT_PTR* result) override {
        if (msg != WM_NOTIFY) return false;
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->idFrom != IDC_SC_LIST || header->code != LVN_KEYDOWN) return false;
        if (reinterpret_cast<NMLVKEYDOWN*>(lParam)->wVKey != VK_DELETE) return false;
        removeSelected();
        *result = TRUE;
        return true;
    }

    void addWellKnown(unsigned button) {
        std::string folder;
        if (button == IDC_SC_WINDOWS) {
            char path[MAX_PATH];
            UINT n = GetWindowsDirectoryA(path, sizeof(path));
            if (n == 0 || n >= sizeof(path)) return;
            folder = path;
        } else {
            CRegKey key;
            if (!key.open(shellFoldersLocation.root, shellFoldersLocation.path, KEY_READ)) {
                showErrorBox(dlg, "Could not save shortcuts to registry!");
                return;
            }
            if (!readFolderValue(key.key, shellFolderValue(button), &folder)) return;
        }
        if (listed(folder)) {
            showInfoBox(dlg, "There is already a link in that folder!");
            return;
        }
        if (!store(folder)) {
            showErrorBox(dlg, "Could not save shortcut to registry!");
            return;
        }
        append(folder);
    }

    void browse() {
        writeShortcutLinks(folders());
        CComScope com;
        char display[MAX_PATH] = {};
        BROWSEINFOA info = {};
        info.hwndOwner = dlg;
        info.pidlRoot = nullptr;
        info.pszDisplayName = display;
        info.lpszTitle = "Add a Shortcut to Velmor to";
        info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
        info.lpfn = browseCallback;
        CItemIdList chosen(late::SHBrowseForFolderA(&info));
        char path[MAX_PATH] = {};
        if (!chosen.get() || !late::SHGetPathFromIDListA(chosen.get(), path)) return;
        std::string folder = path;
        if (folder.empty() || folder.size() > shell::kMaxFolderLength) return;
        if (listed(folder)) {
            showInfoBox(dlg, "There is already a link in that folder!");
            return;
        }
        append(folder);
        store(folder);  // without the key the shortcut is still written at close
    }

    void removeSelected() {
        if (SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0) == 0) {
            showInfoBox(dlg, "No shortcut selected to delete!");
            return;
        }
        for (;;) {
            int index = int(SendMessageA(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
            if (index < 0) break;
            std::string folder = itemText(index);
            if (!SendMessageA(list, LVM_DELETEITEM, WPARAM(index), 0)) break;
            CRegKey key;
            if (!key.open(shortcutsLocation.root, shortcutsLocation.path, KEY_ALL_ACCESS)) {
                showErrorBox(dlg, "Could not save shortcuts to registry!");
                continue;
            }
            // All names first: deleting while enumerating by index would
            // skip the value after each one deleted.
            for (const std::string& name : shell::valuesNamingFolder(readValues(key.key), folder))
                RegDeleteValueA(key.key, name.c_str());
            key.close();
            std::string link = shell::linkPathFor(folder);
            if (!link.empty()) DeleteFileA(link.c_str());
        }
    }

    // Stores the folder under the lowest free value name.
    bool store(const std::string& folder) {
        CRegKey key;
        if (!key.openOrCreate(shortcutsLocation.root, shortcutsLocation.path)) return false;
        std::vector<std::string> names;
        for (const shell::RegistryValue& value : readValues(key.key)) names.push_back(value.name);
        std::string name = shell::lowestFreeValueName(names);
        return RegSetValueExA(key.key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                              DWORD(folder.size() + 1)) == ERROR_SUCCESS;
    }

    bool listed(const std::string& folder) const {
        for (const std::string& entry : folders())
            if (shell::sameFolder(entry, folder)) return true;
        return false;
    }

    void append(const std::string& folder) {
        LVITEMA entry = {};
        entry.mask = LVIF_TEXT;
        entry.iItem = int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        entry.pszText = const_cast<char*>(folder.c_str());
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&entry));
    }

    std::string itemText(int index) const {
        char text[kFolderRoom] = {};
        LVITEMA entry = {};
        entry.pszText = text;
        entry.cchTextMax = sizeof(text);
        SendMessageA(list, LVM_GETITEMTEXTA, WPARAM(index), reinterpret_cast<LPARAM>(&entry));
        return text;
    }

    std::vector<std::string> folders() const {
        std::vector<std::string> all;
        int count = int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) all.push_back(itemText(i));
        return all;
    }

    HWND list = nullptr;
};

}  // namespace

void writeShortcutLinks(const std::vector<std::string>& folders) {
    char program[kPathSize];
    DWORD length = programPathSource(program, kPathSize);
    if (shell::wholeModulePath(length, kPathSize)) {
        program[length] = 0;
        for (const std::string& folder : folders) {
            std::string link = shell::linkPathFor(folder);
            if (!link.empty()) createShellLink(program, link.c_str());
        }
    }
    deleteKeyIfEmpty(shortcutsLocation.root, shortcutsLocation.path);
}

void shortcutsCommand(CHexWindow& editor, unsigned) {
    // Start-up registers the bar classes only.
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    runDialog<CShortcutsDialog>(editor.hwnd, IDD_SHORTCUTS);
}
