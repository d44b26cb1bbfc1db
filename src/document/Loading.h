// File helpers of loading, shared with the dialogs and file commands.
#pragma once

#include <windows.h>

#include <cstdint>

// Size (low 32 bits) of an existing file, opened with no access rights;
// 0xFFFFFFFF when it cannot be opened.
uint32_t fileSizeByName(const char* name);
// The same in 64 bits: true with the whole size, false when the file cannot
// be opened.
bool fileSizeOf(const char* name, uint64_t* size);
// 1 when the file can be opened for reading, else 0.
int canOpenForReading(const char* name);
// Removes every '"' from name, in place.
void stripQuotes(char* name);
// The full long-name path of name, as the shell reports it; length + 1, or
// 0 with output unchanged when it does not fit or cannot be made.
int canonicalFilePath(const char* name, char* output, unsigned size);
