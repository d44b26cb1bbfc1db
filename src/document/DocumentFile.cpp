/*
 * Takes a file's identity from an open handle or by name, and uses it to tell whether a path leads
 * to the document's own file.
 */
#include "document/DocumentFile.h"
#include "base/WideFiles.h"

#include "base/Owners.h"
#include "document/Document.h"

#include <cstring>

FileIdentity fileIdentityOf(HANDLE file) {
    FileIdentity id;
    BY_HANDLE_FILE_INFORMATION info;
    // An invalid handle ends like a failed query, with the identity left at its defaults.
    if (file == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(file, &info)) return id;
    id.known = true;
    id.volumeSerial = info.dwVolumeSerialNumber;
    // Widened first, because shifting a 32-bit value by 32 is undefined; halves 1 and 5 join to
    // 4294967301.
    id.fileIndex = (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    id.size = (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    id.lastWriteTime = (uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
    return id;
}

FileIdentity fileIdentityOf(const char* name) {
    CFileHandle file(wide::createFile(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    return fileIdentityOf(file.get());
}

bool isDocumentFile(const CDocument& document, const char* target) {
    if (std::strcmp(document.fileName, "Untitled") == 0) return false;
    // Names are compared first, ignoring case, so a match needs no file opened.
    if (CompareStringOrdinal(wide::text(target).c_str(), -1, wide::text(document.fileName).c_str(), -1, TRUE) ==
        CSTR_EQUAL)
        return true;
    return fileIdentityOf(target).sameFile(fileIdentityOf(document.fileName));
}

void retakeIdentity(CDocument& document) {
    if (std::strcmp(document.fileName, "Untitled") != 0) document.identity = fileIdentityOf(document.fileName);
}
