// The DPI a window is drawn for, and pixel sizes scaled to it.
#pragma once

#include <windows.h>

constexpr unsigned kBaseDpi = 96;

// The DPI of the monitor the window is on (GetDpiForWindow where the system
// has it, else the screen's LOGPIXELSY); kBaseDpi when neither answers.
unsigned windowDpi(HWND window);

// A size given for 96 DPI, at dpi (rounded to the nearest pixel).
inline int scaleToDpi(int pixels, unsigned dpi) { return MulDiv(pixels, int(dpi), int(kBaseDpi)); }

// The status bar's font for dpi: SystemParametersInfoForDpi where the
// system has it, else the system's status font scaled from the screen's DPI.
bool statusFontForDpi(LOGFONTA& font, unsigned dpi);

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif
