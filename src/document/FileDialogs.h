// What the Open and Save As dialogs share: one file filter, a path buffer of
// kPathSize characters, and a bounded copy of paths into such buffers.
#pragma once

#include <windows.h>
#include <commdlg.h>

// Clears ofn and sets it up for GetOpenFileNameA / GetSaveFileNameA with
// owner, the "All Files (*.*)" filter, name as the path buffer (kPathSize
// characters, its contents the initial name) and flags.
void fillFileDialog(OPENFILENAMEA& ofn, HWND owner, char* name, DWORD flags);

// Copies from into to (kPathSize characters), cut to fit and always ended;
// from and to may overlap.
void copyPath(char* to, const char* from);
