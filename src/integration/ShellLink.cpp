#include "integration/ShellLink.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <string>
#include <vector>

#include "base/ComOwners.h"
#include "base/LateLibraries.h"

void createShellLink(const char* target, const char* link) {
    CComScope com;
    if (!com.ok()) return;
    std::string folder = link;
    size_t slash = folder.find_last_of('\\');
    if (slash != std::string::npos) {
        folder.resize(slash);
        if (!folder.empty() && !late::PathIsDirectoryA(folder.c_str()) && !CreateDirectoryA(folder.c_str(), nullptr))
            return;
    }
    CComPtr<IShellLinkA> shellLink;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, shellLink.out())))
        return;
    if (FAILED(shellLink->SetPath(target))) return;
    CComPtr<IPersistFile> file;
    if (FAILED(shellLink->QueryInterface(IID_IPersistFile, file.out()))) return;
    int wideLength = MultiByteToWideChar(CP_ACP, 0, link, -1, nullptr, 0);
    if (wideLength <= 0) return;
    std::vector<WCHAR> wide(static_cast<size_t>(wideLength));
    if (MultiByteToWideChar(CP_ACP, 0, link, -1, wide.data(), wideLength) <= 0) return;
    file->Save(wide.data(), TRUE);
}
