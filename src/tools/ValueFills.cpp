/*
 * Fills and copies bytes inside the store's own callbacks, so each operation writes straight into
 * the document's memory. The callback's result tells the store whether the fill was completed.
 */
#include "tools/ValueFills.h"

#include <algorithm>
#include <cstring>

#include "tools/MoveCopyPlan.h"

namespace values {

int writeRepeated(CDocument& store, uint64_t offset, const uint8_t* pattern, unsigned size, uint32_t times) {
    const uint32_t total = times * size;
    return store.overwriteFilled(offset, total, [&](uint8_t* at) {
        if (size == 1) {
            std::memset(at, pattern[0], total);
            return true;
        }
        std::memcpy(at, pattern, size);
        uint32_t done = size;
        const uint32_t step = 1u << 20;  // a multiple of 4: the pattern stays aligned
        while (done < total) {
            // Never more than is already written, so source and target cannot overlap. With size 4
            // and total 20, done goes 4, 8, 16, 20.
            uint32_t n = std::min(total - done, std::min(done, step) / size * size);
            std::memcpy(at + done, at, n);
            done += n;
        }
        return true;
    });
}

int appendFilled(CDocument& store, uint32_t n, uint8_t fill) {
    // The size counts the end slot, so one less is the offset just past the last byte.
    return store.insertFilled(store.getSize() - 1, n, [fill, n](uint8_t* gap) {
        std::memset(gap, fill, size_t(n));
        return true;
    });
}

namespace {

// Copies n bytes, already of total copied before, in chunks with step after
// each (at once without a step); false once step said so.
bool copyRun(uint8_t* to, const uint8_t* from, uint32_t n, uint32_t already, uint32_t total, const CopyStep& step) {
    if (!step) {
        std::memcpy(to, from, n);
        return true;
    }
    for (uint32_t at = 0; at < n;) {
        const uint32_t c = n - at < CDocument::Store::kRotateChunk ? n - at : CDocument::Store::kRotateChunk;
        std::memcpy(to + at, from + at, c);
        at += c;
        if (!step(already + at, total)) return false;
    }
    return true;
}

}  // namespace

int copyBlock(CDocument& store, uint64_t a, uint32_t len, uint64_t t, const CopyStep& step) {
    const movecopy::CopySource s = movecopy::copySource(a, len, t);
    return store.insertFilled(t, len, [&](uint8_t* gap) {
        // Start of the document with the gap already open. For a = 10, len = 8, t = 14, the source
        // bytes from 14 on now sit at 22, so head and tail are copied separately.
        const uint8_t* grown = gap - t;
        return copyRun(gap, grown + s.headAt, uint32_t(s.headLength), 0, len, step) &&
               copyRun(gap + s.headLength, grown + s.tailAt, uint32_t(len - s.headLength), uint32_t(s.headLength), len, step);
    });
}

}  // namespace values
