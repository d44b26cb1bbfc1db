// The frame window's class, creation and placement.
#include "shell/HexWindow.h"

#include <commctrl.h>

#include "base/MessageBoxes.h"
#include "shell/StatusParts.h"

CWindow::~CWindow() { destroy(); }

int CWindow::create(int iconId, WNDPROC proc, int menuId, int x, int y, int cx, int cy) {
    destroy();
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
    wc.hInstance = theInstance;
    wc.hIcon = LoadIconA(theInstance, MAKEINTRESOURCEA(iconId));
    wc.hIconSm = static_cast<HICON>(
        LoadImageA(theInstance, MAKEINTRESOURCEA(iconId), IMAGE_ICON, 16, 16, 0));
    wc.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
    wc.hbrBackground = nullptr;
    wc.lpszMenuName = MAKEINTRESOURCEA(menuId);
    wc.lpszClassName = "CWindow Class";
    WNDCLASSEXA existing;
    if (!GetClassInfoExA(theInstance, wc.lpszClassName, &existing) && !RegisterClassExA(&wc)) {
        showErrorBox(nullptr, "Could not register window class!");
        return 0;
    }
    // Made where it is to be shown: a later move of the frame, even hidden,
    // costs milliseconds under Wine and lays its child windows out again.
    hwnd = CreateWindowExA(0, wc.lpszClassName, "CWindow", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, short(x),
                           short(y), (unsigned short)cx, (unsigned short)cy, nullptr, nullptr, theInstance,
                           nullptr);
    if (!hwnd) {
        showErrorBox(nullptr, "Could not create main window!");
        return 0;
    }
    return 1;
}

void CWindow::destroy() {
    // The handle stays set while DestroyWindow sends its messages and is cleared afterwards, which
    // makes a repeated call, such as the destructor's, do nothing.
    if (hwnd) DestroyWindow(hwnd);
    hwnd = nullptr;
}

// Coordinates travel as 16-bit words; sign-extend them back so a frame on a
// monitor left of or above the primary one keeps its place.
void CWindow::setPlacement(int x, int y, int cx, int cy) {
    if (!hwnd) return;
    RECT now;
    if (GetWindowRect(hwnd, &now) && now.left == short(x) && now.top == short(y) &&
        now.right - now.left == (unsigned short)cx && now.bottom - now.top == (unsigned short)cy)
        return;
    // One move for place and size (each move costs milliseconds under Wine,
    // even of a hidden window).
    SetWindowPos(hwnd, nullptr, short(x), short(y), (unsigned short)cx, (unsigned short)cy, SWP_NOZORDER);
}

RECT CWindow::clientRect() const {
    // Without a window the caller gets an empty rectangle.
    RECT r = {0, 0, 0, 0};
    if (hwnd) GetClientRect(hwnd, &r);
    return r;
}

// The status bar owner lives in the base folder; where its parts end is the
// shell's rule (StatusParts), so the one member that applies it is here.
void CStatusbar::setParts() {
    if (!hwnd) return;
    RECT r = {0, 0, 0, 0};
    if (parent) GetClientRect(parent, &r);
    int w = r.right - r.left;
    int edges[3];
    statusPartEdges(w, 0, 0, 0, edges);
    SendMessageA(hwnd, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
}
