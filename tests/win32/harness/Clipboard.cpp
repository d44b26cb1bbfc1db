#include "harness/Clipboard.h"

#include <cstring>

namespace harness {

bool emptyClipboard(HWND owner) {
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    CloseClipboard();
    return true;
}

bool setClipboardText(HWND owner, const char* text) {
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    const size_t size = std::strlen(text) + 1;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    bool given = false;
    if (memory) {
        std::memcpy(GlobalLock(memory), text, size);
        GlobalUnlock(memory);
        given = SetClipboardData(CF_TEXT, memory) != nullptr;
        if (!given) GlobalFree(memory);
    }
    CloseClipboard();
    return given;
}

}  // namespace harness
