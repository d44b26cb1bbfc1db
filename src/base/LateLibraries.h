// Functions of the libraries the program needs only for commands, dialogs
// and dropped files, called through here so that each library is loaded at
// the first call of one of its functions instead of at every start:
// shell32 (dropped files, the folder browser, shell items, opening a file
// with its program), comdlg32 (the file and colour dialogs), bcrypt (the
// digests of Checksums) and crypt32 (Base64 of Copy As). Each takes and returns what the system function of the same
// name does; when its library or the function cannot be found, a call
// reports the failure the system function would.
#pragma once

#include <windows.h>
#include <bcrypt.h>
#include <wincrypt.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

namespace late {

UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR file, UINT size);
void DragFinish(HDROP drop);
PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW info);
HRESULT SHGetMalloc(IMalloc** allocator);
BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE list, LPWSTR path);
HINSTANCE ShellExecuteW(HWND window, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters, LPCWSTR folder,
                        INT show);

BOOL GetOpenFileNameW(LPOPENFILENAMEW dialog);
BOOL GetSaveFileNameW(LPOPENFILENAMEW dialog);
BOOL ChooseColorA(LPCHOOSECOLORA dialog);

NTSTATUS BCryptOpenAlgorithmProvider(BCRYPT_ALG_HANDLE* algorithm, LPCWSTR id, LPCWSTR implementation, ULONG flags);
NTSTATUS BCryptCloseAlgorithmProvider(BCRYPT_ALG_HANDLE algorithm, ULONG flags);
NTSTATUS BCryptGetProperty(BCRYPT_HANDLE object, LPCWSTR property, PUCHAR output, ULONG outputLength, ULONG* result,
                           ULONG flags);
NTSTATUS BCryptCreateHash(BCRYPT_ALG_HANDLE algorithm, BCRYPT_HASH_HANDLE* hash, PUCHAR object, ULONG objectLength,
                          PUCHAR secret, ULONG secretLength, ULONG flags);
NTSTATUS BCryptHashData(BCRYPT_HASH_HANDLE hash, PUCHAR input, ULONG length, ULONG flags);
NTSTATUS BCryptFinishHash(BCRYPT_HASH_HANDLE hash, PUCHAR output, ULONG length, ULONG flags);
NTSTATUS BCryptDestroyHash(BCRYPT_HASH_HANDLE hash);

BOOL CryptBinaryToStringA(const BYTE* binary, DWORD length, DWORD flags, LPSTR text, DWORD* textLength);

// The rich edit library, which a rich edit control in a dialog template
// needs loaded before the dialog is made. Nothing at start needs it, so it is
// loaded before the first dialog (CDialog::run asks for it) and held until
// releaseRichEdit. False when it cannot be loaded.
bool loadRichEdit();
void releaseRichEdit();

}  // namespace late
