// Search for an absent 4-byte pattern in 256 MiB of random bytes, forward
// and backward, with and without case, against a memcpy of 256 MiB and a
// compare-at-every-offset scan, interleaved. Shared by the native and the
// Win32 (Wine) benchmark programs.
#pragma once

#include <cstdlib>
#include <cstring>
#include <random>

#include "Interleave.h"
#include "tools/FindAllScan.h"
#include "tools/Search.h"

inline int runSearchBench(int rounds) {
    const uint32_t n = 256u << 20;
    uint8_t* doc = static_cast<uint8_t*>(std::malloc(n));
    uint8_t* copy = static_cast<uint8_t*>(std::malloc(n));
    if (!doc || !copy) {
        std::printf("no memory for 2 x 256 MiB\n");
        return 1;
    }
    std::mt19937 rng(1);
    for (uint32_t i = 0; i < n; i += 4) {
        uint32_t r = rng();
        std::memcpy(doc + i, &r, 4);
    }
    std::memset(copy, 1, n);
    // A pattern that does not occur (checked), letters so that folding acts.
    uint8_t pattern[4] = {'Q', 'z', 'J', 'x'};
    while (searchForward(doc, n, 0, pattern, 4, false) != kNotFound) ++pattern[3];
    CSearcher exact(pattern, 4, true), folded(pattern, 4, false);
    volatile uint32_t sink = 0;
    auto naive = [&] {
        uint32_t found = kNotFound;
        for (uint32_t p = 0; p + 4 <= n && found == kNotFound; ++p)
            if (doc[p] == pattern[0] && doc[p + 1] == pattern[1] && doc[p + 2] == pattern[2] && doc[p + 3] == pattern[3])
                found = p;
        sink = found;
    };
    std::vector<Contender> c = {
        {"memcpy 256 MiB", [&] { std::memcpy(copy, doc, n); }},
        {"forward, match case", [&] { sink = exact.forward(doc, n, 0); }},
        {"forward, any case", [&] { sink = folded.forward(doc, n, 0); }},
        {"backward, match case", [&] { sink = exact.backward(doc, n, n); }},
        {"backward, any case", [&] { sink = folded.backward(doc, n, n); }},
        {"compare at every offset", naive},
    };
    interleave(c, rounds);
    report("absent 4-byte pattern in 256 MiB (GB/s of document)", c, 0, n);
    std::printf("backward / forward: match case %.2f, any case %.2f\n", median(c[3].seconds) / median(c[1].seconds),
                median(c[4].seconds) / median(c[2].seconds));

    // Find All against Find of the same pattern over the same document (its
    // spans): an absent pattern (both read all 256 MiB), and a pattern with a
    // million hits in the first 64 MiB, where Find is asked again behind each
    // hit as F3 does, until it finds none.
    CMemorySpans spans(doc, n);
    CHitList hits;
    uint8_t many[4] = {'V', 'l', 'm', 'r'};
    for (uint32_t i = 0; i < 1000000; ++i) std::memcpy(doc + uint64_t(i) * 67, many, 4);
    CSearcher manyExact(many, 4, true);
    std::vector<Contender> f = {
        {"Find, absent (spans)", [&] { sink = uint32_t(searchSpansForward(spans, 0, exact)); }},
        {"Find, absent, with progress", [&] {
             uint64_t calls = 0;
             sink = uint32_t(searchSpansForward(spans, 0, exact, kNoHit, [&](uint64_t, uint64_t) { return ++calls > 0; }) +
                             calls);
         }},
        {"Find back, absent, with progress", [&] {
             sink = uint32_t(searchSpansBackward(spans, n, exact, 0, [&](uint64_t, uint64_t) { return true; }));
         }},
        {"Find All, absent", [&] { findall::findAll(spans, exact, hits); sink = uint32_t(hits.count()); }},
        {"Find, absent, any case", [&] { sink = uint32_t(searchSpansForward(spans, 0, folded)); }},
        {"Find All, absent, any case", [&] { findall::findAll(spans, folded, hits); sink = uint32_t(hits.count()); }},
        {"Find again behind each hit (1M)", [&] {
             uint64_t count = 0;
             for (uint64_t p = 0; (p = searchSpansForward(spans, p, manyExact)) != kNoHit; p += 4) ++count;
             sink = uint32_t(count);
         }},
        {"Find All, 1M hits", [&] { findall::findAll(spans, manyExact, hits); sink = uint32_t(hits.count()); }},
    };
    interleave(f, rounds);
    report("Find All against Find of the same pattern in 256 MiB", f, 0, n);
    std::printf("Find All / Find: absent %.3f (min %.3f), absent any case %.3f, 1M hits %.3f\n",
                median(f[3].seconds) / median(f[0].seconds),
                *std::min_element(f[3].seconds.begin(), f[3].seconds.end()) /
                    *std::min_element(f[0].seconds.begin(), f[0].seconds.end()),
                median(f[5].seconds) / median(f[4].seconds), median(f[7].seconds) / median(f[6].seconds));
    std::printf("Find with progress / without: forward %.3f (min %.3f)\n", median(f[1].seconds) / median(f[0].seconds),
                *std::min_element(f[1].seconds.begin(), f[1].seconds.end()) /
                    *std::min_element(f[0].seconds.begin(), f[0].seconds.end()));
    if (hits.count() != 1000000) std::printf("wrong count %llu\n", (unsigned long long)hits.count());
    std::free(doc);
    std::free(copy);
    return int(sink & 0);
}
