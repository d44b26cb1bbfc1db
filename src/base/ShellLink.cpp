#include "base/ShellLink.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/ComOwners.h"
#include "base/Constants.h"
#include "base/LateLibraries.h"
#include "base/MessageBoxes.h"

namespace {

constexpr const char* kLinkFailure = "An error occured while using ole32!";

// A shell-link object and its file side, made in a COM scope the caller holds.
struct CLinkObject {
    CComPtr<IShellLinkA> link;
    CComPtr<IPersistFile> file;
    HRESULT create() {
        HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.out());
        return SUCCEEDED(result) && !link ? E_FAIL : result;
    }
    HRESULT openFile() { return link->QueryInterface(IID_IPersistFile, file.out()); }
};

// The path in UTF-16 for IPersistFile; empty when it cannot be converted.
std::vector<WCHAR> widePath(const char* path) {
    int length = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    if (length <= 0) return {};
    std::vector<WCHAR> wide(static_cast<size_t>(length));
    if (MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), length) <= 0) return {};
    return wide;
}

}  // namespace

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
    CLinkObject object;
    if (FAILED(object.create()) || FAILED(object.link->SetPath(target)) || FAILED(object.openFile())) return;
    std::vector<WCHAR> wide = widePath(link);
    if (wide.empty()) return;
    object.file->Save(wide.data(), TRUE);
}

int resolveShellLink(HWND window, const char* name, char* target) {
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
        std::vector<WCHAR> wide = widePath(name);
        result = wide.empty() || wide.size() > size_t(kPathSize) ? E_FAIL : S_OK;
        if (SUCCEEDED(result)) result = object.file->Load(wide.data(), STGM_READ);
        if (SUCCEEDED(result)) result = object.link->Resolve(window, SLR_ANY_MATCH);
        if (SUCCEEDED(result)) {
            char path[kPathSize] = {};
            WIN32_FIND_DATAA data;
            result = object.link->GetPath(path, kPathSize, &data, SLGP_SHORTPATH);
            if (FAILED(result)) {
                showErrorBox(window, kLinkFailure);
            } else if (result == S_FALSE || !path[0]) {
                result = E_FAIL;  // a shortcut to something that is no file
            } else {
                size_t length = strnlen(path, kPathSize - 1);
                std::memcpy(target, path, length);
                target[length] = 0;
            }
        }
    }
    return SUCCEEDED(result) ? 0 : (int(result) < 0 ? int(result) : -1);
}
