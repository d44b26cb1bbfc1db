// One pass over the store that replaces count ranges of curLen bytes by
// newLen bytes each, moving every byte between them once. Used by Replace
// All and by undoing and redoing it. Gaps yields the distances between the
// ranges (end of one to start of the next): next() front to back, prev()
// back to front. src(i) gives the newLen bytes for range i; look.see(i, at)
// is shown range i's curLen bytes before the pass changes them.
//
// With many ranges most copies are short (a replacement, a gap of a few
// dozen bytes), and a library call per copy then costs more than its bytes:
// msvcrt's memmove under Wine takes twice as long for 60 bytes as a loop of
// 16-byte pieces. Copies shorter than kInlineMove are done here; longer ones
// go to memmove. Built as SSE2 code when the processor has it (the pieces are
// then single vector loads and stores) and as plain code otherwise, from the
// same source.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/Simd.h"

namespace rangespass {

constexpr uint32_t kInlineMove = 256;

#define VELMOR_PASS_INLINE __attribute__((always_inline)) inline

struct Piece16 {
    uint32_t w[4];
};

template <class T>
VELMOR_PASS_INLINE T load(const uint8_t* p) {
    T t;
    std::memcpy(&t, p, sizeof t);
    return t;
}
template <class T>
VELMOR_PASS_INLINE void store(uint8_t* p, const T& t) {
    std::memcpy(p, &t, sizeof t);
}

// n < kInlineMove bytes from s to d, which may overlap (as memmove). Every
// piece is loaded before a store can reach it: the short cases load all their
// pieces first; the loops go front to back when d is below s and back to
// front otherwise, with the odd end piece loaded before the loop and stored
// after it.
VELMOR_PASS_INLINE void moveShort(uint8_t* d, const uint8_t* s, uint32_t n) {
    if (n <= 16) {
        if (n >= 8) {
            uint64_t a = load<uint64_t>(s), b = load<uint64_t>(s + n - 8);
            store(d, a);
            store(d + n - 8, b);
        } else if (n >= 4) {
            uint32_t a = load<uint32_t>(s), b = load<uint32_t>(s + n - 4);
            store(d, a);
            store(d + n - 4, b);
        } else if (n >= 2) {
            uint16_t a = load<uint16_t>(s), b = load<uint16_t>(s + n - 2);
            store(d, a);
            store(d + n - 2, b);
        } else if (n) {
            *d = *s;
        }
        return;
    }
    if (n <= 32) {
        Piece16 a = load<Piece16>(s), b = load<Piece16>(s + n - 16);
        store(d, a);
        store(d + n - 16, b);
        return;
    }
    if (d <= s) {
        Piece16 tail = load<Piece16>(s + n - 16);
        for (uint32_t i = 0; i < n - 16; i += 16) store(d + i, load<Piece16>(s + i));
        store(d + n - 16, tail);
    } else {
        Piece16 head = load<Piece16>(s);
        for (uint32_t i = n - 16; i > 0; i = i > 16 ? i - 16 : 0) store(d + i, load<Piece16>(s + i));
        store(d, head);
    }
}

VELMOR_PASS_INLINE void move(uint8_t* d, const uint8_t* s, uint32_t n) {
    if (n < kInlineMove) moveShort(d, s, n);
    else std::memmove(d, s, n);
}

// Whether the n bytes at a and at b agree. Up to 16 compared here, in two
// words that may overlap.
VELMOR_PASS_INLINE bool sameBytes(const uint8_t* a, const uint8_t* b, uint32_t n) {
    if (n > 16) return std::memcmp(a, b, n) == 0;
    auto same = [&](auto word) {
        decltype(word) x = load<decltype(word)>(a), y = load<decltype(word)>(b);
        decltype(word) u = load<decltype(word)>(a + n - sizeof word), v = load<decltype(word)>(b + n - sizeof word);
        return x == y && u == v;
    };
    if (n >= 8) return same(uint64_t());
    if (n >= 4) return same(uint32_t());
    if (n >= 2) return same(uint16_t());
    return n == 0 || *a == *b;
}

// A look that does nothing (undo and redo).
struct NoLook {
    void see(uint32_t, const uint8_t*) {}
};

template <class Gaps, class Source, class Look>
VELMOR_PASS_INLINE void shrinkingPass(uint8_t* buf, uint32_t size, uint32_t first, uint32_t count, uint32_t curLen,
                                      uint32_t newLen, Gaps& gaps, Source& src, Look& look) {
    uint32_t out = first;
    uint32_t at = first;
    for (uint32_t i = 0; i < count; ++i) {
        look.see(i, buf + at);
        move(buf + out, src(i), newLen);
        out += newLen;
        uint32_t from = at + curLen;
        uint32_t gap = i + 1 < count ? gaps.next() : size - from;
        if (out != from) move(buf + out, buf + from, gap);
        out += gap;
        at = from + gap;
    }
}

template <class Gaps, class Source, class Look>
VELMOR_PASS_INLINE void growingPass(uint8_t* buf, uint32_t size, uint32_t newSize, uint32_t last, uint32_t count,
                                    uint32_t curLen, uint32_t newLen, Gaps& gaps, Source& src, Look& look) {
    uint32_t out = newSize;
    uint32_t end = size;
    uint32_t at = last;
    for (uint32_t i = count; i-- > 0;) {
        look.see(i, buf + at);
        uint32_t from = at + curLen;
        uint32_t span = end - from;
        out -= span;
        move(buf + out, buf + from, span);
        out -= newLen;
        move(buf + out, src(i), newLen);
        end = at;
        if (i > 0) at -= gaps.prev() + curLen;
    }
}

#if VELMOR_HAVE_SSE2_CODE
template <class Gaps, class Source, class Look>
VELMOR_SSE2 void shrinkingSse2(uint8_t* buf, uint32_t size, uint32_t first, uint32_t count, uint32_t curLen,
                               uint32_t newLen, Gaps& gaps, Source& src, Look& look) {
    shrinkingPass(buf, size, first, count, curLen, newLen, gaps, src, look);
}
template <class Gaps, class Source, class Look>
VELMOR_SSE2 void growingSse2(uint8_t* buf, uint32_t size, uint32_t newSize, uint32_t last, uint32_t count,
                             uint32_t curLen, uint32_t newLen, Gaps& gaps, Source& src, Look& look) {
    growingPass(buf, size, newSize, last, count, curLen, newLen, gaps, src, look);
}
#endif

// newLen <= curLen: in place from the front. size is the store size; the
// bytes after the last range (the end slot included) move along.
template <class Gaps, class Source, class Look = NoLook>
void shrinking(uint8_t* buf, uint32_t size, uint32_t first, uint32_t count, uint32_t curLen, uint32_t newLen,
               Gaps& gaps, Source src, Look&& look = Look()) {
#if VELMOR_HAVE_SSE2_CODE
    if (useSse2()) return shrinkingSse2(buf, size, first, count, curLen, newLen, gaps, src, look);
#endif
    shrinkingPass(buf, size, first, count, curLen, newLen, gaps, src, look);
}

// newLen > curLen: the buffer already holds newSize bytes of room; from the
// back. last is the start of the last range.
template <class Gaps, class Source, class Look = NoLook>
void growing(uint8_t* buf, uint32_t size, uint32_t newSize, uint32_t last, uint32_t count, uint32_t curLen,
             uint32_t newLen, Gaps& gaps, Source src, Look&& look = Look()) {
#if VELMOR_HAVE_SSE2_CODE
    if (useSse2()) return growingSse2(buf, size, newSize, last, count, curLen, newLen, gaps, src, look);
#endif
    growingPass(buf, size, newSize, last, count, curLen, newLen, gaps, src, look);
}

#undef VELMOR_PASS_INLINE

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
