// The bars' pictures and font at the window's DPI (shell/DpiChange.cpp).
#pragma once

#include <windows.h>

#include "base/Owners.h"

// Nothing at 96 DPI for a toolbar that never had other pictures.
void setToolbarPictures(CToolbar& toolbar, unsigned dpi);
// Nothing while dpi is the system's and the bar has its own font.
void setStatusbarFont(HWND bar, CGdiObject<HFONT>& owned, unsigned dpi, unsigned systemDpi);
// The screen's LOGPIXELSY: the DPI the system's fonts are made for.
unsigned systemDpi();
