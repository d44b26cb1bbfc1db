#include "tools/ClipboardText.h"

#include <cstdint>
#include <cstring>

#include "base/Owners.h"
#include "base/Spans.h"
#include "tools/ByteText.h"
#include "base/MessageBoxes.h"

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

int copyBytesToClipboard(HWND owner, const uint8_t* bytes, uint32_t count) {
    static const uint8_t kNothing = 0;
    if (!bytes) bytes = &kNothing, count = 0;
    uint64_t length = escapedLength(bytes, count);
    if (length > kMaxEscapedLength || length >= SIZE_MAX) {
        showErrorBox(owner, "Could not allocate enough memory!");
        return 0;
    }
    return putClipboardText(owner, size_t(length), [&](char* out) { escapeInto(bytes, count, out); });
}

int copyBytesToClipboard(HWND owner, const CSpanReader& bytes, uint64_t first, uint64_t count) {
    if (const uint8_t* whole = contiguousSpan(bytes, first, first + count))
        return copyBytesToClipboard(owner, whole, uint32_t(count));
    uint64_t length = escapedLength(bytes, first, count);
    if (length > kMaxEscapedLength || length >= SIZE_MAX) {
        showErrorBox(owner, "Could not allocate enough memory!");
        return 0;
    }
    return putClipboardText(owner, size_t(length), [&](char* out) { escapeInto(bytes, first, count, out); });
}
