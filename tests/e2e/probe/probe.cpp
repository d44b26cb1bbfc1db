// A small console tool for the end-to-end tests: lists the top-level windows
// of the Wine prefix with their controls' texts (as JSON lines), and presses
// buttons or sets texts in them. Windows of other processes of the same
// prefix answer EnumWindows, WM_GETTEXT and PostMessage.
#include <windows.h>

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

std::string text(HWND w) {
    char buf[4096] = {};
    DWORD_PTR got = 0;
    SendMessageTimeoutA(w, WM_GETTEXT, sizeof(buf), reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG,
                        1000, &got);
    return buf;
}

std::string className(HWND w) {
    char buf[128] = {};
    GetClassNameA(w, buf, sizeof(buf));
    return buf;
}

BOOL CALLBACK child(HWND w, LPARAM lp) {
    auto* out = reinterpret_cast<std::string*>(lp);
    if (!out->empty() && out->back() != '[') *out += ",";
    *out += "{\"id\":" + std::to_string(GetDlgCtrlID(w)) + ",\"class\":" + json(className(w)) +
            ",\"text\":" + json(text(w)) + ",\"visible\":" + (IsWindowVisible(w) ? "true" : "false") +
            ",\"enabled\":" + (IsWindowEnabled(w) ? "true" : "false") + "}";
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
                json(text(w)).c_str(), IsWindowEnabled(w) ? "true" : "false",
                (unsigned long)(UINT_PTR)GetWindow(w, GW_OWNER), r.left, r.top, r.right, r.bottom,
                controls.c_str());
    return TRUE;
}

HWND handleArg(const char* s) { return reinterpret_cast<HWND>(UINT_PTR(std::strtoul(s, nullptr, 10))); }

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
        return SetDlgItemTextA(w, std::atoi(argv[3]), argv[4]) ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "close") {
        return PostMessageA(handleArg(argv[2]), WM_CLOSE, 0, 0) ? 0 : 1;
    }
    if (argc >= 3 && std::string(argv[1]) == "argdump") {
        // Started as a program of a file type: writes the arguments it got
        // after the marker path, one per line, then its current folder.
        // Written beside the marker, then renamed: a reader never sees half of it.
        std::string part = std::string(argv[2]) + ".part";
        FILE* out = std::fopen(part.c_str(), "wb");
        if (!out) return 1;
        for (int i = 3; i < argc; ++i) std::fprintf(out, "arg:%s\n", argv[i]);
        char folder[MAX_PATH] = {};
        GetCurrentDirectoryA(sizeof(folder), folder);
        std::fprintf(out, "cwd:%s\n", folder);
        std::fclose(out);
        return MoveFileExA(part.c_str(), argv[2], MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: probe windows | press HWND ID | settext HWND ID TEXT | close HWND | "
                         "argdump OUTFILE ARGS...\n");
    return 2;
}
