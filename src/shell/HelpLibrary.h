// The HTML Help library, loaded the first time help is asked for: start-up
// does not pay for it, and closing the help windows costs nothing when none
// was ever opened.
#pragma once

#include <windows.h>
#include <htmlhelp.h>

// HtmlHelpW through the library loaded on first use, file given as UTF-8;
// null when it is missing.
HWND htmlHelp(HWND owner, const char* file, UINT command, DWORD_PTR data);
// Closes every help window, when the library was ever loaded.
void closeAllHelpWindows();
