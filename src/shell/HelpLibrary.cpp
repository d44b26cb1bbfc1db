/*
 * Resolves HtmlHelpW on demand and forwards help requests to it, keeping the module and the
 * function pointer in file-wide variables without ever freeing the module.
 */
#include "shell/HelpLibrary.h"

#include "base/WideFiles.h"

namespace {
using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);
HMODULE library = nullptr;
HtmlHelpFunction function = nullptr;
}  // namespace

HWND htmlHelp(HWND owner, const char* file, UINT command, DWORD_PTR data) {
    // A failed load or lookup is tried again at the next call; a module already loaded is reused.
    if (!function) {
        if (!library) library = LoadLibraryA("hhctrl.ocx");
        if (library) function = reinterpret_cast<HtmlHelpFunction>(GetProcAddress(library, "HtmlHelpW"));
    }
    if (!function) return nullptr;
    const std::wstring name = file ? wide::text(file) : std::wstring();
    return function(owner, file ? name.c_str() : nullptr, command, data);
}

void closeAllHelpWindows() {
    if (function) function(nullptr, nullptr, HH_CLOSE_ALL, 0);
}
