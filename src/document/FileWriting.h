// Writing files safely: a temporary file beside the target that replaces it
// only once every byte is written, writes in place that make their room
// before they overwrite anything, and chunked copies between files.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Owners.h"
#include "base/Spans.h"

// Writes length bytes from data in large chunks; 1 when all were written.
int writeAllBytes(HANDLE file, const uint8_t* data, uint64_t length);
// The length bytes at first of bytes, span by span.
inline int writeAllSpans(HANDLE file, const CSpanReader& bytes, uint64_t first, uint64_t length) {
    return bytes.forEachSpan(first, first + length,
                             [file](const uint8_t* data, size_t n) { return writeAllBytes(file, data, n) != 0; })
               ? 1
               : 0;
}

// Copies length bytes at offset of from to the current position of to,
// through buffer (bufferSize bytes); 1 when all were read and written.
int copyFileRange(HANDLE from, uint64_t offset, uint64_t length, HANDLE to, uint8_t* buffer,
                  uint32_t bufferSize);

// Moves length bytes inside one file from offset from to offset to, in
// chunks, in the direction that never overwrites bytes still to be moved.
int moveFileRange(HANDLE file, uint64_t from, uint64_t to, uint64_t length, uint8_t* buffer,
                  uint32_t bufferSize);

int seekTo(HANDLE file, uint64_t offset);

// The path the name finally leads to, symbolic links followed, into out
// (size bytes); the full form of the name itself when it names no file or
// where it leads cannot be had. 1 on success.
int finalFilePath(const char* name, char* out, size_t size);

// The folder part of path, with its trailing backslash, into out.
int folderOf(const char* path, char* out, size_t size);

// Grows the open file from oldSize to newSize by writing zeros, after
// checking the free space of folder; a growth that fails is cut off again,
// so the file is then as it was. 1 when the room is made.
int growFile(HANDLE file, uint64_t oldSize, uint64_t newSize, const char* folder);

// Overwrites the file at path with length bytes of data, keeping it the same
// file (its links, access rights and id). The part beyond the old end is
// written first, so a full disk stops it before an old byte changed.
int overwriteInPlace(const char* path, const CSpanReader& bytes, uint64_t first, uint64_t length);
// The same through a handle open for reading and writing.
int overwriteOpenFile(HANDLE file, const CSpanReader& bytes, uint64_t first, uint64_t length);

// Whether a new file put in the place of target would be the same to its
// users as target: target has one link, the same access rights as the new
// file fresh, and is the file itself, not a name that leads elsewhere or
// whose final path cannot be had (a new file would replace such a link).
bool replacementKeepsIdentity(const char* target, const char* fresh);

// Makes length bytes the whole contents of target, as Save does: beside it
// first and then in its place, or overwritten in place when a new file would
// lose the target's links or access rights or replace a symbolic link
// instead of the file it leads to; a failure leaves the target as
// it was and is reported in a box owned by owner. 1 on success. (Saving.cpp)
int writeFileSafely(HWND owner, const char* target, const CSpanReader& bytes, uint64_t first, uint64_t length);

// Test seam: while the gate returns false, no temporary file can be made
// (as in a folder of a full disk).
using TempFileGate = bool (*)();
void setTempFileGate(TempFileGate gate);

// A temporary file in the folder of a target. It is deleted unless it has
// replaced the target or was kept.
class CTempFile {
public:
    CTempFile() = default;
    ~CTempFile() { discard(); }
    VELMOR_NO_COPY(CTempFile);
    // 1 when a temporary file could be made beside target and opened.
    int create(const char* target);
    // A temporary's name beside target that no file has now, made without
    // a file (a rename onto it without replacing claims it); empty if none.
    static std::string unusedName(const char* target);
    HANDLE get() const { return file.get(); }
    const char* name() const { return path.c_str(); }
    // Closes the temporary and puts it in place of target, keeping the
    // target's attributes; 1 on success. The temporary is gone either way.
    int replace(const char* target);
    // Closes the temporary and leaves it on disk.
    void keep();
    void discard();

private:
    CFileHandle file;
    std::string path;
};
