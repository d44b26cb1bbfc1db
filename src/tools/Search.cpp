#include "tools/Search.h"

#include <cstdlib>
#include <cstring>

#include <vector>

#include "base/Spans.h"
#include "base/Simd.h"

namespace {
struct FoldTable {
    uint8_t lower[256];
    FoldTable() {
        for (int b = 0; b < 256; ++b) lower[b] = uint8_t(b >= 'A' && b <= 'Z' ? b + 32 : b);
    }
};
const FoldTable fold;

bool isLetter(uint8_t folded) { return folded >= 'a' && folded <= 'z'; }
}  // namespace

// The search loops. Each candidate range is first..last (both included,
// last + len <= the data's size); forward loops return the first match in
// it, backward loops the last.
struct SearchKernels {
    // Whether the n (2..16) bytes at a and b are equal, in two words that
    // may overlap.
    template <class Word>
    static bool sameWords(const uint8_t* a, const uint8_t* b, uint32_t n) {
        Word x, y, u, v;
        std::memcpy(&x, a, sizeof x);
        std::memcpy(&y, b, sizeof y);
        std::memcpy(&u, a + n - sizeof u, sizeof u);
        std::memcpy(&v, b + n - sizeof v, sizeof v);
        return x == y && u == v;
    }
    static bool sameShort(const uint8_t* a, const uint8_t* b, uint32_t n) {
        if (n >= 8) return sameWords<uint64_t>(a, b, n);
        return n >= 4 ? sameWords<uint32_t>(a, b, n) : sameWords<uint16_t>(a, b, n);
    }

    // Leading bytes of the pattern that agree with at[]; len when it matches.
    static uint32_t agree(const CSearcher& s, const uint8_t* at) {
        uint32_t k = 0;
        // A whole match of a short case-sensitive pattern at once.
        if (s.matchCase && s.len >= 2 && s.len <= 16 && sameShort(at, s.pattern, s.len)) return s.len;
        if (s.matchCase) {
            while (k < s.len && at[k] == s.pattern[k]) ++k;
        } else {
            while (k < s.len && fold.lower[at[k]] == s.pattern[k]) ++k;
        }
        return k;
    }
    static bool matches(const CSearcher& s, const uint8_t* at) { return agree(s, at) == s.len; }
    static bool passes(const CSearcher& s, const uint8_t* at) {
        const uint8_t* f = s.matchCase ? nullptr : fold.lower;
        uint8_t a = f ? f[at[0]] : at[0], b = f ? f[at[s.second]] : at[s.second];
        return a == s.pattern[0] && b == s.pattern[s.second];
    }

    static uint32_t forwardScalar(const CSearcher& s, const uint8_t* data, uint32_t first, uint32_t last) {
        for (uint32_t p = first;; ++p) {
            if (passes(s, data + p) && matches(s, data + p)) return p;
            if (p == last) return kNotFound;
        }
    }
    static uint32_t backwardScalar(const CSearcher& s, const uint8_t* data, uint32_t first, uint32_t last) {
        for (uint32_t p = last;; --p) {
            if (passes(s, data + p) && matches(s, data + p)) return p;
            if (p == first) return kNotFound;
        }
    }

    // Knuth-Morris-Pratt over folded bytes: linear in the data whatever the
    // pattern. The backward one runs the reversed pattern from the end.
    static bool prepareLinear(const CSearcher& s) {
        if (s.prefixTable) return true;
        uint32_t* forwardTable = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * s.len));
        uint32_t* backwardTable = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * s.len));
        if (!forwardTable || !backwardTable) {
            std::free(forwardTable);
            std::free(backwardTable);
            return false;
        }
        const uint8_t* p = s.pattern;
        const uint32_t n = s.len;
        forwardTable[0] = backwardTable[0] = 0;
        for (uint32_t i = 1, k = 0; i < n; ++i) {
            while (k && p[i] != p[k]) k = forwardTable[k - 1];
            if (p[i] == p[k]) ++k;
            forwardTable[i] = k;
        }
        for (uint32_t i = 1, k = 0; i < n; ++i) {
            while (k && p[n - 1 - i] != p[n - 1 - k]) k = backwardTable[k - 1];
            if (p[n - 1 - i] == p[n - 1 - k]) ++k;
            backwardTable[i] = k;
        }
        s.prefixTable = forwardTable;
        s.suffixTable = backwardTable;
        return true;
    }
    static uint8_t at(const CSearcher& s, const uint8_t* data, uint32_t i) {
        return s.matchCase ? data[i] : fold.lower[data[i]];
    }
    static uint32_t forwardLinear(const CSearcher& s, const uint8_t* data, uint32_t first, uint32_t last) {
        const uint32_t n = s.len;
        uint32_t k = 0;
        for (uint32_t i = first; i <= last + n - 1; ++i) {
            uint8_t c = at(s, data, i);
            while (k && c != s.pattern[k]) k = s.prefixTable[k - 1];
            if (c == s.pattern[k] && ++k == n) return i + 1 - n;
        }
        return kNotFound;
    }
    static uint32_t backwardLinear(const CSearcher& s, const uint8_t* data, uint32_t first, uint32_t last) {
        const uint32_t n = s.len;
        uint32_t k = 0;
        for (uint32_t i = last + n; i-- > first;) {
            uint8_t c = at(s, data, i);
            while (k && c != s.pattern[n - 1 - k]) k = s.suffixTable[k - 1];
            if (c == s.pattern[n - 1 - k] && ++k == n) return i;
        }
        return kNotFound;
    }

    // Up to room hits of one(from), the first match in from..last or
    // kNotFound, called again from the end of each hit; *resume is the end
    // of the last one.
    template <class One>
    static uint32_t repeat(const CSearcher& s, uint32_t from, uint32_t last, uint32_t* hits, uint32_t found,
                           uint32_t room, uint32_t* resume, One one) {
        while (found < room && from <= last) {
            uint32_t q = one(from);
            if (q == kNotFound) break;
            hits[found++] = q;
            from = q + s.len;
        }
        *resume = from;
        return found;
    }

    // Long patterns whose verifications compare more than twice the bytes
    // scanned (plus a start allowance) go on with the linear matcher.
    static bool overBudget(const CSearcher& s, uint64_t compared, uint64_t scanned) {
        return s.len > 32 && compared > 2 * scanned + 4096 && prepareLinear(s);
    }

#if VELMOR_HAVE_SSE2_CODE
    // Lanes whose two filter bytes agree with the pattern's, 32 candidates
    // from at[]. Without case the lanes are ORed with 0x20 for a letter.
    struct Filter {
        __m128i first, firstFold, second, secondFold;
    };
    VELMOR_SSE2_INLINE static Filter filterOf(const CSearcher& s) {
        uint8_t a = s.pattern[0], b = s.pattern[s.second];
        bool foldA = !s.matchCase && isLetter(a), foldB = !s.matchCase && isLetter(b);
        return {_mm_set1_epi8(char(a)), _mm_set1_epi8(char(foldA ? 0x20 : 0)), _mm_set1_epi8(char(b)),
                _mm_set1_epi8(char(foldB ? 0x20 : 0))};
    }
    VELMOR_SSE2_INLINE static uint32_t candidates16(const Filter& f, const uint8_t* at, uint32_t second) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + second));
        __m128i ea = _mm_cmpeq_epi8(_mm_or_si128(a, f.firstFold), f.first);
        __m128i eb = _mm_cmpeq_epi8(_mm_or_si128(b, f.secondFold), f.second);
        return uint32_t(_mm_movemask_epi8(_mm_and_si128(ea, eb)));
    }
    VELMOR_SSE2_INLINE static uint32_t candidates32(const Filter& f, const uint8_t* at, uint32_t second) {
        return candidates16(f, at, second) | (candidates16(f, at + 16, second) << 16);
    }

    // Whether any of the 64 candidates from at[] passes the filter: one
    // test for the whole block, as nearly every block of an absent pattern
    // has none. Fold: whether a filter byte is a letter searched without case.
    template <bool Fold>
    VELMOR_SSE2_INLINE static bool any64(const Filter& f, const uint8_t* at, uint32_t second) {
        __m128i hit = _mm_setzero_si128();
        for (int k = 0; k < 64; k += 16) {
            __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + k));
            __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + k + second));
            if (Fold) a = _mm_or_si128(a, f.firstFold), b = _mm_or_si128(b, f.secondFold);
            hit = _mm_or_si128(hit, _mm_and_si128(_mm_cmpeq_epi8(a, f.first), _mm_cmpeq_epi8(b, f.second)));
        }
        return _mm_movemask_epi8(hit) != 0;
    }
    VELMOR_SSE2_INLINE static bool foldsOf(const CSearcher& s) {
        return !s.matchCase && (isLetter(s.pattern[0]) || isLetter(s.pattern[s.second]));
    }

    // The same test with 256-bit lanes, behind useAvx2(): half the
    // instructions for a block, which is what an absent pattern costs.
    struct WideFilter {
        __m256i first, firstFold, second, secondFold;
    };
    VELMOR_AVX2_INLINE static WideFilter widen(const Filter& f) {
        return {_mm256_broadcastsi128_si256(f.first), _mm256_broadcastsi128_si256(f.firstFold),
                _mm256_broadcastsi128_si256(f.second), _mm256_broadcastsi128_si256(f.secondFold)};
    }
    template <bool Fold>
    VELMOR_AVX2_INLINE static bool any64(const WideFilter& f, const uint8_t* at, uint32_t second) {
        __m256i hit = _mm256_setzero_si256();
        for (int k = 0; k < 64; k += 32) {
            __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + k));
            __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + k + second));
            if (Fold) a = _mm256_or_si256(a, f.firstFold), b = _mm256_or_si256(b, f.secondFold);
            hit = _mm256_or_si256(hit, _mm256_and_si256(_mm256_cmpeq_epi8(a, f.first), _mm256_cmpeq_epi8(b, f.second)));
        }
        return !_mm256_testz_si256(hit, hit);
    }

    VELMOR_SSE2 static uint32_t forwardVector(const CSearcher& s, const uint8_t* data, uint32_t first, uint32_t last) {
        if (useAvx2()) return foldsOf(s) ? forwardWide<true>(s, data, first, last) : forwardWide<false>(s, data, first, last);
        return foldsOf(s) ? forwardVector<true>(s, data, first, last) : forwardVector<false>(s, data, first, last);
    }
    // One block of 32 candidates from p: the hit's offset, or kNotFound
    // with compared counting the bytes its verifications compared.
    VELMOR_SSE2_INLINE static uint32_t forwardBlock(const CSearcher& s, const Filter& f, const uint8_t* data,
                                                    uint32_t p, uint64_t& compared) {
        uint32_t mask = candidates32(f, data + p, s.second);
        while (mask) {
            uint32_t q = p + uint32_t(__builtin_ctz(mask));
            uint32_t k = agree(s, data + q);
            if (k == s.len) return q;
            compared += k + 1;
            mask &= mask - 1;
        }
        return kNotFound;
    }
    // The loads of a block end at p + 31 + second <= last + len - 1; 64
    // candidates without one passing the filter are passed in one step.
    template <bool Fold>
    VELMOR_SSE2 static uint32_t forwardVector(const CSearcher& s, const uint8_t* data, uint32_t first, uint32_t last) {
        const Filter f = filterOf(s);
        uint64_t compared = 0;
        uint32_t p = first;
        while (p <= last && last - p >= 31) {
            if (last - p >= 63 && !any64<Fold>(f, data + p, s.second)) {
                p += 64;
                continue;
            }
            const uint32_t hit = forwardBlock(s, f, data, p, compared);
            if (hit != kNotFound) return hit;
            p += 32;
            if (p <= last && overBudget(s, compared, p - first)) return forwardLinear(s, data, p, last);
        }
        return p <= last ? forwardScalar(s, data, p, last) : kNotFound;
    }
    template <bool Fold>
    VELMOR_AVX2 static uint32_t forwardWide(const CSearcher& s, const uint8_t* data, uint32_t first, uint32_t last) {
        const Filter f = filterOf(s);
        const WideFilter w = widen(f);
        uint64_t compared = 0;
        uint32_t p = first;
        while (p <= last && last - p >= 31) {
            if (last - p >= 63 && !any64<Fold>(w, data + p, s.second)) {
                p += 64;
                continue;
            }
            const uint32_t hit = forwardBlock(s, f, data, p, compared);
            if (hit != kNotFound) return hit;
            p += 32;
            if (p <= last && overBudget(s, compared, p - first)) return forwardLinear(s, data, p, last);
        }
        return p <= last ? forwardScalar(s, data, p, last) : kNotFound;
    }

    // The hits of repeated forward searches, each from the end of the one
    // before, in one scan: the blocks are read at fixed steps whatever is
    // found (the next load does not wait for the last hit), and a candidate
    // that begins before the end of the last hit is dropped. Blocks that
    // lie wholly inside a long hit are skipped.
    VELMOR_SSE2 static uint32_t forwardAllVector(const CSearcher& s, const uint8_t* data, uint32_t first,
                                                 uint32_t last, uint32_t* hits, uint32_t room, uint32_t* resume) {
        const Filter f = filterOf(s);
        uint64_t compared = 0;
        uint32_t found = 0;
        uint32_t from = first;  // where the next hit may begin
        uint32_t p = first;
        while (p <= last && last - p >= 31) {
            if (from > p && from - p >= 32) {
                p = from;
                continue;
            }
            uint32_t mask = candidates32(f, data + p, s.second);
            if (from > p) mask &= ~0u << (from - p);
            while (mask) {
                uint32_t q = p + uint32_t(__builtin_ctz(mask));
                uint32_t k = agree(s, data + q);
                if (k == s.len) {
                    hits[found++] = q;
                    from = q + s.len;
                    if (found == room) {
                        *resume = from;
                        return found;
                    }
                    mask = from - p >= 32 ? 0 : mask & (~0u << (from - p));
                } else {
                    compared += k + 1;
                    mask &= mask - 1;
                }
            }
            p += 32;
            if (p <= last && overBudget(s, compared, p - first))
                return repeat(s, from > p ? from : p, last, hits, found, room, resume,
                              [&](uint32_t at) { return forwardLinear(s, data, at, last); });
        }
        return repeat(s, from > p ? from : p, last, hits, found, room, resume,
                      [&](uint32_t at) { return forwardScalar(s, data, at, last); });
    }

    VELMOR_SSE2 static uint32_t backwardVector(const CSearcher& s, const uint8_t* data, uint32_t first, uint32_t last) {
        const Filter f = filterOf(s);
        uint64_t compared = 0;
        uint32_t p = last;  // blocks are p - 31 .. p
        while (p - first >= 31) {
            uint32_t base = p - 31;
            uint32_t mask = candidates32(f, data + base, s.second);
            while (mask) {
                uint32_t bit = 31 - uint32_t(__builtin_clz(mask));
                uint32_t k = agree(s, data + base + bit);
                if (k == s.len) return base + bit;
                compared += k + 1;
                mask &= ~(1u << bit);
            }
            if (base == first) return kNotFound;
            p = base - 1;
            if (overBudget(s, compared, last - p)) return backwardLinear(s, data, first, p);
        }
        return backwardScalar(s, data, first, p);
    }
#endif
};

CSearcher::CSearcher(const uint8_t* bytes, uint32_t n, bool exact) : matchCase(exact) {
    if (n == 0 || !bytes) return;
    pattern = static_cast<uint8_t*>(std::malloc(n));
    if (!pattern) return;
    len = n;
    for (uint32_t k = 0; k < n; ++k) pattern[k] = matchCase ? bytes[k] : fold.lower[bytes[k]];
    // The second filter byte: the last one, unless it is a zero (UTF-16
    // text ends in one, and zeros are common in data); then the last byte
    // that is not.
    second = n - 1;
    while (second > 0 && pattern[second] == 0) --second;
    if (second == 0 && n > 1 && pattern[0] == 0) second = n - 1;
}

CSearcher::~CSearcher() {
    std::free(pattern);
    std::free(prefixTable);
    std::free(suffixTable);
}

uint32_t CSearcher::forward(const uint8_t* data, uint32_t size, uint32_t start) const {
    if (!pattern || !data || len > size || start > size - len) return kNotFound;
    const uint32_t last = size - len;
#if VELMOR_HAVE_SSE2_CODE
    if (useSse2()) return SearchKernels::forwardVector(*this, data, start, last);
#endif
    return SearchKernels::forwardScalar(*this, data, start, last);
}

uint32_t CSearcher::forwardAll(const uint8_t* data, uint32_t size, uint32_t start, uint32_t high, uint32_t* hits,
                               uint32_t room, uint32_t* resume) const {
    *resume = start;
    if (!pattern || !data || len > size || start > size - len || room == 0) return 0;
    const uint32_t last = high < size - len ? high : size - len;
    if (start > last) return 0;
#if VELMOR_HAVE_SSE2_CODE
    if (useSse2()) return SearchKernels::forwardAllVector(*this, data, start, last, hits, room, resume);
#endif
    return SearchKernels::repeat(*this, start, last, hits, 0, room, resume, [&](uint32_t at) {
        return SearchKernels::forwardScalar(*this, data, at, last);
    });
}

uint32_t CSearcher::backward(const uint8_t* data, uint32_t size, uint32_t start) const {
    if (start > size) start = size;
    if (!pattern || !data || len > start) return kNotFound;
    const uint32_t last = start - len;
#if VELMOR_HAVE_SSE2_CODE
    if (useSse2()) return SearchKernels::backwardVector(*this, data, 0, last);
#endif
    return SearchKernels::backwardScalar(*this, data, 0, last);
}

uint32_t searchForward(const uint8_t* data, uint32_t size, uint32_t start, const uint8_t* pattern, uint32_t len,
                       bool matchCase) {
    CSearcher searcher(pattern, len, matchCase);
    return searcher.forward(data, size, start);
}

uint32_t searchBackward(const uint8_t* data, uint32_t size, uint32_t start, const uint8_t* pattern, uint32_t len,
                        bool matchCase) {
    CSearcher searcher(pattern, len, matchCase);
    return searcher.backward(data, size, start);
}

namespace {
// Reports the bytes searched through to a search's progress callback, once
// per slice; remembers a stop.
class CProgressGate {
public:
    CProgressGate(const SearchProgress& callback, uint64_t total) : progress(callback), all(total) {}
    // False once the callback said stop (then and after).
    bool at(uint64_t done) {
        if (!progress || done < next) return !stopped;
        next = (done / kSearchSlice + 1) * kSearchSlice;
        if (!progress(done, all)) stopped = true;
        return !stopped;
    }
    bool stopped = false;

private:
    const SearchProgress& progress;
    uint64_t all;
    uint64_t next = kSearchSlice;
};
}  // namespace

uint64_t searchSpansForward(const CSpanReader& bytes, uint64_t start, const CSearcher& searcher,
                            uint64_t lastStart, const SearchProgress& progress) {
    const uint64_t len = searcher.length();
    const uint64_t size = bytes.size();
    if (len == 0 || len > size || start > size - len || start > lastStart) return kNoHit;
    // No hit begins after lastStart: no byte past lastStart + len is needed.
    const uint64_t end = lastStart < size - len ? lastStart + len : size;
    const size_t keep = size_t(len - 1);  // the bytes carried over a border
    CProgressGate gate(progress, end - start);
    // A span is searched in one pass, or in slices for the progress: each
    // slice takes the hits that begin in it, reading keep bytes past it.
    const size_t slice = progress ? size_t(kSearchSlice) : SIZE_MAX;
    std::vector<uint8_t> carry, window;
    uint64_t pos = start;  // where the current span begins
    uint64_t found = kNoHit;
    bytes.forEachSpan(start, end, [&](const uint8_t* data, size_t n) {
        if (!carry.empty()) {
            // Hits that begin in the carried bytes and end in this span.
            const size_t c = carry.size(), take = n < keep ? n : keep;
            window.assign(carry.begin(), carry.end());
            window.insert(window.end(), data, data + take);
            uint32_t q = searcher.forward(window.data(), uint32_t(window.size()), 0);
            if (q != kNotFound && q < c) {
                found = pos - c + q;
                return false;
            }
        }
        for (size_t off = 0; off < n;) {
            const size_t rest = n - off;
            const size_t clip = rest > slice && rest - slice > keep ? off + slice + keep : n;
            uint32_t q = searcher.forward(data, uint32_t(clip), uint32_t(off));
            if (q != kNotFound) {
                found = pos + q;
                return false;
            }
            off = rest > slice ? off + slice : n;
            if (!gate.at(pos + off - start)) {
                found = kSearchCancelled;
                return false;
            }
        }
        if (keep) {
            if (n >= keep) {
                carry.assign(data + n - keep, data + n);
            } else {
                carry.insert(carry.end(), data, data + n);
                if (carry.size() > keep) carry.erase(carry.begin(), carry.end() - keep);
            }
        }
        pos += n;
        return true;
    });
    if (found == kSearchCancelled) return found;
    return found != kNoHit && found <= lastStart ? found : kNoHit;
}

uint64_t searchSpansBackward(const CSpanReader& bytes, uint64_t start, const CSearcher& searcher,
                             uint64_t firstStart, const SearchProgress& progress) {
    const uint64_t len = searcher.length();
    uint64_t hi = start < bytes.size() ? start : bytes.size();
    if (len == 0 || len > hi || hi - len < firstStart) return kNoHit;
    const uint64_t top = hi;
    // One block is searched in one pass; with a progress callback only when
    // it is no longer than a slice.
    if (!progress || hi - firstStart <= kSearchSlice)
        if (const uint8_t* whole = contiguousSpan(bytes, firstStart, hi)) {
            const uint32_t n = uint32_t(hi - firstStart);
            uint32_t q = searcher.backward(whole, n, n);
            return q == kNotFound ? kNoHit : firstStart + q;
        }
    // Windows from the end, each overlapping the one before by len - 1
    // bytes, searched where they lie when they are one block, else read into
    // one buffer: a window [lo, hi) holds every hit that begins in
    // [lo, hi - len]. None reaches below firstStart. The first window is
    // small and each one twice the one before, up to 1 MiB: a hit close
    // below the start (the next hit of an upward Replace All) costs a read
    // of about the distance to it, not of a whole window.
    const uint64_t most = len > (1u << 20) ? len : (1u << 20);
    uint64_t chunk = len > 4096 ? len : 4096;
    CProgressGate gate(progress, top - firstStart);
    std::vector<uint8_t> window;
    for (;; chunk = chunk * 2 < most ? chunk * 2 : most) {
        const uint64_t width = chunk + len - 1;
        const uint64_t lo = hi - firstStart > width ? hi - width : firstStart;
        const uint8_t* data = contiguousSpan(bytes, lo, hi);
        if (!data) {
            window.resize(size_t(hi - lo));
            bytes.read(lo, size_t(hi - lo), window.data());
            data = window.data();
        }
        uint32_t q = searcher.backward(data, uint32_t(hi - lo), uint32_t(hi - lo));
        if (q != kNotFound) return lo + q;
        if (lo == firstStart) return kNoHit;
        if (!gate.at(top - lo)) return kSearchCancelled;
        hi = lo + len - 1;
    }
}

uint64_t searchDocument(const CSpanReader& bytes, uint64_t start, bool matchCase, uint32_t len,
                        const uint8_t* pattern, bool downwards, const SearchProgress& progress) {
    CSearcher searcher(pattern, len, matchCase);
    if (len == 0 || !searcher.ready()) return kNoHit;
    return downwards ? searchSpansForward(bytes, start, searcher, kNoHit, progress)
                     : searchSpansBackward(bytes, start, searcher, 0, progress);
}
