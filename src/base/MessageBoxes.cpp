#include "base/MessageBoxes.h"

#include "base/HiddenOwner.h"

int showErrorBox(HWND owner, const char* text) {
    showOwnerFirst(owner);
    return MessageBoxA(owner, text, "Error", MB_ICONERROR);
}

int showInfoBox(HWND owner, const char* text) {
    showOwnerFirst(owner);
    return MessageBoxA(owner, text, "Information", MB_ICONINFORMATION);
}

int askQuestion(HWND owner, const char* text, UINT buttons) {
    showOwnerFirst(owner);
    return MessageBoxA(owner, text, "Question", MB_ICONQUESTION | buttons);
}
