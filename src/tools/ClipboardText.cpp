#include "tools/ClipboardText.h"

#include <cstdint>

#include "base/MessageBoxes.h"
#include "base/Spans.h"
#include "tools/ByteText.h"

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
