// The search core against comparing at every candidate: the input gives
// the options, the pattern and the document, over a small alphabet so that
// near-matches are common.
#include <cstring>
#include <vector>

#include "reference/SearchReference.h"
#include "tools/Search.h"
#include "base/Simd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const bool matchCase = data[0] & 1, squeeze = data[0] & 2;
    const uint32_t patternLength = 1 + data[1] % 70;
    const uint32_t start = uint32_t(data[2]) * 8 + data[3];
    data += 4;
    size -= 4;
    if (size < patternLength) return 0;
    auto letter = [&](uint8_t b) { return squeeze ? uint8_t("aAb\0"[b & 3]) : b; };
    std::vector<uint8_t> pattern, doc;
    for (uint32_t k = 0; k < patternLength; ++k) pattern.push_back(letter(data[k]));
    for (size_t k = patternLength; k < size; ++k) doc.push_back(letter(data[k]));
    const uint32_t forward = referenceForward(doc, start, pattern, matchCase);
    const uint32_t backward = referenceBackward(doc, start, pattern, matchCase);
    for (bool scalar : {false, true}) {
        forceScalarPaths(scalar);
        CSearcher s(pattern.data(), patternLength, matchCase);
        if (s.forward(doc.data(), uint32_t(doc.size()), start) != forward) __builtin_trap();
        if (s.backward(doc.data(), uint32_t(doc.size()), start) != backward) __builtin_trap();
    }
    forceScalarPaths(false);
    return 0;
}
