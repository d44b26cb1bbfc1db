// Window-free rules of loading and saving: size limits, the checks of the
// Open Partially dialog, the progress percentage, the backup name and the
// plan of a block write-back.
#pragma once

#include <cstddef>
#include <cstdint>

// Files of 2 GiB or more are refused (size as high and low 32 bits).
bool fileTooLarge(uint32_t sizeHigh, uint32_t sizeLow);

#include "base/ProgressRules.h"  // loadPercent

enum class BlockError { None, OutsideFile, Empty };

struct BlockChoice {
    uint32_t offset;
    uint32_t count;
    BlockError error;
};

// The Open Partially dialog's checks: with fromEnd the block is the last
// count bytes; the block must lie inside the file and hold 1 .. 2^31 - 1 bytes.
BlockChoice checkBlock(uint32_t offset, uint32_t count, uint32_t fileSize, bool fromEnd);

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
WriteBackPlan planWriteBack(uint32_t fileSize, uint32_t blockOffset, uint32_t blockLength,
                            uint32_t documentLength);
