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
#include <windows.h>
#ifdef TRIVIAL_COMMON_CONTROLS
#include <commctrl.h>
#endif

#include "TrivialRows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
char line[80] = "0000000  00 00 00 00";
TrivialRows rows;  // with a file: its bytes

LRESULT CALLBACK proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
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
    HWND w = CreateWindowA("TrivialWindow", "Trivial", WS_OVERLAPPEDWINDOW, 100, 100, 640, 480, nullptr, nullptr,
                           instance, nullptr);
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
