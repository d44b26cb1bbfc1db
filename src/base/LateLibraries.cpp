#include "base/LateLibraries.h"

#include <shlwapi.h>

namespace {

// The function name of library, loading the library on first use; it stays
// loaded until the process ends. decltype(&::Name) names the system
// function's type without importing it.
template <typename Function>
Function resolved(Function& cached, const char* library, const char* name) {
    if (!cached) {
        HMODULE module = GetModuleHandleA(library);
        if (!module) module = LoadLibraryA(library);
        if (module) cached = reinterpret_cast<Function>(GetProcAddress(module, name));
    }
    return cached;
}

#define LATE_FUNCTION(library, name) \
    static decltype(&::name) function = nullptr; \
    resolved(function, library, #name)

constexpr const char* kShell = "shell32.dll";
constexpr const char* kDialogs = "comdlg32.dll";
constexpr const char* kCrypto = "bcrypt.dll";
constexpr const char* kCertificates = "crypt32.dll";
// What a bcrypt function answers when it cannot be called (STATUS_DLL_NOT_FOUND).
constexpr NTSTATUS kNoLibrary = NTSTATUS(0xC0000135L);

HMODULE richEdit = nullptr;

}  // namespace

bool late::loadRichEdit() {
    if (!richEdit) richEdit = LoadLibraryA("riched20.dll");
    return richEdit != nullptr;
}

void late::releaseRichEdit() {
    if (richEdit) FreeLibrary(richEdit);
    richEdit = nullptr;
}

void late::DragFinish(HDROP drop) {
    LATE_FUNCTION(kShell, DragFinish);
    if (function) function(drop);
}

HRESULT late::SHGetMalloc(IMalloc** allocator) {
    LATE_FUNCTION(kShell, SHGetMalloc);
    return function ? function(allocator) : E_FAIL;
}

BOOL late::ChooseColorA(LPCHOOSECOLORA dialog) {
    LATE_FUNCTION(kDialogs, ChooseColorA);
    return function ? function(dialog) : FALSE;
}

NTSTATUS late::BCryptOpenAlgorithmProvider(BCRYPT_ALG_HANDLE* algorithm, LPCWSTR id, LPCWSTR implementation,
                                           ULONG flags) {
    LATE_FUNCTION(kCrypto, BCryptOpenAlgorithmProvider);
    return function ? function(algorithm, id, implementation, flags) : kNoLibrary;
}

NTSTATUS late::BCryptCloseAlgorithmProvider(BCRYPT_ALG_HANDLE algorithm, ULONG flags) {
    LATE_FUNCTION(kCrypto, BCryptCloseAlgorithmProvider);
    return function ? function(algorithm, flags) : kNoLibrary;
}

NTSTATUS late::BCryptGetProperty(BCRYPT_HANDLE object, LPCWSTR property, PUCHAR output, ULONG outputLength,
                                 ULONG* result, ULONG flags) {
    LATE_FUNCTION(kCrypto, BCryptGetProperty);
    return function ? function(object, property, output, outputLength, result, flags) : kNoLibrary;
}

NTSTATUS late::BCryptCreateHash(BCRYPT_ALG_HANDLE algorithm, BCRYPT_HASH_HANDLE* hash, PUCHAR object,
                                ULONG objectLength, PUCHAR secret, ULONG secretLength, ULONG flags) {
    LATE_FUNCTION(kCrypto, BCryptCreateHash);
    return function ? function(algorithm, hash, object, objectLength, secret, secretLength, flags) : kNoLibrary;
}

NTSTATUS late::BCryptHashData(BCRYPT_HASH_HANDLE hash, PUCHAR input, ULONG length, ULONG flags) {
    LATE_FUNCTION(kCrypto, BCryptHashData);
    return function ? function(hash, input, length, flags) : kNoLibrary;
}

NTSTATUS late::BCryptFinishHash(BCRYPT_HASH_HANDLE hash, PUCHAR output, ULONG length, ULONG flags) {
    LATE_FUNCTION(kCrypto, BCryptFinishHash);
    return function ? function(hash, output, length, flags) : kNoLibrary;
}

NTSTATUS late::BCryptDestroyHash(BCRYPT_HASH_HANDLE hash) {
    LATE_FUNCTION(kCrypto, BCryptDestroyHash);
    return function ? function(hash) : kNoLibrary;
}

BOOL late::CryptBinaryToStringA(const BYTE* binary, DWORD length, DWORD flags, LPSTR text, DWORD* textLength) {
    LATE_FUNCTION(kCertificates, CryptBinaryToStringA);
    if (!function) SetLastError(ERROR_MOD_NOT_FOUND);
    return function ? function(binary, length, flags, text, textLength) : FALSE;
}

UINT late::DragQueryFileW(HDROP drop, UINT index, LPWSTR file, UINT size) {
    LATE_FUNCTION(kShell, DragQueryFileW);
    return function ? function(drop, index, file, size) : 0;
}

BOOL late::SHGetPathFromIDListW(PCIDLIST_ABSOLUTE list, LPWSTR path) {
    LATE_FUNCTION(kShell, SHGetPathFromIDListW);
    return function ? function(list, path) : FALSE;
}

HINSTANCE late::ShellExecuteW(HWND window, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters, LPCWSTR folder,
                              INT show) {
    LATE_FUNCTION(kShell, ShellExecuteW);
    return function ? function(window, operation, file, parameters, folder, show)
                    : reinterpret_cast<HINSTANCE>(SE_ERR_DLLNOTFOUND);
}

BOOL late::GetOpenFileNameW(LPOPENFILENAMEW dialog) {
    LATE_FUNCTION(kDialogs, GetOpenFileNameW);
    return function ? function(dialog) : FALSE;
}

BOOL late::GetSaveFileNameW(LPOPENFILENAMEW dialog) {
    LATE_FUNCTION(kDialogs, GetSaveFileNameW);
    return function ? function(dialog) : FALSE;
}

PIDLIST_ABSOLUTE late::SHBrowseForFolderW(LPBROWSEINFOW info) {
    LATE_FUNCTION(kShell, SHBrowseForFolderW);
    return function ? function(info) : nullptr;
}
