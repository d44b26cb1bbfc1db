#include "base/WideFiles.h"

#include <cstdio>
#include <cstring>

#include "base/HiddenOwner.h"
#include "base/Owners.h"
#include "base/WideNames.h"

namespace wide {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 code units");

const wchar_t* w(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

std::u16string u16(const std::wstring& s) { return std::u16string(reinterpret_cast<const char16_t*>(s.c_str()), s.size()); }

// The result of a call that writes up to size characters and returns the
// length needed when that is more; grown until it fits.
template <typename Call>
bool grownResult(Call call, std::wstring* out) {
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (int round = 0; round < 4; ++round) {
        DWORD n = call(buffer.data(), DWORD(buffer.size()));
        if (n == 0) return false;
        if (n < buffer.size()) {
            out->assign(buffer.data(), n);
            return true;
        }
        buffer.resize(size_t(n) + 1);
    }
    return false;
}

std::string plainUtf8(const std::wstring& path) { return names::fromUtf16(names::plainPathForm(u16(path))); }

}  // namespace

std::wstring text(const std::string& utf8) {
    const std::u16string s = names::toUtf16(utf8);
    return std::wstring(w(s), s.size());
}

std::string utf8(const std::wstring& text) { return names::fromUtf16(u16(text)); }

std::string utf8(const wchar_t* text) { return text ? utf8(std::wstring(text)) : std::string(); }

std::wstring fileName(const std::string& name) {
    std::wstring plain = text(name);
    if (plain.size() < names::kLongPathFrom) return plain;
    std::wstring full;
    if (!grownResult([&](wchar_t* b, DWORD n) { return GetFullPathNameW(plain.c_str(), n, b, nullptr); }, &full))
        return plain;
    const std::u16string form = names::longPathForm(u16(full));
    return std::wstring(w(form), form.size());
}

bool copyName(const std::string& text, char* out, size_t size) {
    if (text.size() + 1 > size) return false;
    std::memmove(out, text.c_str(), text.size() + 1);
    return true;
}

HANDLE createFile(const std::string& name, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
    return CreateFileW(fileName(name).c_str(), access, share, nullptr, disposition, flags, nullptr);
}

DWORD attributes(const std::string& name) { return GetFileAttributesW(fileName(name).c_str()); }

bool setAttributes(const std::string& name, DWORD attributes) {
    return SetFileAttributesW(fileName(name).c_str(), attributes) != 0;
}

bool isFolder(const std::string& name) {
    DWORD a = attributes(name);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool exists(const std::string& name) { return attributes(name) != INVALID_FILE_ATTRIBUTES; }

bool deleteFile(const std::string& name) { return DeleteFileW(fileName(name).c_str()) != 0; }

bool moveFile(const std::string& from, const std::string& to, DWORD flags) {
    return MoveFileExW(fileName(from).c_str(), fileName(to).c_str(), flags) != 0;
}

bool copyFile(const std::string& from, const std::string& to, bool failIfExists) {
    return CopyFileW(fileName(from).c_str(), fileName(to).c_str(), failIfExists) != 0;
}

bool replaceFile(const std::string& target, const std::string& replacement) {
    return ReplaceFileW(fileName(target).c_str(), fileName(replacement).c_str(), nullptr,
                        REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
}

bool createFolder(const std::string& name) { return CreateDirectoryW(fileName(name).c_str(), nullptr) != 0; }

bool freeSpace(const std::string& folder, uint64_t* available) {
    ULARGE_INTEGER free = {};
    if (!GetDiskFreeSpaceExW(fileName(folder).c_str(), &free, nullptr, nullptr)) return false;
    *available = free.QuadPart;
    return true;
}

std::vector<char> accessList(const std::string& name) {
    const std::wstring path = fileName(name);
    DWORD need = 0;
    GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &need);
    std::vector<char> sd(need);
    if (need == 0 || !GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, sd.data(), need, &need)) sd.clear();
    return sd;
}

bool fullPath(const std::string& name, std::string* out, size_t* folderLength) {
    const std::wstring path = text(name);
    std::wstring full;
    if (path.empty() ||
        !grownResult([&](wchar_t* b, DWORD n) { return GetFullPathNameW(path.c_str(), n, b, nullptr); }, &full))
        return false;
    *out = plainUtf8(full);
    if (folderLength) {
        size_t slash = out->find_last_of('\\');
        *folderLength = slash == std::string::npos ? 0 : slash + 1;
    }
    return true;
}

bool longPath(const std::string& name, std::string* out) {
    const std::wstring path = fileName(name);
    std::wstring result;
    if (!grownResult([&](wchar_t* b, DWORD n) { return GetLongPathNameW(path.c_str(), b, n); }, &result))
        return false;
    *out = plainUtf8(result);
    return true;
}

bool storedName(const std::string& path, std::string* out) {
    WIN32_FIND_DATAW found;
    CFindHandle search(FindFirstFileExW(fileName(path).c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                        nullptr, 0));
    if (!search.valid()) return false;
    *out = utf8(found.cFileName);
    return true;
}

std::string storedPath(const std::string& fullPath) {
    return names::storedSpelling(fullPath, [](const std::string& path, std::string* stored) {
        return storedName(path, stored);
    });
}

bool finalPath(HANDLE file, std::string* out) {
    std::wstring result;
    if (!grownResult([&](wchar_t* b, DWORD n) { return GetFinalPathNameByHandleW(file, b, n, FILE_NAME_NORMALIZED); },
                     &result))
        return false;
    *out = plainUtf8(result);
    return true;
}

HANDLE createTempFile(const std::string& folder, DWORD flags, std::string* name) {
    // Numbers from the clock on, as GetTempFileName picks them; a taken one
    // is passed by.
    unsigned start = GetTickCount() ^ GetCurrentProcessId();
    for (unsigned n = 0; n < 0x10000; ++n) {
        char part[16];
        unsigned number = (start + n) & 0xFFFF;
        if (number == 0) continue;
        std::snprintf(part, sizeof(part), "vlm%04X.tmp", number);
        std::string candidate = folder + part;
        HANDLE file = createFile(candidate, GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW, flags);
        if (file != INVALID_HANDLE_VALUE) {
            *name = candidate;
            return file;
        }
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    name->clear();
    return INVALID_HANDLE_VALUE;
}

std::string modulePath(HMODULE module) {
    std::wstring path;
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (int round = 0; round < 4; ++round) {
        DWORD n = GetModuleFileNameW(module, buffer.data(), DWORD(buffer.size()));
        if (n == 0) return std::string();
        if (n < buffer.size()) return plainUtf8(std::wstring(buffer.data(), n));
        buffer.resize(buffer.size() * 8);
    }
    return std::string();
}

std::string windowText(HWND window) {
    if (!window) return std::string();
    // InternalGetWindowText reads the stored caption without a WM_GETTEXT,
    // which an ANSI procedure would answer in its code page.
    std::vector<wchar_t> buffer(256);
    for (;;) {
        int n = InternalGetWindowText(window, buffer.data(), int(buffer.size()));
        if (n < 0) n = 0;
        if (size_t(n) + 1 < buffer.size() || buffer.size() >= (1u << 20)) return utf8(std::wstring(buffer.data(), size_t(n)));
        buffer.resize(buffer.size() * 4);
    }
}

void setWindowText(HWND window, const std::string& caption) {
    const std::wstring caption16 = text(caption);
    DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caption16.c_str()));
}

int messageBox(HWND owner, const std::string& message, const std::string& title, UINT type) {
    showOwnerFirst(owner);
    return MessageBoxW(owner, text(message).c_str(), text(title).c_str(), type);
}

}  // namespace wide
