// The number fields of the dialogs, with their error boxes.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/NumberParse.h"

// The value of text, or 0xFFFFFFFF after showing why it is invalid (owner
// owns the error box). A text that denotes 0xFFFFFFFF gives 0xFFFFFFFF
// without a message.
uint32_t parseNumber(const char* text, HWND owner);
