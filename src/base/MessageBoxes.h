// The message boxes through which the program reports.
#pragma once

#include <windows.h>

int showErrorBox(HWND owner, const char* text);
int showInfoBox(HWND owner, const char* text);
// A question titled "Question" with the question icon; buttons are MB_YESNO
// or MB_YESNOCANCEL. Returns the button pressed.
int askQuestion(HWND owner, const char* text, UINT buttons);
