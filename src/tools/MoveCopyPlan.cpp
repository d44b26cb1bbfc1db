#include "tools/MoveCopyPlan.h"

#include <cstdint>

namespace movecopy {

Plan planMoveCopy(uint64_t a, uint64_t len, uint64_t d, Mode mode, uint64_t documentLength) {
    if (len == 0) return {Error::NoLength, 0};
    const uint64_t end = documentLength;
    if (a > end || len > end - a) return {Error::BlockOutside, 0};
    // Positions stay below 2^63, so the signed sums below cannot wrap.
    if (d > uint64_t(INT64_MAX)) return {mode == Mode::Add ? Error::OutOfRange : Error::Negative, 0};
    int64_t target;
    switch (mode) {
    case Mode::Add: target = int64_t(a) + int64_t(d); break;
    case Mode::Sub: target = int64_t(a) - int64_t(d); break;
    default:  // up to 4 GiB an absolute offset of 2 GiB or more reads as negative
        target = end > UINT32_MAX ? int64_t(d) : int64_t(int32_t(uint32_t(d)));
        break;
    }
    if (target < 0) return {Error::Negative, 0};
    if (uint64_t(target) > end || len > end - uint64_t(target)) return {Error::OutOfRange, 0};
    return {Error::None, uint64_t(target)};
}

const char* errorText(Error error) {
    switch (error) {
    case Error::NoLength: return "Number of bytes must be greater than 0!";
    case Error::BlockOutside: return "Too much data to copy!";
    case Error::Negative: return "The new offset must be greater than 0!";
    case Error::OutOfRange: return "The new offset is out of range!";
    default: return nullptr;
    }
}

Rotation moveRotation(uint64_t a, uint64_t len, uint64_t target) {
    // Downwards: the bytes after the block move up in front of it; upwards:
    // the bytes before it move behind it.
    if (target >= a) return {a, a + len, target + len};
    return {target, a, a + len};
}

CopySource copySource(uint64_t a, uint64_t len, uint64_t target) {
    // Bytes before target stay where they were; the others move up by len.
    if (a + len <= target) return {a, len, a + len};
    if (a >= target) return {a + len, len, a + 2 * len};
    const uint64_t head = target - a;
    return {a, head, target + len};
}

bool appendFits(uint64_t storeSize, uint64_t n, uint64_t maxStoreSize) {
    return storeSize <= maxStoreSize && n <= maxStoreSize - storeSize;
}

uint64_t countFieldValue(const char* text) {
    if (!text) return 0;
    while (*text == ' ') ++text;
    if (!*text) return 0;
    uint64_t value = 0;
    for (; *text; ++text) {
        if (*text < '0' || *text > '9') return 0;
        value = value * 10 + unsigned(*text - '0');
        if (value > 0xFFFFFFFFull) value = 0x100000000ull;
    }
    return value;
}

}  // namespace movecopy
