// Putting text on the clipboard as CF_TEXT.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>

// The most text put on the clipboard in one block (it must be made whole in
// memory, and every program that pastes it makes its own copy). Larger texts
// are refused before any of them is made, with a message that says so.
constexpr uint64_t kClipboardTextLimit = uint64_t(256) << 20;
constexpr const char* kClipboardLimitText =
    "Too much data for the clipboard: it takes at most 256 MiB of text.\n"
    "Select less, or write the bytes to a file (Save Selection, Export Hexdump).";

// Puts the zero-terminated text on the clipboard as CF_TEXT in place of what
// was there; with crlf 1 every line feed becomes carriage return + line feed.
// Shows its own error box (owned by owner, after the clipboard is closed
// again) and returns 0 when the text could not be given to the clipboard.
int copyTextToClipboard(const char* text, HWND owner, int crlf);

// The same for a text of exactly length characters that fill writes into a
// fresh block of length + 1 bytes (the terminator is written here). Lets a
// long text be produced straight into the clipboard's block.
int putClipboardText(HWND owner, size_t length, const std::function<void(char* block)>& fill);
