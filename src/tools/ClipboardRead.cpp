/*
 * Hands a clipboard block to a callback while it is locked, and finds a printable name for a
 * format. The block belongs to the clipboard, so use() must copy what it wants to keep: the
 * pointer is not valid after the call.
 */
#include "tools/ClipboardRead.h"

#include <cstdio>

#include "base/Owners.h"
#include "tools/PasteRules.h"

ClipboardRead readClipboardBlock(HWND owner, UINT format,
                                 const std::function<bool(const uint8_t* block, uint32_t size)>& use) {
    CClipboard clipboard(owner);
    if (!clipboard.open()) return ClipboardRead::Busy;
    if (isHandleFormat(format)) return GetClipboardData(format) ? ClipboardRead::NoBlock : ClipboardRead::NoData;
    HANDLE data = GetClipboardData(format);
    if (!data) return ClipboardRead::NoData;
    SIZE_T size = GlobalSize(data);
    if (size == 0) return ClipboardRead::NoBlock;
    // Declared after clipboard, so the unlock comes before the clipboard closes.
    CGlobalLock lock(data);
    if (!lock.get()) return ClipboardRead::LockFailed;
    // use() takes a 32-bit size; a larger block is cut to its first 4 GiB less one byte.
    if (size > 0xFFFFFFFFu) size = 0xFFFFFFFFu;
    return use(static_cast<const uint8_t*>(lock.get()), uint32_t(size)) ? ClipboardRead::Ok
                                                                          : ClipboardRead::UseFailed;
}

void clipboardFormatLabel(UINT format, char* out, int size) {
    if (size <= 0) return;
    char registered[128];
    // Returns 0 for predefined formats, which have no registered name; those go on to
    // clipboardFormatName().
    int n = GetClipboardFormatNameA(format, registered, sizeof(registered));
    if (n > 0) {
        registered[n < int(sizeof(registered)) ? n : int(sizeof(registered)) - 1] = 0;
        std::snprintf(out, size_t(size), "%s", registered);
        return;
    }
    char name[kFormatNameSize];
    clipboardFormatName(format, name);
    std::snprintf(out, size_t(size), "%s", name);
}
