#include "tools/FindAllScan.h"

#include <vector>

namespace findall {

namespace {

constexpr uint32_t kRoom = 4096;  // hits taken from the searcher per call
// How far past a hit the searcher collects the hits that follow it in one
// call: its one-hit scan is the faster one over long stretches without a
// hit, the collecting one where hits are dense.
constexpr uint32_t kDenseWindow = 4096;

// The hits of data[start .. n) that begin at or before high, into hits; the
// end of the last one into *next.
void scanBlock(const CSearcher& s, const uint8_t* data, uint32_t n, uint32_t start, uint32_t high, uint64_t base,
               CHitList& hits, uint32_t* found, uint64_t* next) {
    uint32_t resume = start;
    while (resume <= high) {
        const uint32_t q = s.forward(data, n, resume);
        if (q == kNotFound || q > high) return;
        const uint32_t windowHigh = high - q > kDenseWindow ? q + kDenseWindow : high;
        const uint32_t k = s.forwardAll(data, n, q, windowHigh, found, kRoom, &resume);
        if (k == 0) return;  // cannot be: q is a hit
        hits.add(base, found, k);
        *next = base + resume;
    }
}

}  // namespace

bool findAll(const CSpanReader& bytes, const CSearcher& searcher, CHitList& hits, const Progress& progress) {
    const uint64_t len = searcher.length();
    hits.reset(len ? len : 1);
    const uint64_t size = bytes.size();
    if (len == 0 || len > size) return true;
    const size_t keep = size_t(len - 1);
    std::vector<uint32_t> found(kRoom);
    std::vector<uint8_t> carry, window;  // carry: the bytes [carryStart, base)
    uint64_t carryStart = 0;
    uint64_t next = 0;  // no hit may begin before the end of the last one
    uint64_t base = 0;
    bool go = true;
    bytes.forEachSpan(0, size, [&](const uint8_t* span, size_t spanLength) {
        while (spanLength > 0) {
            const uint32_t n = uint32_t(spanLength < kSlice ? spanLength : kSlice);
            const uint8_t* data = span;
            if (!carry.empty()) {
                // Hits that begin in the carried bytes and end in this slice.
                const size_t c = carry.size(), take = n < keep ? n : keep;
                window.assign(carry.begin(), carry.end());
                window.insert(window.end(), data, data + take);
                scanBlock(searcher, window.data(), uint32_t(window.size()), 0, uint32_t(c - 1), carryStart, hits,
                          found.data(), &next);
            }
            if (n >= len) {
                const uint32_t start = next > base ? uint32_t(next - base) : 0;
                if (start <= n - len) scanBlock(searcher, data, n, start, uint32_t(n - len), base, hits, found.data(), &next);
            }
            if (keep) {
                // The last keep bytes before the next slice that a hit may still begin at.
                const uint64_t end = base + n;
                uint64_t from = end > keep ? end - keep : 0;
                if (from < next) from = next;
                if (from < end) {
                    if (from < base) {
                        carry.erase(carry.begin(), carry.begin() + size_t(from - carryStart));
                    } else {
                        carry.clear();
                    }
                    const uint64_t inSlice = from > base ? from : base;
                    carry.insert(carry.end(), data + (inSlice - base), data + n);
                    carryStart = from;
                } else {
                    carry.clear();
                }
            }
            base += n;
            span += n;
            spanLength -= n;
            if (progress && !progress(base, size)) {
                go = false;
                return false;
            }
        }
        return true;
    });
    return go;
}

}  // namespace findall
