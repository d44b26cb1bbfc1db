#include "integration/ShortcutsDialog.h"

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cwchar>

#include "base/WideFiles.h"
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

// Room for 259 characters, the terminator and one byte more, so that a text one character too long
// arrives whole and is rejected by its length.
constexpr DWORD kFolderRoom = shell::kMaxFolderLength + 2;

// The value name under Shell Folders of each well-known folder button; the
// Windows folder comes from the system instead.
const char* shellFolderValue(unsigned button) {
    switch (button) {
    case IDC_SC_DESKTOP: return "Desktop";
    case IDC_SC_SENDTO: return "SendTo";
    case IDC_SC_STARTMENU: return "Start Menu";
    case IDC_SC_PROGRAMS: return "Programs";
    // addWellKnown handles the Windows button before it asks here, so this null does not reach the
    // registry call.
    default: return nullptr;
    }
}

// The folder a string value names; false when it is missing, empty, of
// another type or too long.
bool readFolderValue(HKEY key, const char* name, std::string* folder) {
    // Wide: the folders of a user named in another script hold its name.
    WCHAR data[kFolderRoom] = {};
    DWORD size = sizeof(data) - sizeof(WCHAR);
    DWORD type = 0;
    if (RegQueryValueExW(key, wide::text(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data), &size) !=
        ERROR_SUCCESS)
        return false;
    data[size / sizeof(WCHAR) < kFolderRoom ? size / sizeof(WCHAR) : kFolderRoom - 1] = 0;
    if (type == REG_EXPAND_SZ) {
        WCHAR expanded[kFolderRoom];
        DWORD n = ExpandEnvironmentStringsW(data, expanded, kFolderRoom);
        if (n == 0 || n > kFolderRoom) return false;
        return shell::folderOfValue({name, true, wide::utf8(expanded)}, folder);
    }
    return shell::folderOfValue({name, type == REG_SZ, wide::utf8(data)}, folder);
}

void setBrowserState(HWND browser, bool canAdd, const char* status) {
    SendMessageA(browser, BFFM_ENABLEOK, 0, canAdd ? TRUE : FALSE);
    // Some browsers (Wine's) set OK themselves after asking this handler;
    // the same state once more from the queue comes after that.
    PostMessageA(browser, BFFM_ENABLEOK, 0, canAdd ? TRUE : FALSE);
    SendMessageW(browser, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(wide::text(status).c_str()));
}

int CALLBACK browseCallback(HWND browser, UINT msg, LPARAM lParam, LPARAM) {
    if (msg != BFFM_SELCHANGED) return 0;
    WCHAR path[MAX_PATH] = {};
    auto list = reinterpret_cast<LPCITEMIDLIST>(lParam);
    std::string link;
    if (list && late::SHGetPathFromIDListW(list, path) && wide::isFolder(wide::utf8(path)))
        link = shell::linkPathFor(wide::utf8(path));
    if (link.empty())
        setBrowserState(browser, false, "Shortcut can not be added to this folder!");
    else if (wide::exists(link))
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
            if (shell::folderOfValue(value, &folder) && wide::isFolder(folder) && !listed(folder))
                append(folder);
        }
        return TRUE;
    }

    // "&Close", Escape and the close box.
    void onCancel() override {
        // Existing links are written again too, so they follow the program when its path has
        // changed.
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
        // The larger structure may be read only after the code check above, since other
        // notifications carry different data behind the header.
        if (reinterpret_cast<NMLVKEYDOWN*>(lParam)->wVKey != VK_DELETE) return false;
        removeSelected();
        *result = TRUE;
        return true;
    }

    void addWellKnown(unsigned button) {
        std::string folder;
        if (button == IDC_SC_WINDOWS) {
            WCHAR path[MAX_PATH];
            UINT n = GetWindowsDirectoryW(path, MAX_PATH);
            if (n == 0 || n >= MAX_PATH) return;
            folder = wide::utf8(path);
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
        WCHAR display[MAX_PATH] = {};
        BROWSEINFOW info = {};
        info.hwndOwner = dlg;
        info.pidlRoot = nullptr;
        info.pszDisplayName = display;
        info.lpszTitle = L"Add a Shortcut to Velmor to";
        info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
        info.lpfn = browseCallback;
        CItemIdList chosen(late::SHBrowseForFolderW(&info));
        WCHAR path[MAX_PATH] = {};
        if (!chosen.get() || !late::SHGetPathFromIDListW(chosen.get(), path)) return;
        std::string folder = wide::utf8(path);
        if (folder.empty() || std::wcslen(path) > shell::kMaxFolderLength) return;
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
            if (!link.empty()) wide::deleteFile(link);
        }
    }

    // Stores the folder under the lowest free value name.
    bool store(const std::string& folder) {
        CRegKey key;
        if (!key.openOrCreate(shortcutsLocation.root, shortcutsLocation.path)) return false;
        std::vector<std::string> names;
        for (const shell::RegistryValue& value : readValues(key.key)) names.push_back(value.name);
        std::string name = shell::lowestFreeValueName(names);
        const std::wstring path = wide::text(folder);
        return RegSetValueExW(key.key, wide::text(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                              DWORD((path.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }

    bool listed(const std::string& folder) const {
        // The rows are read afresh at each call, so the answer includes additions and removals
        // made since the dialog opened.
        for (const std::string& entry : folders())
            if (shell::sameFolder(entry, folder)) return true;
        return false;
    }

    void append(const std::string& folder) {
        // Wide items: the folder's name may hold any character.
        std::wstring text = wide::text(folder);
        LVITEMW entry = {};
        entry.mask = LVIF_TEXT;
        entry.iItem = int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        entry.pszText = &text[0];
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&entry));
    }

    std::string itemText(int index) const {
        WCHAR text[kFolderRoom] = {};
        LVITEMW entry = {};
        entry.pszText = text;
        entry.cchTextMax = kFolderRoom;
        SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(index), reinterpret_cast<LPARAM>(&entry));
        return wide::utf8(text);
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
    // Without a whole program path no links are written, since they would start the wrong file,
    // but the empty key is still cleaned up below.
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
