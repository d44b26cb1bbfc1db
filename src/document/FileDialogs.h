// What the Open and Save As dialogs share: one file filter, a path buffer of
// kPathSize characters, and a bounded copy of paths into such buffers.
#pragma once

#include <windows.h>
#include <commdlg.h>

// Shows the system open dialog (save false: GetOpenFileNameW) or save dialog
// (GetSaveFileNameW) with owner, the "All Files (*.*)" filter and flags; name
// (kPathSize bytes, UTF-8) holds the initial name and receives the chosen
// one. False when the dialog is cancelled, or when the chosen name does not
// fit name (a cut name would be another file's).
bool askFileName(HWND owner, char* name, DWORD flags, bool save);

// Copies from into to (kPathSize characters), cut to fit and always ended;
// from and to may overlap.
void copyPath(char* to, const char* from);
