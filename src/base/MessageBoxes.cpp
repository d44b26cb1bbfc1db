#include "base/MessageBoxes.h"

int showErrorBox(HWND owner, const char* text) {
    return MessageBoxA(owner, text, "Error", MB_ICONERROR);
}

int showInfoBox(HWND owner, const char* text) {
    return MessageBoxA(owner, text, "Information", MB_ICONINFORMATION);
}

int askQuestion(HWND owner, const char* text, UINT buttons) {
    return MessageBoxA(owner, text, "Question", MB_ICONQUESTION | buttons);
}
