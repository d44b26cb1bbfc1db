#include "document/FileRules.h"

#include <cstring>

bool fileTooLarge(uint32_t sizeHigh, uint32_t sizeLow) { return sizeHigh != 0 || sizeLow >= 0x80000000u; }

BlockChoice checkBlock(uint32_t offset, uint32_t count, uint32_t fileSize, bool fromEnd) {
    if (fromEnd) offset = fileSize - count;  // wraps when count > fileSize
    if (offset > fileSize || count > fileSize - offset) return {offset, count, BlockError::OutsideFile};
    if (count == 0 || count >= 0x80000000u) return {offset, count, BlockError::Empty};
    return {offset, count, BlockError::None};
}

int backupName(const char* name, char* out, size_t size) {
    size_t length = std::strlen(name);
    if (length + 5 > size) return 0;
    std::memcpy(out, name, length);
    std::memcpy(out + length, ".bak", 5);
    return 1;
}

WriteBackPlan planWriteBack(uint32_t fileSize, uint32_t blockOffset, uint32_t blockLength,
                            uint32_t documentLength) {
    WriteBackPlan plan = {};
    uint64_t blockEnd = uint64_t(blockOffset) + blockLength;
    plan.valid = blockEnd <= fileSize;
    if (!plan.valid) return plan;
    plan.inPlace = documentLength == blockLength;
    plan.headLength = blockOffset;
    plan.tailOffset = blockEnd;
    plan.tailLength = fileSize - blockEnd;
    plan.newSize = uint64_t(fileSize) - blockLength + documentLength;
    return plan;
}

bool isShellLinkHeader(const uint8_t* bytes, size_t length) {
    // 0x0000004C, then {00021401-0000-0000-C000-000000000046} as stored on disk.
    static const uint8_t header[kShellLinkHeaderSize] = {0x4C, 0, 0, 0, 0x01, 0x14, 0x02, 0, 0, 0,
                                                         0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
    if (!bytes || length < kShellLinkHeaderSize) return false;
    for (unsigned i = 0; i < kShellLinkHeaderSize; ++i)
        if (bytes[i] != header[i]) return false;
    return true;
}
