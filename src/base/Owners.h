// Small owners of system handles. Each releases what it holds in its
// destructor, sets it back to null, and cannot be copied.
#pragma once

#include <windows.h>
#include <commctrl.h>

#define VELMOR_NO_COPY(Class)          \
    Class(const Class&) = delete;      \
    Class& operator=(const Class&) = delete

class CViewFont {
public:
    CViewFont() = default;
    ~CViewFont() { release(); }
    VELMOR_NO_COPY(CViewFont);
    // Deletes any font held, remembers the DC and creates the view font for
    // it, `points` high at the window's dpi.
    int create(HDC forDc, unsigned points, DWORD characterSet, unsigned dpi);
    void release();

    HDC dc = nullptr;     // not owned
    HFONT font = nullptr; // owned
};

// An image list made with ImageList_Create, destroyed when replaced.
class CImageList {
public:
    CImageList() = default;
    ~CImageList() { reset(); }
    VELMOR_NO_COPY(CImageList);
    void reset(HIMAGELIST list = nullptr);
    HIMAGELIST get() const { return handle; }

private:
    HIMAGELIST handle = nullptr;
};

class CToolbar {
public:
    CToolbar() = default;
    ~CToolbar() { destroy(); }
    VELMOR_NO_COPY(CToolbar);
    void destroy();
    // Window height when visible, else 0.
    unsigned short toolbarHeight() const;

    HWND hwnd = nullptr;
    // The pictures at a DPI other than 96 (at 96 the toolbar holds its own).
    CImageList images;
};

class CScrollbar {
public:
    CScrollbar() = default;
    ~CScrollbar() { destroy(); }
    VELMOR_NO_COPY(CScrollbar);
    void destroy();
    void setScrollPos(int pos);
    int getScrollPos() const;
    int getTrackPos() const;
    int getScrollMax() const;
    int getScrollPage() const;
    unsigned short scrollBarWidth() const;

    HWND hwnd = nullptr;
};

class CStatusbar {
public:
    CStatusbar() = default;
    ~CStatusbar() { destroy(); }
    VELMOR_NO_COPY(CStatusbar);
    void destroy();
    void setParts();
    // printf-style text of one part; nothing without a window or a format.
    void setText(int part, const char* format, ...);
    // Client height when visible, else 0.
    unsigned short statusBarHeight() const;

    HWND hwnd = nullptr;
    HWND parent = nullptr; // not owned
};

class CPopupMenu {
public:
    CPopupMenu() = default;
    ~CPopupMenu() { menu = nullptr; }
    VELMOR_NO_COPY(CPopupMenu);
    explicit CPopupMenu(HMENU m) : menu(m) {}
    int attachSubmenu(HMENU parentMenu, int index);
    void check(UINT id);
    void enable(UINT id);
    void grey(UINT id);
    void set(UINT id, bool enabled) { enabled ? enable(id) : grey(id); }
    void track(int x, int y, UINT flags, HWND owner);

    HMENU menu = nullptr; // not owned
};

class CWaitCursor {
public:
    CWaitCursor() : previous(GetCursor()) { SetCursor(LoadCursor(nullptr, IDC_WAIT)); }
    ~CWaitCursor() { SetCursor(previous); }
    VELMOR_NO_COPY(CWaitCursor);

private:
    HCURSOR previous;
};

// Generic GDI object owner (brushes, pens, bitmaps).
template <typename H>
class CGdiObject {
public:
    explicit CGdiObject(H h = nullptr) : handle(h) {}
    ~CGdiObject() { reset(); }
    VELMOR_NO_COPY(CGdiObject);
    void reset(H h = nullptr) {
        if (handle) DeleteObject(handle);
        handle = h;
    }
    H get() const { return handle; }
    operator H() const { return handle; }

private:
    H handle;
};

// A memory DC made with CreateCompatibleDC, deleted when replaced or on
// scope exit.
class CMemoryDC {
public:
    CMemoryDC() = default;
    ~CMemoryDC() { reset(); }
    VELMOR_NO_COPY(CMemoryDC);
    void reset(HDC h = nullptr) {
        if (dc) DeleteDC(dc);
        dc = h;
    }
    HDC get() const { return dc; }
    operator HDC() const { return dc; }

private:
    HDC dc = nullptr;
};

// A window DC taken with GetDC and released on scope exit.
class CWindowDC {
public:
    explicit CWindowDC(HWND w) : wnd(w), dc(GetDC(w)) {}
    ~CWindowDC() { if (dc) ReleaseDC(wnd, dc); }
    VELMOR_NO_COPY(CWindowDC);
    operator HDC() const { return dc; }

private:
    HWND wnd;
    HDC dc;
};

// A registry key closed on scope exit; the one place keys are opened.
class CRegKey {
public:
    CRegKey() = default;
    ~CRegKey() { close(); }
    VELMOR_NO_COPY(CRegKey);
    // Opens root\path with this access (closing the key held before); false,
    // and no key, when it fails.
    bool open(HKEY root, const char* path, REGSAM access);
    // Opens root\path with full access, or creates it (with its missing
    // parents) for reading and writing. False, and no key, when neither works.
    bool openOrCreate(HKEY root, const char* path);
    void close() {
        if (key) RegCloseKey(key);
        key = nullptr;
    }
    HKEY key = nullptr;
};

// A kernel file handle closed on scope exit.
class CFileHandle {
public:
    CFileHandle() = default;
    explicit CFileHandle(HANDLE h) : handle(h) {}
    ~CFileHandle() { close(); }
    VELMOR_NO_COPY(CFileHandle);
    int open(const char* name, DWORD access, DWORD share, DWORD disposition);
    int write(const void* data, DWORD length);
    void close();
    bool valid() const { return handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle; }
    void reset(HANDLE h) { close(); handle = h; }

private:
    HANDLE handle = INVALID_HANDLE_VALUE;
};

// A FindFirstFile search, closed on scope exit.
class CFindHandle {
public:
    explicit CFindHandle(HANDLE h) : handle(h) {}
    ~CFindHandle() {
        if (handle != INVALID_HANDLE_VALUE) FindClose(handle);
    }
    VELMOR_NO_COPY(CFindHandle);
    bool valid() const { return handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle; }

private:
    HANDLE handle;
};

// The clipboard, open while this object lives. Close it (or let the owner go
// out of scope) before showing any message box: a box's modal loop must not
// run while the clipboard is held.
class CClipboard {
public:
    explicit CClipboard(HWND owner) : isOpen(OpenClipboard(owner) != 0) {}
    ~CClipboard() { close(); }
    VELMOR_NO_COPY(CClipboard);
    bool open() const { return isOpen; }
    void close() {
        if (isOpen) CloseClipboard();
        isOpen = false;
    }

private:
    bool isOpen;
};

// A global memory block, freed on scope exit unless released (for example
// to the clipboard, which then owns it).
class CGlobalMemory {
public:
    CGlobalMemory() = default;
    CGlobalMemory(UINT flags, SIZE_T bytes) : handle(GlobalAlloc(flags, bytes)) {}
    ~CGlobalMemory() { reset(); }
    VELMOR_NO_COPY(CGlobalMemory);
    HGLOBAL get() const { return handle; }
    HGLOBAL release() {
        HGLOBAL h = handle;
        handle = nullptr;
        return h;
    }
    void reset(HGLOBAL h = nullptr) {
        if (handle) GlobalFree(handle);
        handle = h;
    }

private:
    HGLOBAL handle = nullptr;
};

// A lock on a global block (owned elsewhere), unlocked on scope exit.
class CGlobalLock {
public:
    explicit CGlobalLock(HGLOBAL h) : handle(h), pointer(h ? GlobalLock(h) : nullptr) {}
    ~CGlobalLock() { unlock(); }
    VELMOR_NO_COPY(CGlobalLock);
    void* get() const { return pointer; }
    SIZE_T size() const { return handle ? GlobalSize(handle) : 0; }
    void unlock() {
        if (pointer) GlobalUnlock(handle);
        pointer = nullptr;
    }

private:
    HGLOBAL handle;
    void* pointer;
};
