/*
 * Binds HtmlHelpA on first use and keeps the pointer for later calls; a failed lookup is tried
 * again at the next request.
 */
#include "shell/HelpLibrary.h"


namespace {
using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
HMODULE library = nullptr;
HtmlHelpFunction function = nullptr;
}  // namespace

HWND htmlHelp(HWND owner, const char* file, UINT command, DWORD_PTR data) {
    if (!function) {
        if (!library) library = LoadLibraryA("hhctrl.ocx");
        if (library) function = reinterpret_cast<HtmlHelpFunction>(GetProcAddress(library, "HtmlHelpA"));
    }
    return function ? function(owner, file, command, data) : nullptr;
}

void closeAllHelpWindows() {
    // Tests the pointer only, so closing never loads the library.
    if (function) function(nullptr, nullptr, HH_CLOSE_ALL, 0);
}
