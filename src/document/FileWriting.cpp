#include "document/FileWriting.h"

#include <cstring>

namespace {
constexpr uint32_t kWriteChunk = 16u << 20;
}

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

int CTempFile::create(const char* target) {
    discard();
    char full[MAX_PATH];
    char* namePart = nullptr;
    DWORD n = GetFullPathNameA(target, sizeof(full), full, &namePart);
    if (n == 0 || n >= sizeof(full) || !namePart) return 0;
    *namePart = 0;  // the folder, with its trailing backslash
    if (!GetTempFileNameA(full, "vlm", 0, path)) {
        path[0] = 0;
        return 0;
    }
    file.reset(CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid()) {
        discard();
        return 0;
    }
    return 1;
}

int CTempFile::replace(const char* target) {
    file.close();
    if (!path[0]) return 0;
    DWORD attributes = GetFileAttributesA(target);
    bool replaced = false;
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        replaced = ReplaceFileA(target, path, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
        if (!replaced) replaced = MoveFileExA(path, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED);
        if (replaced) SetFileAttributesA(target, attributes);
    } else {
        replaced = MoveFileExA(path, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED);
    }
    if (replaced) {
        path[0] = 0;
        return 1;
    }
    discard();
    return 0;
}

void CTempFile::discard() {
    file.close();
    if (path[0]) DeleteFileA(path);
    path[0] = 0;
}
