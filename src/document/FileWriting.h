// Writing files safely: a temporary file beside the target that replaces it
// only once every byte is written, and chunked copies between files.
#pragma once

#include <windows.h>

#include <cstdint>

#include "shell/Owners.h"

// Writes length bytes from data in large chunks; 1 when all were written.
int writeAllBytes(HANDLE file, const uint8_t* data, uint64_t length);

// Copies length bytes at offset of from to the current position of to,
// through buffer (bufferSize bytes); 1 when all were read and written.
int copyFileRange(HANDLE from, uint64_t offset, uint64_t length, HANDLE to, uint8_t* buffer,
                  uint32_t bufferSize);

// Moves length bytes inside one file from offset from to offset to, in
// chunks, in the direction that never overwrites bytes still to be moved.
int moveFileRange(HANDLE file, uint64_t from, uint64_t to, uint64_t length, uint8_t* buffer,
                  uint32_t bufferSize);

int seekTo(HANDLE file, uint64_t offset);

// A temporary file in the folder of a target. It is deleted unless it has
// replaced the target.
class CTempFile {
public:
    CTempFile() = default;
    ~CTempFile() { discard(); }
    VELMOR_NO_COPY(CTempFile);
    // 1 when a temporary file could be made beside target and opened.
    int create(const char* target);
    HANDLE get() const { return file.get(); }
    // Closes the temporary and puts it in place of target, keeping the
    // target's attributes; 1 on success. The temporary is gone either way.
    int replace(const char* target);
    void discard();

private:
    CFileHandle file;
    char path[MAX_PATH] = {};
};
