// A small console tool for the end-to-end tests: lists the top-level windows
// of the Wine prefix with their controls' texts (as JSON lines), and presses
// buttons or sets texts in them. Windows of other processes of the same
// prefix answer EnumWindows, WM_GETTEXT and PostMessage.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string json(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c >= 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof(buf), "\\u%04x", c);
                out += buf;
            } else {
                out += char(c);
            }
        }
    }
    return out + "\"";
}

// A wide text as a JSON string: every code unit beyond ASCII as \uXXXX
// (a surrogate pair as two, which JSON readers join).
std::string jsonWide(const std::wstring& s) {
    std::string out = "\"";
    for (wchar_t c : s) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += char(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof(buf), "\\u%04x", unsigned(c));
            out += buf;
        }
    }
    return out + "\"";
}

// A top-level window's caption as the system holds it: a WM_GETTEXT to an
// ANSI window would give it in the code page, without the characters of a
// file name that the code page lacks.
std::wstring caption(HWND w) {
    WCHAR buf[4096] = {};
    int n = InternalGetWindowText(w, buf, 4096);
    return std::wstring(buf, n > 0 ? size_t(n) : 0);
}

// A control's text, asked wide: a message box that shows a file's name holds
// characters that an ANSI answer would lose.
std::string text(HWND w) {
    WCHAR buf[4096] = {};
    DWORD_PTR got = 0;
    SendMessageTimeoutW(w, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 1000, &got);
    return jsonWide(buf);
}

std::string className(HWND w) {
    char buf[128] = {};
    GetClassNameA(w, buf, sizeof(buf));
    return buf;
}

// ",\"checked\":true|false" for check boxes and radio buttons, else "".
std::string checkState(HWND w) {
    if (className(w) != "Button") return "";
    LONG type = GetWindowLongA(w, GWL_STYLE) & BS_TYPEMASK;
    if (type != BS_CHECKBOX && type != BS_AUTOCHECKBOX && type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON &&
        type != BS_3STATE && type != BS_AUTO3STATE)
        return "";
    DWORD_PTR state = 0;
    SendMessageTimeoutA(w, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 1000, &state);
    return std::string(",\"checked\":") + (state == BST_CHECKED ? "true" : "false");
}

// The number of items of a list view (a message without pointers, so it
// works across processes); nothing for other controls.
std::string itemCount(HWND w) {
    if (className(w) != "SysListView32") return "";
    return ",\"items\":" + std::to_string(SendMessageA(w, LVM_GETITEMCOUNT, 0, 0));
}

BOOL CALLBACK child(HWND w, LPARAM lp) {
    auto* out = reinterpret_cast<std::string*>(lp);
    if (!out->empty() && out->back() != '[') *out += ",";
    *out += "{\"id\":" + std::to_string(GetDlgCtrlID(w)) + ",\"class\":" + json(className(w)) +
            ",\"text\":" + text(w) + ",\"visible\":" + (IsWindowVisible(w) ? "true" : "false") +
            ",\"enabled\":" + (IsWindowEnabled(w) ? "true" : "false") + checkState(w) + itemCount(w) + "}";
    return TRUE;
}

BOOL CALLBACK top(HWND w, LPARAM) {
    if (!IsWindowVisible(w)) return TRUE;
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    RECT r;
    GetWindowRect(w, &r);
    std::string controls = "[";
    EnumChildWindows(w, child, reinterpret_cast<LPARAM>(&controls));
    controls += "]";
    std::printf("{\"hwnd\":%lu,\"pid\":%lu,\"class\":%s,\"title\":%s,\"enabled\":%s,"
                "\"owner\":%lu,\"rect\":[%ld,%ld,%ld,%ld],\"controls\":%s}\n",
                (unsigned long)(UINT_PTR)w, (unsigned long)pid, json(className(w)).c_str(),
                jsonWide(caption(w)).c_str(), IsWindowEnabled(w) ? "true" : "false",
                (unsigned long)(UINT_PTR)GetWindow(w, GW_OWNER), r.left, r.top, r.right, r.bottom,
                controls.c_str());
    return TRUE;
}

HWND handleArg(const char* s) { return reinterpret_cast<HWND>(UINT_PTR(std::strtoul(s, nullptr, 10))); }

// The target path of a shortcut file, read through the shell-link object.
int printLinkTarget(const char* file) {
    CoInitialize(nullptr);
    int result = 1;
    IShellLinkA* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* persist = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
            WCHAR wide[MAX_PATH];
            MultiByteToWideChar(CP_ACP, 0, file, -1, wide, MAX_PATH);
            char target[MAX_PATH] = {};
            if (SUCCEEDED(persist->Load(wide, STGM_READ)) && SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0))) {
                std::printf("%s\n", target);
                result = 0;
            }
            persist->Release();
        }
        link->Release();
    }
    CoUninitialize();
    return result;
}

// Runs a shell verb's command line as the Explorer does: the default value of
// the command key (HKCU\..., HKLM\... or HKCR\...) with %1 replaced by file.
int shellRun(const std::string& key, const std::string& file) {
    HKEY root = nullptr;
    size_t slash = key.find('\\');
    std::string rootName = key.substr(0, slash);
    if (rootName == "HKCU") root = HKEY_CURRENT_USER;
    if (rootName == "HKLM") root = HKEY_LOCAL_MACHINE;
    if (rootName == "HKCR") root = HKEY_CLASSES_ROOT;
    if (!root || slash == std::string::npos) return 2;
    char command[2048] = {};
    LONG size = sizeof(command);
    if (RegQueryValueA(root, key.substr(slash + 1).c_str(), command, &size) != ERROR_SUCCESS) return 1;
    std::string line = command;
    size_t at = line.find("%1");
    if (at == std::string::npos) return 1;
    line.replace(at, 2, file);
    STARTUPINFOA startup = {sizeof(startup)};
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return 1;
    std::printf("%lu %s\n", (unsigned long)process.dwProcessId, line.c_str());
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "windows") {
        EnumWindows(top, 0);
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "press") {
        HWND w = handleArg(argv[2]);
        int id = std::atoi(argv[3]);
        return PostMessageA(w, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                            reinterpret_cast<LPARAM>(GetDlgItem(w, id))) ? 0 : 1;
    }
    if (argc == 5 && std::string(argv[1]) == "settext") {
        HWND w = handleArg(argv[2]);
        // The wide command line: a file name may hold any character.
        int count = 0;
        LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
        if (!wide || count != 5) return 1;
        return SetDlgItemTextW(w, std::atoi(argv[3]), wide[4]) ? 0 : 1;
    }
    if (argc == 2 && std::string(argv[1]) == "clipboard") {
        // The clipboard's text as one JSON string (exit code 1 without text).
        if (!OpenClipboard(nullptr)) return 2;
        HANDLE data = GetClipboardData(CF_UNICODETEXT);
        const wchar_t* text = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
        if (text) std::printf("%s\n", jsonWide(text).c_str());
        if (text) GlobalUnlock(data);
        CloseClipboard();
        return text ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "close") {
        return PostMessageA(handleArg(argv[2]), WM_CLOSE, 0, 0) ? 0 : 1;
    }
    if (argc >= 3 && std::string(argv[1]) == "argdump") {
        // Started as a program of a file type: writes the arguments it got
        // after the marker path, one per line, then its current folder.
        // Written beside the marker, then renamed: a reader never sees half of it.
        // Read wide and written as UTF-8: a file name may hold any character.
        int count = 0;
        LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
        if (!wide || count != argc) return 1;
        auto utf8 = [](const wchar_t* text) {
            char buffer[8192] = {};
            WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof(buffer), nullptr, nullptr);
            return std::string(buffer);
        };
        std::wstring part = std::wstring(wide[2]) + L".part";
        FILE* out = _wfopen(part.c_str(), L"wb");
        if (!out) return 1;
        for (int i = 3; i < count; ++i) std::fprintf(out, "arg:%s\n", utf8(wide[i]).c_str());
        WCHAR folder[MAX_PATH] = {};
        GetCurrentDirectoryW(MAX_PATH, folder);
        std::fprintf(out, "cwd:%s\n", utf8(folder).c_str());
        std::fclose(out);
        return MoveFileExW(part.c_str(), wide[2], MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "client") {
        // The client area in screen coordinates: left top width height.
        HWND w = handleArg(argv[2]);
        RECT r;
        POINT origin = {0, 0};
        if (!GetClientRect(w, &r) || !ClientToScreen(w, &origin)) return 1;
        std::printf("%ld %ld %ld %ld\n", origin.x, origin.y, r.right, r.bottom);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "lnk") return printLinkTarget(argv[2]);
    if (argc == 4 && std::string(argv[1]) == "shellrun") return shellRun(argv[2], argv[3]);
    std::fprintf(stderr, "usage: probe windows | press HWND ID | settext HWND ID TEXT | close HWND | "
                         "argdump OUTFILE ARGS... | client HWND | lnk FILE | shellrun KEY FILE\n");
    return 2;
}
