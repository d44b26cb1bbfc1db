#include "integration/ShellLocations.h"

#include <cstring>
#include <string>

#include "base/WideFiles.h"

namespace {
// As GetModuleFileName counts: the length without the zero, or size when the
// path (as UTF-8) does not fit.
DWORD runningProgramPath(char* buffer, DWORD size) {
    const std::string path = wide::modulePath(nullptr);
    if (path.empty() || size == 0) return 0;
    if (path.size() >= size) return size;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return DWORD(path.size());
}
}  // namespace

RegistryLocation shortcutsLocation = {HKEY_CURRENT_USER, "Software\\Velmor\\Shortcuts"};
RegistryLocation machineShortcutsLocation = {HKEY_LOCAL_MACHINE, "Software\\Velmor\\Shortcuts"};
RegistryLocation shellFoldersLocation = {
    HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"};
RegistryLocation contextMenuLocation = {HKEY_CURRENT_USER, "Software\\Classes\\"};

DWORD (*programPathSource)(char* buffer, DWORD size) = runningProgramPath;
