/*
 * Writes and reads shell shortcuts through one COM object seen from two sides: IShellLinkW holds
 * the target, IPersistFile saves or loads the file. Both functions open a COM scope, create the
 * object, then ask it for its file side. Names are converted to wide text on the way in, and a
 * resolved target goes back as UTF-8.
 */
#include "base/ShellLink.h"

#include <shlobj.h>

#include <string>

#include "base/ComOwners.h"
#include "base/Constants.h"
#include "base/LateLibraries.h"
#include "base/MessageBoxes.h"
#include "base/WideFiles.h"

namespace {

constexpr const char* kLinkFailure = "An error occured while using ole32!";

// A shell-link object and its file side, made in a COM scope the caller holds.
struct CLinkObject {
    // Both pointers are empty until create() and then openFile() have succeeded, in that order,
    // since openFile() calls through link.
    CComPtr<IShellLinkW> link;
    CComPtr<IPersistFile> file;
    HRESULT create() {
        HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.out());
        return SUCCEEDED(result) && !link ? E_FAIL : result;
    }
    HRESULT openFile() { return link->QueryInterface(IID_IPersistFile, file.out()); }
};

}  // namespace

void createShellLink(const char* target, const char* link) {
    CComScope com;
    if (!com.ok()) return;
    std::string folder = link;
    size_t slash = folder.find_last_of('\\');
    if (slash != std::string::npos) {
        // "C:\a\b.lnk" leaves "C:\a"; a name without a backslash skips the folder step.
        folder.resize(slash);
        if (!folder.empty() && !wide::isFolder(folder) && !wide::createFolder(folder)) return;
    }
    // Declared after com, so its interfaces are released before the COM scope ends.
    CLinkObject object;
    if (FAILED(object.create()) || FAILED(object.link->SetPath(wide::text(target).c_str())) ||
        FAILED(object.openFile()))
        return;
    object.file->Save(wide::fileName(link).c_str(), TRUE);
}

int resolveShellLink(HWND window, const char* name, char* target) {
    // A failure before the final copy leaves the caller an empty string.
    target[0] = 0;
    CComScope com;
    CLinkObject object;
    HRESULT result = object.create();
    if (FAILED(result)) {
        showErrorBox(window, kLinkFailure);
        return int(result);
    }
    result = object.openFile();
    if (SUCCEEDED(result)) {
        result = object.file->Load(wide::fileName(name).c_str(), STGM_READ);
        if (SUCCEEDED(result)) result = object.link->Resolve(window, SLR_ANY_MATCH);
        if (SUCCEEDED(result)) {
            WCHAR path[kPathSize] = {};
            WIN32_FIND_DATAW data;
            result = object.link->GetPath(path, kPathSize, &data, SLGP_SHORTPATH);
            if (FAILED(result)) {
                showErrorBox(window, kLinkFailure);
            } else if (result == S_FALSE || !path[0]) {
                // S_FALSE passes SUCCEEDED, so a link without a file path has to be turned into a
                // failure by hand.
                result = E_FAIL;  // a shortcut to something that is no file
            } else {
                // The item list holds the target's own name; Wine gives the
                // path itself only in the ANSI code page ("??" for others).
                std::string found = wide::utf8(path);
                // GetIDList hands over a list the caller must free, hence the owner below. If this
                // route fails, found keeps the path from GetPath.
                PIDLIST_ABSOLUTE list = nullptr;
                if (SUCCEEDED(object.link->GetIDList(&list)) && list) {
                    CItemIdList owned(list);
                    WCHAR fromList[MAX_PATH] = {};
                    if (late::SHGetPathFromIDListW(owned.get(), fromList) && fromList[0]) found = wide::utf8(fromList);
                }
                if (!wide::copyName(found, target, kPathSize)) result = E_FAIL;
            }
        }
    }
    // Success codes other than S_OK also become 0, so callers can test for 0 alone.
    return SUCCEEDED(result) ? 0 : (int(result) < 0 ? int(result) : -1);
}
