#include "base/Clipboard.h"

#include <cstdint>
#include <cstring>

#include "base/MessageBoxes.h"
#include "base/Owners.h"

int putClipboardText(HWND owner, size_t length, const std::function<void(char* block)>& fill) {
    CWaitCursor wait;
    // Every byte of the block is written below, terminator included.
    CGlobalMemory block;
    if (length < SIZE_MAX) block.reset(GlobalAlloc(GMEM_MOVEABLE, length + 1));
    if (!block.get()) {
        showErrorBox(owner, "Could not allocate enough memory!");
        return 0;
    }
    {
        CGlobalLock lock(block.get());
        char* out = static_cast<char*>(lock.get());
        if (!out) {
            block.reset();
            showErrorBox(owner, "Could not copy text to clipboard!");
            return 0;
        }
        fill(out);
        out[length] = 0;
    }
    CClipboard clipboard(owner);
    if (!clipboard.open()) {
        block.reset();
        showErrorBox(owner, "Could not open clipboard!");
        return 0;
    }
    if (!EmptyClipboard() || !SetClipboardData(CF_TEXT, block.get())) {
        // The clipboard did not take the block: it is still ours to free.
        clipboard.close();
        block.reset();
        showErrorBox(owner, "Could not copy text to clipboard!");
        return 0;
    }
    block.release();
    return 1;
}

int copyTextToClipboard(const char* text, HWND owner, int crlf) {
    if (!text) text = "";
    size_t length = std::strlen(text);
    if (!crlf) return putClipboardText(owner, length, [&](char* out) { std::memcpy(out, text, length); });
    size_t feeds = 0;
    for (const char* p = text; (p = std::strchr(p, '\n')) != nullptr; ++p) ++feeds;
    if (feeds > SIZE_MAX - 1 - length) {
        showErrorBox(owner, "Could not allocate enough memory!");
        return 0;
    }
    return putClipboardText(owner, length + feeds, [&](char* out) {
        for (const char* p = text; *p; ++p) {
            if (*p == '\n') *out++ = '\r';
            *out++ = *p;
        }
    });
}
