/*
 * Implements the out-of-line parts of the handle owners: taking a new handle after dropping the
 * old one, giving it back, and the small queries and updates on the windows and menus behind them.
 * An empty owner holds null, or INVALID_HANDLE_VALUE for a file. The bar and menu methods test for
 * that first, so a call on a bar or menu that does not exist does nothing or returns a fixed
 * value. Releasing resets the member, which lets a destructor run after an explicit release.
 */
#include "base/Owners.h"

#include <commctrl.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/MessageBoxes.h"
#include "base/WideFiles.h"

int CViewFont::create(HDC forDc, unsigned points, DWORD characterSet, unsigned dpi) {
    release();
    dc = forDc;
    // A negative height asks for the character height without internal leading, and 72 points make
    // an inch: 10 points at 96 dpi give -MulDiv(10, 96, 72) = -13.
    int height = -MulDiv(int(points), int(dpi), 72);
    font = CreateFontA(height, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, characterSet,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH,
                       nullptr);
    return font != nullptr;
}

void CViewFont::release() {
    if (font) DeleteObject(font);
    font = nullptr;
    dc = nullptr;
}

// The held list is destroyed even when list is the same handle, so pass a different list or null.
void CImageList::reset(HIMAGELIST list) {
    if (handle) ImageList_Destroy(handle);
    handle = list;
}

bool CRegKey::open(HKEY root, const char* path, REGSAM access) {
    close();
    if (RegOpenKeyExA(root, path, 0, access, &key) == ERROR_SUCCESS) return true;
    // Null keeps close() from closing a key that was never opened.
    key = nullptr;
    return false;
}

bool CRegKey::openOrCreate(HKEY root, const char* path) {
    // Full access can be refused for a key that exists; the create call then opens that key with
    // the narrower read and write rights.
    if (open(root, path, KEY_ALL_ACCESS)) return true;
    if (RegCreateKeyExA(root, path, 0, const_cast<char*>(""), REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                        nullptr, &key, nullptr) == ERROR_SUCCESS)
        return true;
    key = nullptr;
    return false;
}

void CToolbar::destroy() {
    if (hwnd) DestroyWindow(hwnd);
    hwnd = nullptr;
    // The toolbar window does not own its image list, so the list goes only after the window that
    // draws from it.
    images.reset();
}

namespace {
// Shown by its own style: the bars keep their height while the frame itself
// is still hidden, so the layout made before the frame is shown already
// holds when it appears.
bool barShown(HWND bar) { return bar && (GetWindowLongA(bar, GWL_STYLE) & WS_VISIBLE) != 0; }
}  // namespace

unsigned short CToolbar::toolbarHeight() const {
    if (!barShown(hwnd)) return 0;
    RECT r;
    GetWindowRect(hwnd, &r);
    return (unsigned short)(r.bottom - r.top);
}

void CScrollbar::destroy() {
    if (hwnd) DestroyWindow(hwnd);
    hwnd = nullptr;
}

void CScrollbar::setScrollPos(int pos) {
    if (!hwnd) return;
    // The range is read first because the call below writes SIF_RANGE too: nMax keeps its value
    // while nMin becomes 0. SIF_DISABLENOSCROLL greys the bar instead of hiding it when there is
    // nothing to scroll.
    SCROLLINFO si = {sizeof(si), SIF_RANGE};
    GetScrollInfo(hwnd, SB_CTL, &si);
    si.fMask = SIF_RANGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nPos = pos;
    SetScrollInfo(hwnd, SB_CTL, &si, TRUE);
}

int CScrollbar::getScrollPos() const {
    if (!hwnd) return -1;
    SCROLLINFO si = {sizeof(si), SIF_POS};
    GetScrollInfo(hwnd, SB_CTL, &si);
    return si.nPos;
}

int CScrollbar::getTrackPos() const {
    if (!hwnd) return -1;
    // The full 32-bit thumb position during a drag; the scroll messages themselves carry only 16
    // bits of it.
    SCROLLINFO si = {sizeof(si), SIF_TRACKPOS};
    GetScrollInfo(hwnd, SB_CTL, &si);
    return si.nTrackPos;
}

int CScrollbar::getScrollMax() const {
    if (!hwnd) return -1;
    SCROLLINFO si = {sizeof(si), SIF_RANGE};
    GetScrollInfo(hwnd, SB_CTL, &si);
    return si.nMax;
}

int CScrollbar::getScrollPage() const {
    if (!hwnd) return -1;
    SCROLLINFO si = {sizeof(si), SIF_PAGE};
    GetScrollInfo(hwnd, SB_CTL, &si);
    return int(si.nPage);
}

unsigned short CScrollbar::scrollBarWidth() const {
    if (!hwnd) return 0;
    RECT r;
    GetClientRect(hwnd, &r);
    return (unsigned short)(r.right - r.left);
}

void CStatusbar::destroy() {
    if (hwnd) DestroyWindow(hwnd);
    hwnd = nullptr;
    parent = nullptr;
}

void CStatusbar::setText(int part, const char* format, ...) {
    if (!hwnd || !format) return;
    // Room for the format's length plus 511 characters and the terminator; vsnprintf cuts longer
    // text.
    size_t size = std::strlen(format) + 512;
    char* text = static_cast<char*>(std::malloc(size));
    if (!text) {
        showErrorBox(parent, "Could not allocate enough memory!");
        return;
    }
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, size, format, args);
    va_end(args);
    SendMessageA(hwnd, SB_SETTEXTA, WPARAM(part), reinterpret_cast<LPARAM>(text));
    std::free(text);
}

unsigned short CStatusbar::statusBarHeight() const {
    if (!barShown(hwnd)) return 0;
    RECT r;
    GetClientRect(hwnd, &r);
    return (unsigned short)(r.bottom - r.top);
}

int CPopupMenu::attachSubmenu(HMENU parentMenu, int index) {
    if (!parentMenu) return 0;
    // The submenu still belongs to parentMenu. An index without a submenu leaves null here, which
    // turns the other methods into no-ops.
    menu = GetSubMenu(parentMenu, index);
    return menu != nullptr;
}

// Checked, enabled and grey exclude each other: checking also enables the item, and the other two
// remove the check mark.
void CPopupMenu::check(UINT id) {
    if (!menu) return;
    EnableMenuItem(menu, id, MF_BYCOMMAND | MF_ENABLED);
    CheckMenuItem(menu, id, MF_BYCOMMAND | MF_CHECKED);
}

void CPopupMenu::enable(UINT id) {
    if (!menu) return;
    EnableMenuItem(menu, id, MF_BYCOMMAND | MF_ENABLED);
    CheckMenuItem(menu, id, MF_BYCOMMAND | MF_UNCHECKED);
}

void CPopupMenu::grey(UINT id) {
    if (!menu) return;
    EnableMenuItem(menu, id, MF_BYCOMMAND | MF_GRAYED);
    CheckMenuItem(menu, id, MF_BYCOMMAND | MF_UNCHECKED);
}

void CPopupMenu::track(int x, int y, UINT flags, HWND owner) {
    if (!menu) return;
    // The result is dropped, so the choice has to reach owner as WM_COMMAND; TPM_RETURNCMD in
    // flags would lose it.
    TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
}

int CFileHandle::open(const char* name, DWORD access, DWORD share, DWORD disposition) {
    close();
    handle = wide::createFile(name, access, share, disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN);
    return handle != INVALID_HANDLE_VALUE;
}

int CFileHandle::write(const void* data, DWORD length) {
    if (handle == INVALID_HANDLE_VALUE || !data || length == 0) return 0;
    DWORD written = 0;
    // Only a complete write counts: 60 bytes written of 100 return 0, although the file position
    // has moved on.
    return WriteFile(handle, data, length, &written, nullptr) && written == length;
}

void CFileHandle::close() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
}
