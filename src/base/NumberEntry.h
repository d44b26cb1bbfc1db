// The number fields of the dialogs, with their error boxes.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/NumberParse.h"

// The value of text, or 0xFFFFFFFF after showing why it is invalid (owner
// owns the error box). A text that denotes 0xFFFFFFFF gives 0xFFFFFFFF
// without a message.
uint32_t parseNumber(const char* text, HWND owner);
// An offset field read for a document of documentSize bytes (positionValue):
// false after the same error boxes, and (up to 4 GiB, where it is the mark
// of an invalid field) for the value 0xFFFFFFFF, as parseNumber refuses it.
bool parsePosition(const char* text, HWND owner, uint64_t documentSize, uint64_t* value);
