/*
 * Prepares the structure for the common file dialogs and copies paths into fixed buffers of
 * kPathSize characters.
 */
#include "document/FileDialogs.h"

#include <cstring>

#include "shell/HexWindow.h"

void fillFileDialog(OPENFILENAMEA& ofn, HWND owner, char* name, DWORD flags) {
    std::memset(&ofn, 0, sizeof(ofn));
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = "All Files (*.*)\0*.*\0\0";
    ofn.lpstrFile = name;
    ofn.nMaxFile = kPathSize;
    ofn.Flags = flags;
}

void copyPath(char* to, const char* from) {
    // Stops one short of kPathSize, leaving room for the terminating zero.
    size_t length = strnlen(from, kPathSize - 1);
    std::memmove(to, from, length);
    to[length] = 0;
}
