// The records of the edit history. Each record says how to turn the store
// from the state after a change into the state before it; applying it gives
// the record for the opposite way. Positions are raw store positions (the
// end slot included). Layout: u32 size, u8 kind, fields, u32 size again so
// that a step can be walked both ways.
//
//   splice:  pos, curLen, dataLen, data      replace curLen bytes at pos by data
//   rotate:  first, middle, last             std::rotate of [first, last)
//   ranges:  count, first, curLen, otherLen, flags, gapSum, gapBytes,
//            gaps (LEB128, count - 1 of them), cur bytes, other bytes
//            replace count ranges of curLen bytes by the other bytes; the
//            gaps between the ranges are the same in both states, and a set
//            of bytes is stored once when every range holds the same
#pragma once

#include <cstdint>
#include <cstring>

namespace editrec {

enum Kind : uint8_t { kSplice = 1, kRotate = 2, kRanges = 3 };
enum RangeFlags : uint8_t { kCurShared = 1, kOtherShared = 2 };

constexpr uint32_t kFrame = 4 + 1 + 4;
constexpr uint32_t kSpliceHead = 4 + 1 + 12;
constexpr uint32_t kRangesHead = 4 + 1 + 16 + 1 + 8;

inline uint32_t get32(const uint8_t* at) {
    uint32_t v;
    std::memcpy(&v, at, 4);
    return v;
}
inline void put32(uint8_t* at, uint32_t v) { std::memcpy(at, &v, 4); }

inline uint64_t spliceSize(uint32_t dataLen) { return uint64_t(kSpliceHead) + dataLen + 4; }
constexpr uint32_t kRotateSize = kFrame + 12;

inline void frame(uint8_t* at, uint32_t size, Kind kind) {
    put32(at, size);
    at[4] = kind;
    put32(at + size - 4, size);
}

// Writes a splice record; data may be null when dataLen is 0.
inline uint32_t putSplice(uint8_t* at, uint32_t pos, uint32_t curLen, const uint8_t* data, uint32_t dataLen) {
    uint32_t size = uint32_t(spliceSize(dataLen));
    frame(at, size, kSplice);
    put32(at + 5, pos);
    put32(at + 9, curLen);
    put32(at + 13, dataLen);
    if (dataLen) std::memcpy(at + kSpliceHead, data, dataLen);
    return size;
}

inline uint32_t putRotate(uint8_t* at, uint32_t first, uint32_t middle, uint32_t last) {
    frame(at, kRotateSize, kRotate);
    put32(at + 5, first);
    put32(at + 9, middle);
    put32(at + 13, last);
    return kRotateSize;
}

inline uint32_t varintSize(uint32_t v) {
    uint32_t n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}
inline uint8_t* putVarint(uint8_t* at, uint32_t v) {
    while (v >= 0x80) {
        *at++ = uint8_t(v | 0x80);
        v >>= 7;
    }
    *at++ = uint8_t(v);
    return at;
}
inline uint32_t getVarint(const uint8_t*& at) {
    uint32_t v = 0;
    for (int shift = 0;; shift += 7) {
        uint8_t b = *at++;
        v |= uint32_t(b & 0x7F) << shift;
        if (!(b & 0x80)) return v;
    }
}
// Reads the varint that ends just before at (not before begin), moving at
// to its first byte. Every byte of a varint but its last has the top bit.
inline uint32_t getVarintBack(const uint8_t*& at, const uint8_t* begin) {
    const uint8_t* start = at - 1;
    while (start > begin && (start[-1] & 0x80)) --start;
    const uint8_t* read = start;
    at = start;
    return getVarint(read);
}

// The fields of a ranges record, read in place.
struct Ranges {
    uint32_t count, first, curLen, otherLen;
    uint8_t flags;
    uint32_t gapSum, gapBytes;
    const uint8_t* gaps;
    const uint8_t* cur;
    const uint8_t* other;
    uint64_t curBytes() const { return (flags & kCurShared) ? curLen : uint64_t(count) * curLen; }
    uint64_t otherBytes() const { return (flags & kOtherShared) ? otherLen : uint64_t(count) * otherLen; }
    // End of the last range in the current state.
    uint64_t curEnd() const { return uint64_t(first) + gapSum + uint64_t(count) * curLen; }
};

inline Ranges readRanges(const uint8_t* at) {
    Ranges r;
    r.count = get32(at + 5);
    r.first = get32(at + 9);
    r.curLen = get32(at + 13);
    r.otherLen = get32(at + 17);
    r.flags = at[21];
    r.gapSum = get32(at + 22);
    r.gapBytes = get32(at + 26);
    r.gaps = at + kRangesHead;
    r.cur = r.gaps + r.gapBytes;
    r.other = r.cur + r.curBytes();
    return r;
}

inline uint64_t rangesSize(uint32_t gapBytes, uint64_t curBytes, uint64_t otherBytes) {
    return uint64_t(kRangesHead) + gapBytes + curBytes + otherBytes + 4;
}

// Writes the header of a ranges record of the given total size; the caller
// fills the gaps and both sets of bytes behind it.
inline uint8_t* putRangesHead(uint8_t* at, uint32_t size, const Ranges& r) {
    frame(at, size, kRanges);
    put32(at + 5, r.count);
    put32(at + 9, r.first);
    put32(at + 13, r.curLen);
    put32(at + 17, r.otherLen);
    at[21] = r.flags;
    put32(at + 22, r.gapSum);
    put32(at + 26, r.gapBytes);
    return at + kRangesHead;
}

}  // namespace editrec
