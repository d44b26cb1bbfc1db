// Replace all with one million hits in a 64 MiB document (one occurrence of
// "abcd" in every 64 bytes), for a replacement shorter than, as long as and
// longer than the pattern: the plan over the document's spans and its one
// change of the document, against a memcpy of 64 MiB and, for the longer
// one, against its floor: a fresh block of the new length, filled once (the
// document's bytes copied in, the growth written), the block of the run
// before freed; interleaved. A search that finds nothing is timed too.
// Shared by the native and Win32 programs.
#pragma once

#include <cstdlib>
#include <cstring>

#include "Interleave.h"
#include "document/Document.h"
#include "tools/ReplacePass.h"
#include "tools/Search.h"

inline int runReplaceBench(int rounds) {
    const uint32_t n = 64u << 20;
    std::vector<uint8_t> original(n);
    for (uint32_t i = 0; i < n; ++i) original[i] = uint8_t('e' + (i * 7 + i / 64) % 20);
    for (uint32_t i = 0; i < n; i += 64) std::memcpy(&original[i + 17], "abcd", 4);
    std::vector<uint8_t> copy(n);
    // The document as a file read whole: its bytes in memory, one piece.
    CDocument doc;
    auto reset = [&] { doc.open(std::make_shared<CMemorySource>(original)); };
    uint32_t lastCount = 0;
    auto pass = [&](const char* replacement, bool matchCase) {
        return [&, replacement, matchCase] {
            CReplacePlan plan;
            uint32_t len = uint32_t(std::strlen(replacement));
            plan.make(doc, {0, uint32_t(doc.size()), false, true}, reinterpret_cast<const uint8_t*>("abcd"), 4, len,
                      matchCase);
            if (plan.count()) doc.replaceRanges(plan.hits(), plan.count(), 4, replacement, len);
            lastCount = plan.count();
        };
    };
    const uint32_t grownSize = n + (n / 64) * 2 + 1;
    uint8_t* fresh = nullptr;  // the floor's block, freed by its next run
    std::vector<Contender> c = {
        {"memcpy 64 MiB", [&] { std::memcpy(copy.data(), original.data(), n); }},
        {"1M hits, shorter (abcd -> xy)", pass("xy", true), reset},
        {"1M hits, same length (-> wxyz)", pass("wxyz", true), reset},
        {"1M hits, any case (-> wxyz)", pass("wxyz", false), reset},
        {"1M hits, longer (-> 123456)", pass("123456", true), reset},
        {"floor: fresh block filled once", [&] {
             auto* block = static_cast<uint8_t*>(std::malloc(grownSize));
             if (block) {
                 std::memcpy(block, original.data(), n);
                 std::memset(block + n, 0, grownSize - n);
             }
             std::free(fresh);
             fresh = block;
         }},
        {"no hit (-> pattern absent)", [&] {
             CReplacePlan plan;
             plan.make(doc, {0, uint32_t(doc.size()), false, true}, reinterpret_cast<const uint8_t*>("zzzz"), 4, 2,
                       true);
         }, reset},
        {"search alone (absent)", [&] {
             volatile uint32_t at = searchForward(original.data(), n, 0, reinterpret_cast<const uint8_t*>("zzzz"), 4,
                                                  true);
             (void)at;
         }, reset},
    };
    interleave(c, rounds);
    std::free(fresh);
    std::printf("hits replaced per pass: %u\n", lastCount);
    report("replace all in 64 MiB", c, 0);
    report("longer replacement against its floor", {c[5], c[4]}, 0);
    report("no hit against the search alone", {c[7], c[6]}, 0);
    return 0;
}
