// Setting up the clipboard for tests of the commands that depend on it.
#pragma once

#include <windows.h>

namespace harness {

// Empties the clipboard, opened for owner; false when it could not be opened.
bool emptyClipboard(HWND owner);
// Puts text on the clipboard as CF_TEXT in place of what was there; false
// when the clipboard could not be opened or the text not given to it.
bool setClipboardText(HWND owner, const char* text);

}  // namespace harness
