// Reading one format's data from the clipboard without trusting it: handle
// formats are never sized or locked, empty blocks and failed locks are
// reported, and the clipboard is closed again before the caller can show a
// box.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

enum class ClipboardRead {
    Ok,
    Busy,       // the clipboard could not be opened
    NoData,     // nothing under that format
    NoBlock,    // a handle that is no memory, or a block of size 0
    LockFailed,
    UseFailed,  // use() returned false
};

// Opens the clipboard for owner and lets use() read the locked block of
// format (size bytes); unlocks and closes it before returning.
ClipboardRead readClipboardBlock(HWND owner, UINT format,
                                 const std::function<bool(const uint8_t* block, uint32_t size)>& use);

// The name the list of formats shows: the registered name, else the
// predefined one.
void clipboardFormatLabel(UINT format, char* out, int size);
