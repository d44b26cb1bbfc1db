#include "integration/ShellLocations.h"

namespace {
DWORD runningProgramPath(char* buffer, DWORD size) {
    return GetModuleFileNameA(GetModuleHandleA(nullptr), buffer, size);
}
}  // namespace

RegistryLocation shortcutsLocation = {HKEY_CURRENT_USER, "Software\\Velmor\\Shortcuts"};
RegistryLocation machineShortcutsLocation = {HKEY_LOCAL_MACHINE, "Software\\Velmor\\Shortcuts"};
RegistryLocation shellFoldersLocation = {
    HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"};
RegistryLocation contextMenuLocation = {HKEY_CURRENT_USER, "Software\\Classes\\"};

DWORD (*programPathSource)(char* buffer, DWORD size) = runningProgramPath;
