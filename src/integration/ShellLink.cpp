#include "integration/ShellLink.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <string>
#include <vector>

#include "base/ComOwners.h"
#include "base/LateLibraries.h"
#include "base/WideFiles.h"

void createShellLink(const char* target, const char* link) {
    CComScope com;
    if (!com.ok()) return;
    std::string folder = link;
    size_t slash = folder.find_last_of('\\');
    if (slash != std::string::npos) {
        folder.resize(slash);
        if (!folder.empty() && !wide::isFolder(folder) && !wide::createFolder(folder)) return;
    }
    CComPtr<IShellLinkW> shellLink;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, shellLink.out())))
        return;
    if (FAILED(shellLink->SetPath(wide::text(target).c_str()))) return;
    CComPtr<IPersistFile> file;
    if (FAILED(shellLink->QueryInterface(IID_IPersistFile, file.out()))) return;
    file->Save(wide::fileName(link).c_str(), TRUE);
}
