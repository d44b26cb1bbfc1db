// What Find and Replace share: reading a pattern box whole, however long,
// and the UTF-16 forms of a pattern in the system's ANSI code page.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
// A block from malloc, freed once on every way out.
using CMallocBytes = std::unique_ptr<uint8_t[], FreeDeleter>;

struct FieldText {
    std::unique_ptr<char[], FreeDeleter> text;
    uint32_t length = 0;  // the characters the control gave, without terminator
};

// The box's whole text; false when its buffer could not be had.
bool readFieldText(HWND dlg, int id, FieldText* out);

// The pattern widened to UTF-16 code units, little-endian, no terminator
// (MultiByteToWideChar, CP_ACP). False when the buffer could not be had.
bool widenPattern(const uint8_t* bytes, uint32_t count, CMallocBytes* wide, uint32_t* wideLength);

// The narrow text whose widening gives exactly these bytes; false when
// there is none (odd length, or a code unit the code page cannot hold).
bool narrowPattern(const uint8_t* bytes, uint32_t count, CMallocBytes* narrow, uint32_t* narrowLength);

// Lets a box take any length of pasted or typed text.
void raiseTextLimit(HWND dlg, int id);
