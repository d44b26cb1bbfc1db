// The wide (UTF-16) Windows file calls for names held as UTF-8, at any
// length: every name goes through fileName(), which gives full paths of
// kLongPathFrom characters and more their "\\?\" form. Names that come back
// from the system are given in their plain form, as UTF-8.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wide {

std::wstring text(const std::string& utf8);
std::string utf8(const std::wstring& text);
std::string utf8(const wchar_t* text);

// The name as the wide file calls take it: UTF-16, and for a long name the
// "\\?\" form of its full path.
std::wstring fileName(const std::string& name);

// Copies text into out (size bytes, always ended) when it fits whole; false
// (out left unchanged) otherwise: a cut name would be another file's.
bool copyName(const std::string& text, char* out, size_t size);

HANDLE createFile(const std::string& name, DWORD access, DWORD share, DWORD disposition, DWORD flags = 0);
DWORD attributes(const std::string& name);
bool setAttributes(const std::string& name, DWORD attributes);
bool isFolder(const std::string& name);
bool exists(const std::string& name);
bool deleteFile(const std::string& name);
bool moveFile(const std::string& from, const std::string& to, DWORD flags);
bool copyFile(const std::string& from, const std::string& to, bool failIfExists);
bool replaceFile(const std::string& target, const std::string& replacement);
bool createFolder(const std::string& name);
bool freeSpace(const std::string& folder, uint64_t* available);
// The file's security descriptor with its access list; empty when it
// cannot be read.
std::vector<char> accessList(const std::string& name);

// GetFullPathNameW: the full path of name, and the length of its folder
// part (up to and including the last backslash) when folderLength is given.
bool fullPath(const std::string& name, std::string* out, size_t* folderLength = nullptr);
// GetLongPathNameW: the long form of every part of an existing path.
bool longPath(const std::string& name, std::string* out);
// The name of the path's last part as it is stored (FindFirstFileW: its
// case, the long form of an 8.3 name); false when there is no such file or
// folder, or it cannot be listed.
bool storedName(const std::string& path, std::string* out);
// The path with every part in its stored spelling (names::storedSpelling).
std::string storedPath(const std::string& fullPath);
// GetFinalPathNameByHandleW in its plain form ("C:\..." or "\\server\...").
// Wine 8 gives no final path longer than MAX_PATH (ERROR_MORE_DATA at any
// buffer size): false then.
bool finalPath(HANDLE file, std::string* out);

// Makes and opens (read and write, not shared) a new file "vlmXXXX.tmp" in
// folder (with its trailing backslash), as GetTempFileName names them but at
// any length of the folder; its name into name. INVALID_HANDLE_VALUE when
// none can be made.
HANDLE createTempFile(const std::string& folder, DWORD flags, std::string* name);

// The path of the module (nullptr: the running program) at any length.
std::string modulePath(HMODULE module);

// The caption of a window as the system holds it, whatever the code pages
// of the window and its procedure.
std::string windowText(HWND window);
// Gives a window a caption that may hold any character. SetWindowTextW
// would hand an ANSI window procedure an ANSI copy, losing what the code
// page lacks; DefWindowProcW stores the wide text itself.
void setWindowText(HWND window, const std::string& caption);

// MessageBoxW of UTF-8 texts: for messages that show a file's name.
int messageBox(HWND owner, const std::string& message, const std::string& title, UINT type);

}  // namespace wide
