// Where the shell integration reads and writes: the shortcut folder list,
// the user's shell folders, the classes key that holds the Explorer entries,
// and the program's own path. Tests point these at private keys and folders.
#pragma once

#include <windows.h>

struct RegistryLocation {
    HKEY root;
    char path[256];
};

// HKEY_CURRENT_USER\Software\Velmor\Shortcuts: one value per folder.
extern RegistryLocation shortcutsLocation;
// HKEY_LOCAL_MACHINE\Software\Velmor\Shortcuts, where older versions kept
// the list: read once, at the first start, to take it over.
extern RegistryLocation machineShortcutsLocation;
// HKEY_CURRENT_USER\...\Explorer\Shell Folders: "Desktop", "SendTo", ...
extern RegistryLocation shellFoldersLocation;
// The classes key below which "*" and "Unknown" get their verbs: the
// current user's HKEY_CURRENT_USER\Software\Classes (path ends in '\').
extern RegistryLocation contextMenuLocation;

// The running program's path as UTF-8, counted as GetModuleFileName counts:
// its length, or size when it does not fit.
extern DWORD (*programPathSource)(char* buffer, DWORD size);
