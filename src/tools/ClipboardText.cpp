/*
 * Measures the escaped form of the bytes, checks that length, then has putClipboardText() call
 * back to write the text. The measuring and the writing pass must see the same bytes, or the text
 * would not fit the length asked for. The reader version hands over to the pointer version when
 * the range lies in one span, and otherwise walks the spans for both passes.
 */
#include "tools/ClipboardText.h"

#include <cstdint>

#include "base/MessageBoxes.h"
#include "base/Spans.h"
#include "tools/ByteText.h"

int copyBytesToClipboard(HWND owner, const uint8_t* bytes, uint32_t count) {
    static const uint8_t kNothing = 0;
    // A null pointer counts as no bytes, and gets a valid address for the calls below.
    if (!bytes) bytes = &kNothing, count = 0;
    uint64_t length = count > kClipboardTextLimit ? UINT64_MAX : escapedLength(bytes, count);
    if (length > kClipboardTextLimit) {
        showErrorBox(owner, kClipboardLimitText);
        return 0;
    }
    // size_t may be narrower than 64 bits; this keeps the cast below exact.
    if (length > kMaxEscapedLength || length >= SIZE_MAX) {
        showErrorBox(owner, "Could not allocate enough memory!");
        return 0;
    }
    return putClipboardText(owner, size_t(length), [&](char* out) { escapeInto(bytes, count, out); });
}

int copyBytesToClipboard(HWND owner, const CSpanReader& bytes, uint64_t first, uint64_t count) {
    if (const uint8_t* whole = contiguousSpan(bytes, first, first + count))
        return copyBytesToClipboard(owner, whole, uint32_t(count));
    // Every byte takes at least one character: a selection past the limit
    // is refused without reading it.
    uint64_t length = count > kClipboardTextLimit ? UINT64_MAX : escapedLength(bytes, first, count);
    if (length > kClipboardTextLimit) {
        showErrorBox(owner, kClipboardLimitText);
        return 0;
    }
    if (length > kMaxEscapedLength || length >= SIZE_MAX) {
        showErrorBox(owner, "Could not allocate enough memory!");
        return 0;
    }
    return putClipboardText(owner, size_t(length), [&](char* out) { escapeInto(bytes, first, count, out); });
}
