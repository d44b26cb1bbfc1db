// Setting up and reading back the clipboard for tests of the commands that
// depend on it: raw bytes under any format, the text as it is, a clipboard
// held by another thread, and a second clipboard viewer.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace harness {

// Empties the clipboard, opened for owner; false when it could not be opened.
bool emptyClipboard(HWND owner);
// Puts text on the clipboard as CF_TEXT in place of what was there; false
// when the clipboard could not be opened or the text not given to it.
bool setClipboardText(HWND owner, const char* text);

// Puts each (format, bytes) on the clipboard, in this order, in place of
// what was there: a memory block of exactly the bytes' size (an empty vector
// gives a block of size 0). Works for registered formats too.
bool setClipboardData(HWND owner, const std::vector<std::pair<UINT, std::vector<uint8_t>>>& formats);
bool setClipboardData(HWND owner, UINT format, const std::vector<uint8_t>& bytes);
// Puts a small bitmap (a GDI handle, no memory block) on the clipboard as
// CF_BITMAP, optionally beside CF_TEXT.
bool setClipboardBitmap(HWND owner, const char* alsoText = nullptr);
// The same for a small object of another kind: CF_BITMAP, CF_PALETTE,
// CF_ENHMETAFILE (handles) or CF_METAFILEPICT (a memory block holding a
// METAFILEPICT with mm MM_ANISOTROPIC, extents 1000 x 2000 and a metafile).
bool setClipboardObject(HWND owner, UINT format, const char* alsoText = nullptr);
// Makes owner the clipboard's owner with format announced but not rendered
// (delayed rendering that owner never does), beside the (format, bytes)
// blocks of also; false when the clipboard could not be opened.
bool setClipboardUnrendered(HWND owner, UINT format,
                            const std::pair<UINT, std::vector<uint8_t>>& also);
// A registered format's number.
UINT registerFormat(const char* name);

// The whole memory block of a format as it is (GlobalSize bytes); false when
// the clipboard could not be opened or holds no such block.
bool clipboardBytes(UINT format, std::vector<uint8_t>* bytes, HWND owner = nullptr);
// CF_TEXT up to its first zero byte; "<no text>" when there is none and
// "<busy>" when the clipboard could not be opened.
std::string clipboardText(HWND owner = nullptr);
// The formats on the clipboard in their order (empty when it is busy).
std::vector<UINT> clipboardFormats(HWND owner = nullptr);

// Keeps the clipboard open from another thread of this process while it
// lives (a program holding the clipboard); release() ends that early.
class ClipboardHolder {
public:
    ClipboardHolder();
    ~ClipboardHolder();
    ClipboardHolder(const ClipboardHolder&) = delete;
    ClipboardHolder& operator=(const ClipboardHolder&) = delete;
    // Whether the other thread got the clipboard.
    bool holding() const { return held; }
    void release();
    // Runs change() on the holding thread with the clipboard open there
    // (e.g. EmptyClipboard), then keeps holding it.
    void onHolder(void (*change)());

private:
    static DWORD WINAPI run(LPVOID self);
    HANDLE thread = nullptr;
    HANDLE ready = nullptr;
    HANDLE wake = nullptr;
    HANDLE done = nullptr;
    void (*pending)() = nullptr;
    bool stop = false;
    bool held = false;
};

// A clipboard viewer window of the test, in the chain while it lives;
// counts the change notices it got.
class ClipboardViewer {
public:
    ClipboardViewer();
    ~ClipboardViewer();
    ClipboardViewer(const ClipboardViewer&) = delete;
    ClipboardViewer& operator=(const ClipboardViewer&) = delete;
    int notices() const { return count; }
    HWND window() const { return hwnd; }

private:
    static LRESULT CALLBACK procedure(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
    HWND hwnd = nullptr;
    HWND nextViewer = nullptr;
    int count = 0;
};

}  // namespace harness
