/*
 * Answers questions about ranges, numbers, names and headers from its arguments alone, without
 * opening a file or keeping state. Failure comes back in the result, as an error code, a zero or a
 * false flag, and the caller must look at it before using the other values.
 */
#include "document/FileRules.h"

#include <cstring>

BlockChoice checkBlock(uint64_t offset, uint64_t count, uint64_t fileSize, bool fromEnd) {
    // With count 10 and fileSize 4 the offset becomes 2^64 - 6, which the next check finds beyond
    // the file.
    if (fromEnd) offset = fileSize - count;  // wraps when count > fileSize
    if (offset > fileSize || count > fileSize - offset) return {offset, count, BlockError::OutsideFile};
    if (count == 0) return {offset, count, BlockError::Empty};
    return {offset, count, BlockError::None};
}

uint64_t parseCountText(const char* text) {
    if (!text || !*text) return 0;
    uint64_t value = 0;
    bool beyond = false;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return 0;
        const unsigned digit = unsigned(*c - '0');
        // Reading goes on after the overflow, since a later character that is no digit still makes
        // the result 0.
        if (value > (UINT64_MAX - digit) / 10) beyond = true;
        value = value * 10 + digit;
    }
    return beyond ? UINT64_MAX : value;
}

int backupName(const char* name, char* out, size_t size) {
    size_t length = std::strlen(name);
    // Five bytes: the suffix and its terminator.
    if (length + 5 > size) return 0;
    std::memcpy(out, name, length);
    std::memcpy(out + length, ".bak", 5);
    return 1;
}

WriteBackPlan planWriteBack(uint64_t fileSize, uint64_t blockOffset, uint64_t blockLength,
                            uint64_t documentLength) {
    WriteBackPlan plan = {};
    // Inside the file without forming a sum that could wrap; the new size
    // must fit 64 bits too.
    plan.valid = blockOffset <= fileSize && blockLength <= fileSize - blockOffset &&
                 documentLength <= UINT64_MAX - (fileSize - blockLength);
    if (!plan.valid) return plan;
    const uint64_t blockEnd = blockOffset + blockLength;
    plan.inPlace = documentLength == blockLength;
    plan.headLength = blockOffset;
    plan.tailOffset = blockEnd;
    plan.tailLength = fileSize - blockEnd;
    // For a 100-byte file, a 10-byte block at 20 and a 15-byte document: head 20, tail 70 from
    // offset 30, new size 105.
    plan.newSize = fileSize - blockLength + documentLength;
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
