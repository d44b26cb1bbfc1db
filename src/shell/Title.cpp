// The frame title and the modified mark.
#include <cstring>
#include <string>

#include "base/WideFiles.h"
#include "shell/HexWindow.h"
#include "shell/TitleText.h"

namespace {

// The whole title, however long (a very long path must not lose its end,
// nor get the mark in the middle), as UTF-8: the file's name in it may hold
// any character, so the title is set and read wide.
std::string frameText(HWND wnd) { return wide::windowText(wnd); }

}  // namespace

void CHexWindow::setTitle(const char* path) {
    if (path) {
        if (path != document.fileName) {
            std::strncpy(document.fileName, path, kPathSize - 1);
            document.fileName[kPathSize - 1] = 0;
        }
    } else {
        std::strcpy(document.fileName, "Untitled");
    }
    const std::string text = path ? title::frameTitle(document.fileName, document.partialOpen == 1, document.modified == 1)
                                  : title::frameTitle(nullptr, false, false);
    // A title that is shown already is not given again: under X each new
    // title costs a round of window properties (a load resets the document
    // to the "Untitled" the frame shows since the start).
    if (hwnd && frameText(hwnd) != text) wide::setWindowText(hwnd, text);
}

void CHexWindow::markModified() {
    if (hwnd) {
        const std::string current = frameText(hwnd);
        const std::string marked = title::withModifiedMark(current);
        if (marked != current) wide::setWindowText(hwnd, marked);
    }
    document.modified = 1;
}

void CHexWindow::clearModified() {
    if (hwnd) {
        const std::string current = frameText(hwnd);
        const std::string plain = title::withoutModifiedMark(current);
        if (plain != current) wide::setWindowText(hwnd, plain);
    }
    document.modified = 0;
    // The document now matches its file: undoing back to here clears the mark.
    document.markSaved();
}
