// The floor of a start-up: a window that paints one line of text, built with
// nothing but USER32, GDI32 and KERNEL32. bench_startup starts it beside
// Velmor.exe. With a file on its command line it does what showing a file
// takes at the least: it reads the whole file into a fresh buffer, puts the
// file's full path in its title and paints the rows of the file that fit the
// window (offsets, hex digits, characters) in a fixed-pitch font of 10 points,
// double-buffered (TrivialRows.h).
// Built with TRIVIAL_COMMON_CONTROLS (bench_trivial_window_cc6.exe) it carries
// Velmor's manifest and initialises the common controls' bar classes first,
// as Velmor must for its toolbar and status bar, and creates none of them.
// Built with TRIVIAL_BARS as well (bench_trivial_window_bars.exe) it also
// shows what Velmor's frame shows around its rows, made once and drawn by
// the system: a menu bar of the same seven menus, a flat toolbar of the
// same picture strip and buttons, a status bar of five parts with a size
// grip, and a vertical scroll bar. What Velmor's start costs beyond it is
// Velmor's own work.
#include <windows.h>
#ifdef TRIVIAL_COMMON_CONTROLS
#include <commctrl.h>
#endif
#ifdef TRIVIAL_BARS
#include "resource.h"
#endif

#include "TrivialRows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
char line[80] = "0000000  00 00 00 00";
TrivialRows rows;  // with a file: its bytes

#ifdef TRIVIAL_BARS
HWND toolbar = nullptr, statusbar = nullptr, scrollbar = nullptr;

// The bars, made hidden-parent before the first show as Velmor makes them.
void makeBars(HWND w, HINSTANCE instance) {
    HMENU menu = CreateMenu();
    for (const char* name : {"&File", "&Edit", "&Bookmarks", "&View", "&Options", "&Tools", "&?"}) {
        HMENU popup = CreatePopupMenu();
        AppendMenuA(popup, MF_STRING, 100, "Item");
        AppendMenuA(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), name);
    }
    SetMenu(w, menu);
    statusbar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | CCS_BOTTOM, "", w, 0);
    // Velmor's five parts with texts of their length.
    int parts[5] = {110, 220, 400, 520, -1};
    const char* texts[5] = {"Offset: 0=0x0", "Bits: 10111001", "Unsigned B:185, W:36793", "File Size: 1.024 Bytes",
                            "LITTLE / ANSI / OVR"};
    SendMessageA(statusbar, SB_SETPARTS, 5, reinterpret_cast<LPARAM>(parts));
    for (int i = 0; i < 5; ++i) SendMessageA(statusbar, SB_SETTEXTA, i, reinterpret_cast<LPARAM>(texts[i]));
    scrollbar = CreateWindowExA(0, "scrollbar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, 0, 0, w, nullptr,
                                instance, nullptr);
    SCROLLINFO info = {sizeof(info), SIF_ALL, 0, 63, 20, 0, 0};
    SetScrollInfo(scrollbar, SB_CTL, &info, FALSE);
    // Velmor's strip: twelve pictures, sixteen entries with four separators.
    static const int pictures[16] = {0, 1, 2, -1, 10, 11, -1, 3, 4, 5, 6, -1, 7, 8, -1, 9};
    TBBUTTON buttons[16] = {};
    for (int i = 0; i < 16; ++i) {
        buttons[i].iBitmap = pictures[i] < 0 ? 0 : pictures[i];
        buttons[i].idCommand = pictures[i] < 0 ? 0 : 200 + i;
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = pictures[i] < 0 ? BTNS_SEP : BTNS_BUTTON;
    }
    toolbar = CreateToolbarEx(w, WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_WRAPABLE | TBSTYLE_TOOLTIPS, 0, 12,
                              instance, IDB_TOOLBAR, buttons, 16, 16, 17, 16, 16, sizeof(TBBUTTON));
}

// Toolbar on top, status bar at the bottom, the scroll bar at the right
// between them.
void layOutBars(HWND w) {
    SendMessageA(toolbar, TB_AUTOSIZE, 0, 0);
    SendMessageA(statusbar, WM_SIZE, 0, 0);
    RECT client, top, bottom;
    GetClientRect(w, &client);
    GetWindowRect(toolbar, &top);
    GetWindowRect(statusbar, &bottom);
    const int above = top.bottom - top.top, below = bottom.bottom - bottom.top;
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    MoveWindow(scrollbar, client.right - width, above, width, client.bottom - above - below, TRUE);
}
#endif

LRESULT CALLBACK proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
#ifdef TRIVIAL_BARS
    case WM_SIZE:
        if (toolbar) layOutBars(w);
        return 0;
#endif
    case WM_PAINT: {
        if (rows.bytes) {
            rows.paint(w);
            return 0;
        }
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        TextOutA(dc, 4, 4, line, int(std::strlen(line)));
        EndPaint(w, &ps);
        return 0;
    }
    case WM_CLOSE: DestroyWindow(w); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(w, msg, wp, lp);
    }
}

// Reads the file named by the command line; its full path becomes the
// title. Empty when there is no file or it cannot be read.
std::string readFile(const char* commandLine) {
    std::string name;
    for (const char* c = commandLine; *c; ++c)
        if (*c != '"') name += *c;
    if (name.empty()) return "";
    char full[MAX_PATH];
    if (!GetFullPathNameA(name.c_str(), MAX_PATH, full, nullptr)) return "";
    HANDLE file = CreateFileA(full, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return "";
    DWORD size = GetFileSize(file, nullptr);
    auto* bytes = static_cast<unsigned char*>(std::malloc(size + 1));
    DWORD got = 0;
    bool read = bytes && ReadFile(file, bytes, size, &got, nullptr);
    CloseHandle(file);
    if (read) {
        rows.bytes = bytes;
        rows.size = got;
    } else {
        std::free(bytes);
    }
    return read ? std::string("Trivial - [") + full + "]" : "";
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
#ifdef TRIVIAL_COMMON_CONTROLS
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);
#endif
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "TrivialWindow";
    RegisterClassA(&wc);
#ifdef TRIVIAL_BARS
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;  // as Velmor's frame
#else
    const DWORD style = WS_OVERLAPPEDWINDOW;
#endif
    HWND w = CreateWindowA("TrivialWindow", "Trivial", style, 100, 100, 640, 480, nullptr, nullptr, instance,
                           nullptr);
#ifdef TRIVIAL_BARS
    makeBars(w, instance);
    layOutBars(w);
#endif
    if (commandLine && *commandLine) {
        std::string title = readFile(commandLine);
        if (!title.empty()) SetWindowTextA(w, title.c_str());
        if (rows.bytes) {
            HDC screen = GetDC(nullptr);
            const unsigned dpi = unsigned(GetDeviceCaps(screen, LOGPIXELSY));
            ReleaseDC(nullptr, screen);
            rows.makeFont(w, 10, dpi);
        }
    }
    ShowWindow(w, SW_SHOW);
    UpdateWindow(w);
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return 0;
}
