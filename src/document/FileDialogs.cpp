/*
 * Runs the system file dialogs on a wide buffer, converting the UTF-8 name on the way in and out,
 * and copies paths within a fixed size.
 */
#include "document/FileDialogs.h"

#include <cstring>
#include <vector>

#include "base/WideFiles.h"
#include "shell/HexWindow.h"
#include "base/LateLibraries.h"

bool askFileName(HWND owner, char* name, DWORD flags, bool save) {
    std::vector<wchar_t> buffer(kPathSize, L'\0');
    const std::wstring initial = wide::text(name);
    // An initial name too long for the buffer is left out, so the dialog opens with an empty name.
    if (initial.size() < buffer.size()) std::memcpy(buffer.data(), initial.c_str(), initial.size() * sizeof(wchar_t));
    OPENFILENAMEW ofn;
    std::memset(&ofn, 0, sizeof(ofn));
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = L"All Files (*.*)\0*.*\0\0";
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = DWORD(buffer.size());
    ofn.Flags = flags;
    if (!(save ? late::GetSaveFileNameW(&ofn) : late::GetOpenFileNameW(&ofn))) return false;
    return wide::copyName(wide::utf8(buffer.data()), name, kPathSize);
}

void copyPath(char* to, const char* from) {
    // One byte stays free for the terminator.
    size_t length = strnlen(from, kPathSize - 1);
    std::memmove(to, from, length);
    to[length] = 0;
}
