// One pass over the store that replaces count ranges of curLen bytes by
// newLen bytes each, moving every byte between them once. Used by Replace
// All and by undoing and redoing it. Gaps yields the distances between the
// ranges (end of one to start of the next): next() front to back, prev()
// back to front. src(i) gives the newLen bytes for range i.
#pragma once

#include <cstdint>
#include <cstring>

namespace rangespass {

// newLen <= curLen: in place from the front. size is the store size; the
// bytes after the last range (the end slot included) move along.
template <class Gaps, class Source>
void shrinking(uint8_t* buf, uint32_t size, uint32_t first, uint32_t count, uint32_t curLen, uint32_t newLen,
               Gaps& gaps, Source src) {
    uint32_t out = first;
    uint32_t at = first;
    for (uint32_t i = 0; i < count; ++i) {
        if (newLen) std::memcpy(buf + out, src(i), newLen);
        out += newLen;
        uint32_t from = at + curLen;
        uint32_t gap = i + 1 < count ? gaps.next() : size - from;
        if (out != from && gap) std::memmove(buf + out, buf + from, gap);
        out += gap;
        at = from + gap;
    }
}

// newLen > curLen: the buffer already holds newSize bytes of room; from the
// back. last is the start of the last range.
template <class Gaps, class Source>
void growing(uint8_t* buf, uint32_t size, uint32_t newSize, uint32_t last, uint32_t count, uint32_t curLen,
             uint32_t newLen, Gaps& gaps, Source src) {
    uint32_t out = newSize;
    uint32_t end = size;
    uint32_t at = last;
    for (uint32_t i = count; i-- > 0;) {
        uint32_t from = at + curLen;
        uint32_t span = end - from;
        out -= span;
        std::memmove(buf + out, buf + from, span);
        out -= newLen;
        std::memcpy(buf + out, src(i), newLen);
        end = at;
        if (i > 0) at -= gaps.prev() + curLen;
    }
}

// Gaps of an ascending position array.
struct ArrayGaps {
    const uint32_t* positions;
    uint32_t count, len;
    uint32_t front = 0, back;
    ArrayGaps(const uint32_t* p, uint32_t n, uint32_t rangeLen) : positions(p), count(n), len(rangeLen), back(n - 1) {}
    uint32_t next() {
        ++front;
        return positions[front] - positions[front - 1] - len;
    }
    uint32_t prev() {
        --back;
        return positions[back + 1] - positions[back] - len;
    }
};

}  // namespace rangespass
