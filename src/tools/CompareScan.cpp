/*
 * Searches two equally long blocks for the first or last byte that differs or matches, and counts
 * differing bytes and runs. The three public functions take the SSE2 version when useSse2() allows
 * it, else the scalar one. The SSE2 versions work in 16-byte blocks and leave the remaining bytes
 * to the scalar functions, so both routes give the same results. Nothing is read beyond n, and the
 * blocks need no alignment.
 */
#include "tools/CompareScan.h"

#include <cstring>

#include "base/Simd.h"

namespace compare {
namespace scan {

namespace {

size_t firstScalar(const uint8_t* a, const uint8_t* b, size_t n, bool different) {
    size_t i = 0;
    if (different) {
        // Eight bytes at a time while they are the same.
        for (; i + 8 <= n; i += 8) {
            uint64_t x, y;
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y) break;
        }
    }
    for (; i < n; ++i)
        if ((a[i] != b[i]) == different) return i;
    return n;
}

size_t lastScalar(const uint8_t* a, const uint8_t* b, size_t n, bool different) {
    // The test sees i before the decrement, so index 0 is the last one tried and n == 0 tries
    // none.
    for (size_t i = n; i-- > 0;)
        if ((a[i] != b[i]) == different) return i;
    return n;
}

void tallyScalar(const uint8_t* a, const uint8_t* b, size_t n, bool* previous, uint64_t* bytes, uint64_t* runs) {
    bool prev = *previous;
    for (size_t i = 0; i < n; ++i) {
        bool d = a[i] != b[i];
        *bytes += d;
        *runs += d && !prev;
        prev = d;
    }
    *previous = prev;
}

#if VELMOR_HAVE_SSE2_CODE

// Bit i set where byte i of the two 16-byte blocks is the same.
VELMOR_SSE2_INLINE unsigned sameMask(const uint8_t* a, const uint8_t* b) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
}

VELMOR_SSE2 size_t firstSse2(const uint8_t* a, const uint8_t* b, size_t n, bool different) {
    size_t i = 0;
    if (different) {
        // 64 bytes a round while they are all the same.
        for (; i + 64 <= n; i += 64) {
            __m128i all = _mm_set1_epi8(-1);
            for (int k = 0; k < 64; k += 16) {
                __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i + k));
                __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + k));
                all = _mm_and_si128(all, _mm_cmpeq_epi8(x, y));
            }
            // A differing byte is somewhere in these 64; the 16-byte loop goes on from the same i
            // and finds it.
            if (_mm_movemask_epi8(all) != 0xFFFF) break;
        }
    }
    for (; i + 16 <= n; i += 16) {
        unsigned same = sameMask(a + i, b + i);
        // ~same also sets the bits above 15, which stand for no byte and must be cleared.
        unsigned hit = different ? ~same & 0xFFFF : same;
        if (hit) return i + unsigned(__builtin_ctz(hit));
    }
    return i + firstScalar(a + i, b + i, n - i, different);
}

VELMOR_SSE2 size_t lastSse2(const uint8_t* a, const uint8_t* b, size_t n, bool different) {
    size_t i = n;
    for (; i >= 16; i -= 16) {
        unsigned same = sameMask(a + i - 16, b + i - 16);
        unsigned hit = different ? ~same & 0xFFFF : same;
        // The highest set bit is the last hit: with i = 48 and hit = 0x0120 the top bit is 8, and
        // the result is 32 + 8 = 40.
        if (hit) return i - 16 + (31 - unsigned(__builtin_clz(hit)));
    }
    size_t k = lastScalar(a, b, i, different);
    // lastScalar() reports no hit as i, the length it was given; the caller expects n.
    return k < i ? k : n;
}

VELMOR_SSE2 void tallySse2(const uint8_t* a, const uint8_t* b, size_t n, bool* previous, uint64_t* bytes,
                           uint64_t* runs) {
    unsigned prev = *previous;
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        // With prev = 1 and d = 0x67 (bytes 0 to 2, 5 and 6), the shifted mask with prev is 0xCF
        // and starts is 0x20: five bytes but one new run, at byte 5, since byte 0 continues the
        // earlier run.
        unsigned d = ~sameMask(a + i, b + i) & 0xFFFF;
        // A run starts where a byte differs and the one before it does not.
        unsigned starts = d & ~((d << 1) | prev);
        *bytes += unsigned(__builtin_popcount(d));
        *runs += unsigned(__builtin_popcount(starts & 0xFFFF));
        // Bit 15 is the block's last byte; moved down to bit 0, it lines up with the first byte of
        // the next block.
        prev = d >> 15;
    }
    bool p = prev != 0;
    tallyScalar(a + i, b + i, n - i, &p, bytes, runs);
    *previous = p;
}

#endif

}  // namespace

size_t first(const uint8_t* a, const uint8_t* b, size_t n, bool different) {
#if VELMOR_HAVE_SSE2_CODE
    if (useSse2()) return firstSse2(a, b, n, different);
#endif
    return firstScalar(a, b, n, different);
}

size_t last(const uint8_t* a, const uint8_t* b, size_t n, bool different) {
#if VELMOR_HAVE_SSE2_CODE
    if (useSse2()) return lastSse2(a, b, n, different);
#endif
    return lastScalar(a, b, n, different);
}

void tally(const uint8_t* a, const uint8_t* b, size_t n, bool* previous, uint64_t* bytes, uint64_t* runs) {
#if VELMOR_HAVE_SSE2_CODE
    if (useSse2()) return tallySse2(a, b, n, previous, bytes, runs);
#endif
    tallyScalar(a, b, n, previous, bytes, runs);
}

}  // namespace scan
}  // namespace compare
