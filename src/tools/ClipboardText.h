// Putting bytes on the clipboard as escaped byte text (CF_TEXT); the
// plain text writers are in base/Clipboard.h.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/Clipboard.h"

class CSpanReader;

// Puts count bytes on the clipboard as escaped byte text, encoded straight
// into the clipboard's block; 1, or 0 after an error box.
int copyBytesToClipboard(HWND owner, const uint8_t* bytes, uint32_t count);
// The same for count bytes at first of a document or any span reader.
int copyBytesToClipboard(HWND owner, const CSpanReader& bytes, uint64_t first, uint64_t count);
