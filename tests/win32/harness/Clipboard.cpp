/*
 * Fills, reads and occupies the Windows clipboard on behalf of tests. The setters share one
 * pattern: open for the owner window, empty, hand over handles, close; a handle the clipboard
 * accepts belongs to the system, and one it refuses is freed here. The readers copy data out
 * before closing, since the handles stay the clipboard's. ClipboardHolder runs a second thread
 * steered by events to keep the clipboard open, and ClipboardViewer joins the viewer chain to
 * count notices and pass them on.
 */
#include "harness/Clipboard.h"

#include <cstring>

namespace harness {

// EmptyClipboard also makes the window that opened the clipboard its owner.
bool emptyClipboard(HWND owner) {
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    CloseClipboard();
    return true;
}

bool setClipboardText(HWND owner, const char* text) {
    // The terminating zero is part of the block, as CF_TEXT requires.
    const size_t size = std::strlen(text) + 1;
    return setClipboardData(owner, CF_TEXT, std::vector<uint8_t>(text, text + size));
}

// One format that fails does not stop the others; they are still placed and the result is false.
bool setClipboardData(HWND owner, const std::vector<std::pair<UINT, std::vector<uint8_t>>>& formats) {
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    bool given = true;
    for (const auto& format : formats) {
        const std::vector<uint8_t>& bytes = format.second;
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        if (!memory) {
            given = false;
            continue;
        }
        // A moveable block of size 0 has no memory to lock, so the copy is skipped for empty
        // bytes.
        if (!bytes.empty()) {
            void* p = GlobalLock(memory);
            if (p) std::memcpy(p, bytes.data(), bytes.size());
            GlobalUnlock(memory);
        }
        // Ownership passes to the system only on success, so a refused block must be freed here.
        if (!SetClipboardData(format.first, memory)) {
            GlobalFree(memory);
            given = false;
        }
    }
    CloseClipboard();
    return given;
}

bool setClipboardData(HWND owner, UINT format, const std::vector<uint8_t>& bytes) {
    return setClipboardData(owner, {{format, bytes}});
}

namespace {

// A small object of the kind format names, for the clipboard to own; null
// for formats that are no handle of this kind.
HANDLE makeHandleData(UINT format) {
    switch (format) {
    case CF_BITMAP: {
        HDC screen = GetDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
        ReleaseDC(nullptr, screen);
        return bitmap;
    }
    case CF_PALETTE: {
        // LOGPALETTE declares room for a single entry, so this struct repeats its layout with two,
        // black and white.
        struct {
            WORD version, entries;
            PALETTEENTRY colors[2];
        } palette = {0x300, 2, {{0, 0, 0, 0}, {255, 255, 255, 0}}};
        return CreatePalette(reinterpret_cast<LOGPALETTE*>(&palette));
    }
    case CF_ENHMETAFILE: {
        HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        if (!dc) return nullptr;
        Rectangle(dc, 0, 0, 10, 10);
        return CloseEnhMetaFile(dc);
    }
    case CF_METAFILEPICT: {
        HDC dc = CreateMetaFileA(nullptr);
        if (!dc) return nullptr;
        Rectangle(dc, 0, 0, 10, 10);
        HMETAFILE metafile = CloseMetaFile(dc);
        // The clipboard format is a memory block that refers to a metafile, so two objects are
        // made. If the block cannot be allocated, the metafile is deleted here.
        HGLOBAL memory = metafile ? GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT)) : nullptr;
        if (!memory) {
            if (metafile) DeleteMetaFile(metafile);
            return nullptr;
        }
        auto* picture = static_cast<METAFILEPICT*>(GlobalLock(memory));
        picture->mm = MM_ANISOTROPIC;
        picture->xExt = 1000;
        picture->yExt = 2000;
        picture->hMF = metafile;
        GlobalUnlock(memory);
        return memory;
    }
    default:
        return nullptr;
    }
}

// Undoes makeHandleData for an object the clipboard did not take. The kinds need different calls,
// and for CF_METAFILEPICT the metafile goes before the block that holds its handle.
void freeHandleData(UINT format, HANDLE data) {
    if (!data) return;
    if (format == CF_ENHMETAFILE) {
        DeleteEnhMetaFile(static_cast<HENHMETAFILE>(data));
    } else if (format == CF_METAFILEPICT) {
        auto* picture = static_cast<METAFILEPICT*>(GlobalLock(data));
        if (picture) DeleteMetaFile(picture->hMF);
        GlobalUnlock(data);
        GlobalFree(data);
    } else {
        DeleteObject(data);
    }
}

}  // namespace

bool setClipboardObject(HWND owner, UINT format, const char* alsoText) {
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    HANDLE data = makeHandleData(format);
    bool given = data && SetClipboardData(format, data);
    if (!given) freeHandleData(format, data);
    if (alsoText) {
        size_t size = std::strlen(alsoText) + 1;
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
        if (memory) {
            std::memcpy(GlobalLock(memory), alsoText, size);
            GlobalUnlock(memory);
            if (!SetClipboardData(CF_TEXT, memory)) {
                GlobalFree(memory);
                given = false;
            }
        }
    }
    CloseClipboard();
    return given;
}

bool setClipboardBitmap(HWND owner, const char* alsoText) { return setClipboardObject(owner, CF_BITMAP, alsoText); }

bool setClipboardUnrendered(HWND owner, UINT format, const std::pair<UINT, std::vector<uint8_t>>& also) {
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    // A null handle announces the format for delayed rendering. The call returns null in that case
    // even when it works, so success is judged at the end by asking whether the format is
    // available.
    SetClipboardData(format, nullptr);
    const std::vector<uint8_t>& bytes = also.second;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    bool given = memory != nullptr;
    if (memory) {
        void* p = GlobalLock(memory);
        if (p && !bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
        GlobalUnlock(memory);
        if (!SetClipboardData(also.first, memory)) {
            GlobalFree(memory);
            given = false;
        }
    }
    CloseClipboard();
    // The announced format must be listed, else there is nothing to test.
    return given && IsClipboardFormatAvailable(format);
}

UINT registerFormat(const char* name) { return RegisterClipboardFormatA(name); }

bool clipboardBytes(UINT format, std::vector<uint8_t>* bytes, HWND owner) {
    bytes->clear();
    if (!OpenClipboard(owner)) return false;
    HANDLE data = GetClipboardData(format);
    bool found = false;
    if (data) {
        // GlobalSize may exceed what was asked for at allocation, as the system can round blocks
        // up.
        SIZE_T size = GlobalSize(data);
        const uint8_t* p = static_cast<const uint8_t*>(GlobalLock(data));
        if (p) {
            bytes->assign(p, p + size);
            GlobalUnlock(data);
            found = true;
        } else if (size == 0) {
            found = true;
        }
    }
    CloseClipboard();
    return found;
}

std::string clipboardText(HWND owner) {
    std::vector<uint8_t> block;
    // This trial opening separates a busy clipboard from one without text, because clipboardBytes
    // returns false for both.
    if (!OpenClipboard(owner)) return "<busy>";
    CloseClipboard();
    if (!clipboardBytes(CF_TEXT, &block, owner)) return "<no text>";
    // The search stops at the block's end too, so text without a terminating zero is returned
    // whole.
    size_t length = 0;
    while (length < block.size() && block[length]) ++length;
    return std::string(block.begin(), block.begin() + length);
}

std::vector<UINT> clipboardFormats(HWND owner) {
    std::vector<UINT> formats;
    if (!OpenClipboard(owner)) return formats;
    // Enumeration starts at 0 and ends when 0 comes back. Formats the system can synthesize from
    // those placed are listed as well.
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) formats.push_back(f);
    CloseClipboard();
    return formats;
}

// ---- a clipboard held by another thread ----

namespace {
// Waits for h while answering messages sent to this thread's windows (the
// holder's CloseClipboard may notify a viewer of this thread).
void waitAnswering(HANDLE h) {
    // The wait gives up after about five seconds. The signed difference below stays right when the
    // tick count wraps: with until at 0x10 and the count at 0xFFFFFFF0 it is -32, so not yet due.
    DWORD until = GetTickCount() + 5000;
    while (MsgWaitForMultipleObjects(1, &h, FALSE, 100, QS_SENDMESSAGE) != WAIT_OBJECT_0) {
        MSG m;
        // PeekMessageA delivers pending sent messages as a side effect. PM_NOREMOVE leaves posted
        // ones in the queue.
        PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        if (int(GetTickCount() - until) > 0) return;
    }
}
}  // namespace

ClipboardHolder::ClipboardHolder() {
    // The three events reset themselves, so each signal releases one wait and needs no clearing.
    ready = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    thread = CreateThread(nullptr, 0, run, this, 0, nullptr);
    // The thread sets held before it signals ready, so holding() can be read once construction is
    // over.
    if (thread) WaitForSingleObject(ready, 5000);
}

ClipboardHolder::~ClipboardHolder() {
    release();
    for (HANDLE h : {ready, wake, done})
        if (h) CloseHandle(h);
}

// May be called again, or by the destructor after an early release: a null thread makes it return
// at once.
void ClipboardHolder::release() {
    if (!thread) return;
    // stop is set before the wake signal, so the thread sees it when it wakes and leaves its loop.
    stop = true;
    SetEvent(wake);
    waitAnswering(thread);
    CloseHandle(thread);
    thread = nullptr;
    held = false;
}

// Returns after change() has run on the other thread, or when the wait times out. Does nothing
// after release().
void ClipboardHolder::onHolder(void (*change)()) {
    if (!thread) return;
    pending = change;
    SetEvent(wake);
    waitAnswering(done);
}

DWORD WINAPI ClipboardHolder::run(LPVOID p) {
    auto* self = static_cast<ClipboardHolder*>(p);
    // A window of this thread opens it, as another program's would.
    HWND owner = CreateWindowExA(0, "STATIC", "holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    self->held = OpenClipboard(owner) != 0;
    SetEvent(self->ready);
    for (;;) {
        WaitForSingleObject(self->wake, INFINITE);
        if (self->stop) break;
        if (self->pending) self->pending();
        self->pending = nullptr;
        SetEvent(self->done);
    }
    // The clipboard is closed and the window destroyed on this thread, as both belong to it.
    if (self->held) CloseClipboard();
    if (owner) DestroyWindow(owner);
    return 0;
}

// ---- a second clipboard viewer ----

ClipboardViewer::ClipboardViewer() {
    // The window class stays registered for the whole process, so later viewers reuse it.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = procedure;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "VelmorTestClipboardViewer";
        RegisterClassA(&wc);
        registered = true;
    }
    hwnd = CreateWindowExA(0, "VelmorTestClipboardViewer", "viewer", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleA(nullptr), this);
    if (hwnd) nextViewer = SetClipboardViewer(hwnd);
    count = 0;  // joining the chain sends one notice of its own
}

ClipboardViewer::~ClipboardViewer() {
    if (!hwnd) return;
    // The chain is left while the window still exists, so the other viewers are relinked around
    // it.
    ChangeClipboardChain(hwnd, nextViewer);
    DestroyWindow(hwnd);
}

LRESULT CALLBACK ClipboardViewer::procedure(HWND w, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The object arrives as the creation parameter and is stored in the window for later messages.
    // WM_NCCREATE then goes on to DefWindowProcA, whose result lets creation continue.
    if (msg == WM_NCCREATE) {
        SetWindowLongPtrA(w, GWLP_USERDATA, LONG_PTR(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<ClipboardViewer*>(GetWindowLongPtrA(w, GWLP_USERDATA));
    switch (msg) {
    case WM_DRAWCLIPBOARD:
        if (self) {
            ++self->count;
            // Each viewer has to pass the notice on itself, or those behind it would hear nothing.
            if (self->nextViewer) SendMessageA(self->nextViewer, msg, wParam, lParam);
        }
        return 0;
    case WM_CHANGECBCHAIN:
        if (self) {
            // wParam is the window leaving and lParam the one after it. If our neighbour leaves,
            // its successor takes its place; otherwise the message travels on down the chain.
            if (HWND(wParam) == self->nextViewer)
                self->nextViewer = HWND(lParam);
            else if (self->nextViewer)
                SendMessageA(self->nextViewer, msg, wParam, lParam);
        }
        return 0;
    default:
        return DefWindowProcA(w, msg, wParam, lParam);
    }
}

}  // namespace harness
