// Window-free rules of loading and saving: size limits, the checks of the
// Open Partially dialog, the progress percentage, the backup name and the
// plan of a block write-back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/ProgressRules.h"  // loadPercent

enum class BlockError { None, OutsideFile, Empty };

struct BlockChoice {
    uint64_t offset;
    uint64_t count;
    BlockError error;
};

// The Open Partially dialog's checks: with fromEnd the block is the last
// count bytes; the block must lie inside the file (offset + count is never
// formed, so no sum wraps) and hold at least one byte. Any size at any
// offset: a large block is held as a window over the file, not read.
BlockChoice checkBlock(uint64_t offset, uint64_t count, uint64_t fileSize, bool fromEnd);

// The count field of the dialog: decimal digits only, as an unsigned 64-bit
// number. Text that is not a number (empty, any other character) gives 0;
// a number past 2^64 - 1 gives UINT64_MAX, more than any file holds.
uint64_t parseCountText(const char* text);
// The characters the count field takes: every digit of 2^64 - 1.
constexpr unsigned kCountFieldLimit = 20;

// Whether the first bytes of a file are a shell shortcut's header (header
// size 0x4C, then the shell-link class id). Only such files are worth
// handing to the shell-link object.
constexpr unsigned kShellLinkHeaderSize = 20;
bool isShellLinkHeader(const uint8_t* bytes, size_t length);

// name + ".bak" into out; 0 when it does not fit.
int backupName(const char* name, char* out, size_t size);

// How a block of length blockLength at blockOffset in a file of fileSize
// bytes is written back with documentLength bytes in its place.
struct WriteBackPlan {
    bool inPlace;          // same length: only the block is rewritten
    uint64_t headLength;   // old bytes 0 .. blockOffset - 1 are kept
    uint64_t tailOffset;   // old bytes tailOffset .. fileSize - 1 follow the block
    uint64_t tailLength;
    uint64_t newSize;      // size of the file afterwards
    bool valid;            // the block lies inside the file
};
WriteBackPlan planWriteBack(uint64_t fileSize, uint64_t blockOffset, uint64_t blockLength,
                            uint64_t documentLength);
