// The frame title and the modified mark.
#include <cstdio>
#include <cstring>

#include "shell/HexWindow.h"

void CHexWindow::setTitle(const char* path) {
    if (path) {
        if (path != fileName) {
            std::strncpy(fileName, path, kPathSize - 1);
            fileName[kPathSize - 1] = 0;
        }
    } else {
        std::strcpy(fileName, "Untitled");
    }
    char title[kPathSize + 32];
    std::snprintf(title, sizeof(title), "Velmor - [%s]%s", fileName, partialOpen == 1 ? " - #P" : "");
    if (hwnd) SetWindowTextA(hwnd, title);
}

void CHexWindow::markModified() { modified = 1; }
void CHexWindow::clearModified() { modified = 0; }
