#include "document/FileWriting.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "document/RecoveryFiles.h"
#include "document/TempNames.h"
#include "base/WideFiles.h"

namespace {
constexpr uint32_t kWriteChunk = 16u << 20;
constexpr uint32_t kZeroChunk = 1u << 20;
TempFileGate tempFileGate = nullptr;

// A temporary's tag: of this process and moment, different at each call.
uint32_t freshTag() {
    static uint32_t counter = 0;
    return GetCurrentProcessId() * 2654435761u ^ GetTickCount() ^ (++counter * 40503u);
}

int cutTo(HANDLE file, uint64_t size) { return seekTo(file, size) && SetEndOfFile(file) ? 1 : 0; }

// The path the open file is finally reached by, in its plain form ("C:\..."
// or "\\server\..."), into out (size bytes). 0 when it cannot be had or
// does not fit.
int plainFinalPath(HANDLE file, char* out, size_t size) {
    std::string final;
    return wide::finalPath(file, &final) && wide::copyName(final, out, size) ? 1 : 0;
}

// Whether two paths name the same place, case aside (as the file system
// compares names).
bool samePath(const std::string& a, const std::string& b) {
    const std::wstring a16 = wide::text(a), b16 = wide::text(b);
    return CompareStringOrdinal(a16.c_str(), int(a16.size()), b16.c_str(), int(b16.size()), TRUE) == CSTR_EQUAL;
}
}  // namespace

void setTempFileGate(TempFileGate gate) { tempFileGate = gate; }

int seekTo(HANDLE file, uint64_t offset) {
    LARGE_INTEGER to;
    to.QuadPart = LONGLONG(offset);
    return SetFilePointerEx(file, to, nullptr, FILE_BEGIN) ? 1 : 0;
}

int writeAllBytes(HANDLE file, const uint8_t* data, uint64_t length) {
    while (length > 0) {
        DWORD chunk = length < kWriteChunk ? DWORD(length) : kWriteChunk;
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr) || written != chunk) return 0;
        data += chunk;
        length -= chunk;
    }
    return 1;
}

int copyFileRange(HANDLE from, uint64_t offset, uint64_t length, HANDLE to, uint8_t* buffer,
                  uint32_t bufferSize) {
    if (length == 0) return 1;
    if (!seekTo(from, offset)) return 0;
    while (length > 0) {
        DWORD chunk = length < bufferSize ? DWORD(length) : bufferSize;
        DWORD got = 0;
        if (!ReadFile(from, buffer, chunk, &got, nullptr) || got != chunk) return 0;
        if (!writeAllBytes(to, buffer, chunk)) return 0;
        length -= chunk;
    }
    return 1;
}

int moveFileRange(HANDLE file, uint64_t from, uint64_t to, uint64_t length, uint8_t* buffer,
                  uint32_t bufferSize) {
    if (from == to || length == 0) return 1;
    uint64_t done = 0;
    while (done < length) {
        uint64_t left = length - done;
        DWORD chunk = left < bufferSize ? DWORD(left) : bufferSize;
        // Towards the start: front to back; towards the end: back to front.
        uint64_t at = to < from ? done : length - done - chunk;
        DWORD got = 0;
        if (!seekTo(file, from + at) || !ReadFile(file, buffer, chunk, &got, nullptr) || got != chunk) return 0;
        if (!seekTo(file, to + at) || !writeAllBytes(file, buffer, chunk)) return 0;
        done += chunk;
    }
    return 1;
}

int folderOf(const char* path, char* out, size_t size) {
    std::string full;
    size_t folderLength = 0;
    if (!wide::fullPath(path, &full, &folderLength) || folderLength == 0) return 0;
    return wide::copyName(full.substr(0, folderLength), out, size) ? 1 : 0;
}

int finalFilePath(const char* name, char* out, size_t size) {
    CFileHandle file(wide::createFile(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS));
    if (file.valid() && plainFinalPath(file.get(), out, size)) return 1;
    std::string full;
    return wide::fullPath(name, &full) && wide::copyName(full, out, size) ? 1 : 0;
}

int growFile(HANDLE file, uint64_t oldSize, uint64_t newSize, const char* folder) {
    if (newSize <= oldSize) return 1;
    uint64_t available = 0;
    if (wide::freeSpace(folder, &available) && available < newSize - oldSize) return 0;
    std::unique_ptr<uint8_t[]> zeros(new (std::nothrow) uint8_t[kZeroChunk]());
    bool grown = zeros && seekTo(file, oldSize);
    for (uint64_t left = newSize - oldSize; grown && left > 0;) {
        uint32_t chunk = left < kZeroChunk ? uint32_t(left) : kZeroChunk;
        grown = writeAllBytes(file, zeros.get(), chunk) != 0;
        left -= chunk;
    }
    if (grown) return 1;
    cutTo(file, oldSize);
    return 0;
}

int overwriteInPlace(const char* path, const CSpanReader& bytes, uint64_t first, uint64_t length) {
    CFileHandle file;
    if (!file.open(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING)) return 0;
    return overwriteOpenFile(file.get(), bytes, first, length);
}

int overwriteOpenFile(HANDLE file, const CSpanReader& bytes, uint64_t first, uint64_t length) {
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file, &size)) return 0;
    uint64_t oldSize = uint64_t(size.QuadPart);
    if (length > oldSize) {
        // The new part first: a disk too full for it fails here, before any
        // old byte is overwritten, and the file is cut back to its old size.
        if (!seekTo(file, oldSize) || !writeAllSpans(file, bytes, first + oldSize, length - oldSize)) {
            cutTo(file, oldSize);
            return 0;
        }
    }
    uint64_t kept = length < oldSize ? length : oldSize;
    if (!seekTo(file, 0) || !writeAllSpans(file, bytes, first, kept)) return 0;
    return length < oldSize ? cutTo(file, length) : 1;
}

bool replacementKeepsIdentity(const char* target, const char* fresh) {
    CFileHandle file(wide::createFile(target, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING));
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!file.valid() || !GetFileInformationByHandle(file.get(), &info) || info.nNumberOfLinks != 1) return false;
    // A new file takes the place of the name itself. When the name leads to
    // another path (a symbolic link), or where it leads cannot be told (a
    // link to a path too long to be given back), the new file would replace
    // the link and leave the file it leads to unwritten.
    std::string final, full;
    if (!wide::fullPath(target, &full) || !wide::finalPath(file.get(), &final) || !samePath(final, full)) return false;
    return wide::accessList(target) == wide::accessList(fresh);
}

std::string CTempFile::unusedName(const char* target) {
    std::string full;
    if (!wide::fullPath(target, &full)) return std::string();
    uint32_t tag = freshTag();
    for (int attempt = 0; attempt < 16; ++attempt, tag += 0x9E3779B9u) {
        std::string name = tempnames::tempPath(full, tag);
        if (wide::attributes(name) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND) return name;
    }
    return std::string();
}

int CTempFile::create(const char* target) {
    discard();
    if (tempFileGate && !tempFileGate()) return 0;
    std::string full;
    if (!wide::fullPath(target, &full)) return 0;
    // What killed saves of the same target left goes first.
    removeLeftoverTemps(full.c_str());
    uint32_t tag = freshTag();
    for (int attempt = 0; attempt < 16; ++attempt, tag += 0x9E3779B9u) {
        std::string name = tempnames::tempPath(full, tag);
        file.reset(wide::createFile(name, GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN));
        if (file.valid()) {
            path = name;
            return 1;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return 0;
    }
    return 0;
}

int CTempFile::replace(const char* target) {
    file.close();
    if (path.empty()) return 0;
    DWORD attributes = wide::attributes(target);
    bool replaced = false;
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // A rename over the target first: it never leaves the name without a
        // file, while ReplaceFile under Wine does for a moment.
        replaced = wide::moveFile(path, target, MOVEFILE_REPLACE_EXISTING);
        if (!replaced) replaced = wide::replaceFile(target, path);
        if (replaced) wide::setAttributes(target, attributes);
    } else {
        replaced = wide::moveFile(path, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED);
    }
    if (replaced) {
        path.clear();
        return 1;
    }
    discard();
    return 0;
}

void CTempFile::keep() {
    file.close();
    path.clear();
}

void CTempFile::discard() {
    file.close();
    if (!path.empty()) wide::deleteFile(path);
    path.clear();
}
