/*
 * Builds the global memory block that a WM_DROPFILES message carries and sends it to a window.
 * makeDrop lays out a DROPFILES header followed by the zero-terminated names, dropFiles sends it,
 * and released tells afterwards whether the receiver freed it.
 */
#include "harness/Drop.h"

#include <shlobj.h>

#include <cstring>

namespace harness {

HGLOBAL makeDrop(const std::vector<std::string>& paths, bool wide) {
    std::vector<char> names;
    for (const std::string& path : paths) {
        if (wide) {
            // With length -1 the count includes the terminating zero, which therefore needs no
            // separate step.
            int n = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
            std::vector<WCHAR> text(size_t(n > 0 ? n : 1), L'\0');
            if (n > 0) MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, text.data(), n);
            const char* bytes = reinterpret_cast<const char*>(text.data());
            names.insert(names.end(), bytes, bytes + text.size() * sizeof(WCHAR));
        } else {
            names.insert(names.end(), path.c_str(), path.c_str() + path.size() + 1);
        }
    }
    // The list ends with one more empty name.
    names.insert(names.end(), wide ? sizeof(WCHAR) : 1, '\0');
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + names.size());
    if (!block) return nullptr;
    auto* header = static_cast<DROPFILES*>(GlobalLock(block));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = wide ? TRUE : FALSE;
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), names.data(), names.size());
    GlobalUnlock(block);
    return block;
}

bool released(HGLOBAL drop) { return GlobalFlags(drop) == GMEM_INVALID_HANDLE; }

HGLOBAL dropFiles(HWND target, const std::vector<std::string>& paths, bool wide) {
    HGLOBAL drop = makeDrop(paths, wide);
    // SendMessageA returns after the window has handled the drop, so released() can be asked
    // straight away.
    SendMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    return drop;
}

}  // namespace harness
