// The program's module handle, set once at start; dialogs, windows and
// resources are loaded from it.
#pragma once

#include <windows.h>

extern HINSTANCE theInstance;
