// Putting text on the clipboard as CF_TEXT.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>

// Puts the zero-terminated text on the clipboard as CF_TEXT in place of what
// was there; with crlf 1 every line feed becomes carriage return + line feed.
// Shows its own error box (owned by owner, after the clipboard is closed
// again) and returns 0 when the text could not be given to the clipboard.
int copyTextToClipboard(const char* text, HWND owner, int crlf);

// The same for a text of exactly length characters that fill writes into a
// fresh block of length + 1 bytes (the terminator is written here). Lets a
// long text be produced straight into the clipboard's block.
int putClipboardText(HWND owner, size_t length, const std::function<void(char* block)>& fill);
