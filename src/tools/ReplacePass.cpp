#include "tools/ReplacePass.h"

#include <algorithm>
#include <cstdlib>

#include "base/Spans.h"
#include "document/ByteStore.h"
#include "tools/Search.h"

namespace {
CReplacePlan::AllocGate allocGate = nullptr;
}  // namespace

void CReplacePlan::setAllocGate(AllocGate gate) { allocGate = gate; }

CReplacePlan::~CReplacePlan() { std::free(hitList); }

bool CReplacePlan::grow(uint64_t wanted) {
    uint64_t more = capacity ? uint64_t(capacity) * 2 : 1024;
    if (more > 0xFFFFFFFFu) more = 0xFFFFFFFFu;
    if (more == capacity) return false;
    // The expected number first, when it is larger; doubling when that
    // block cannot be had.
    auto take = [this](uint64_t size) {
        uint64_t bytes = size * sizeof(uint32_t);
        if (bytes > SIZE_MAX || (allocGate && !allocGate(bytes))) return false;
        void* grown = std::realloc(hitList, size_t(bytes));
        if (!grown) return false;
        hitList = static_cast<uint32_t*>(grown);
        capacity = uint32_t(size);
        return true;
    };
    return (wanted > more && take(std::min<uint64_t>(wanted, 0xFFFFFFFFu))) || take(more);
}

bool CReplacePlan::add(uint32_t hit, uint64_t expected) {
    if (hitCount == capacity && !grow(expected)) return false;
    hitList[hitCount++] = hit;
    return true;
}

PlanResult CReplacePlan::make(const uint8_t* data, uint32_t size, const ReplaceRange& range, const uint8_t* pattern,
                              uint32_t findLength, uint32_t replaceLength, bool matchCase) {
    hitCount = 0;
    length = size;
    caretAt = 0;
    if (!data || findLength == 0) return PlanResult::Done;
    CSearcher searcher(pattern, findLength, matchCase);
    if (!searcher.ready()) return PlanResult::OutOfMemory;
    if (range.downwards) {
        // Into the room the list has, in one scan per filling; a full list
        // grows only when one more hit follows.
        for (uint32_t pos = range.low;;) {
            uint32_t resume = pos;
            if (hitCount < capacity) {
                hitCount += searcher.forwardAll(data, size, pos, range.high, hitList + hitCount, capacity - hitCount,
                                                &resume);
                if (hitCount < capacity) break;
            }
            uint32_t hit = searcher.forward(data, size, resume);
            if (hit == kNotFound || hit > range.high) break;
            // Growing by the density of hits so far copies the list about
            // once instead of every doubling (each copy into fresh pages,
            // which cost about as much as the search under Wine): an eighth
            // more than that, at most one hit per pattern length.
            const uint64_t end = std::min<uint64_t>(uint64_t(range.high) + findLength, size);
            const uint64_t seen = hit - range.low, rest = end - range.low;
            const uint64_t expected = seen ? std::min<uint64_t>(uint64_t(hitCount) * rest / seen * 9 / 8,
                                                                rest / findLength + 1)
                                           : 0;
            if (!add(hit, expected)) return PlanResult::OutOfMemory;
            pos = hit + findLength;
        }
    } else {
        // Without a selection everything that ends before the caret; with
        // one, what begins within it.
        uint64_t start = range.selection ? uint64_t(range.high) + findLength : range.low;
        uint32_t pos = start > size ? size : uint32_t(start);
        for (;;) {
            uint32_t hit = searcher.backward(data, size, pos);
            if (hit == kNotFound || (range.selection && hit < range.low)) break;
            if (!add(hit)) return PlanResult::OutOfMemory;
            pos = hit;
        }
        // Found from the back: turn them round for the ascending list.
        for (uint32_t i = 0, j = hitCount; i + 1 < j; ++i, --j) {
            uint32_t t = hitList[i];
            hitList[i] = hitList[j - 1];
            hitList[j - 1] = t;
        }
    }
    return finish(size, findLength, replaceLength, range.downwards);
}

PlanResult CReplacePlan::finish(uint32_t size, uint32_t findLength, uint32_t replaceLength, bool downwards) {
    if (hitCount == 0) return PlanResult::Done;
    const int64_t delta = int64_t(replaceLength) - int64_t(findLength);
    const int64_t grown = int64_t(size) + delta * int64_t(hitCount);
    // The store holds the document and its end slot.
    if (grown < 0 || grown + 1 > int64_t(CByteStore::kMaxStoreSize)) {
        hitCount = 0;
        return PlanResult::TooLong;
    }
    length = uint32_t(grown);
    if (downwards)
        caretAt = uint32_t(int64_t(hitList[hitCount - 1]) + delta * int64_t(hitCount - 1));
    else
        caretAt = hitList[0];
    return PlanResult::Done;
}

PlanResult CReplacePlan::make(const CSpanReader& bytes, const ReplaceRange& range, const uint8_t* pattern,
                              uint32_t findLength, uint32_t replaceLength, bool matchCase) {
    const uint64_t size = bytes.size();
    if (size >= CByteStore::kMaxStoreSize) return PlanResult::TooLong;
    if (const uint8_t* whole = contiguousSpan(bytes, 0, size))
        return make(whole, uint32_t(size), range, pattern, findLength, replaceLength, matchCase);
    hitCount = 0;
    length = uint32_t(size);
    caretAt = 0;
    if (size == 0 || findLength == 0) return PlanResult::Done;
    CSearcher searcher(pattern, findLength, matchCase);
    if (!searcher.ready()) return PlanResult::OutOfMemory;
    PlanResult r = collect(bytes, uint32_t(size), range, searcher);
    return r == PlanResult::Done ? finish(uint32_t(size), findLength, replaceLength, range.downwards) : r;
}

PlanResult CReplacePlan::collect(const CSpanReader& bytes, uint32_t size, const ReplaceRange& range,
                                 const CSearcher& searcher) {
    const uint32_t findLength = searcher.length();
    if (range.downwards) {
        for (uint64_t pos = range.low;;) {
            const uint64_t hit = searchSpansForward(bytes, pos, searcher, range.high);
            if (hit == kNoHit) break;
            if (!add(uint32_t(hit))) return PlanResult::OutOfMemory;
            pos = hit + findLength;
        }
    } else {
        uint64_t start = range.selection ? uint64_t(range.high) + findLength : range.low;
        uint64_t pos = start > size ? size : start;
        for (;;) {
            const uint64_t hit = searchSpansBackward(bytes, pos, searcher);
            if (hit == kNoHit || (range.selection && hit < range.low)) break;
            if (!add(uint32_t(hit))) return PlanResult::OutOfMemory;
            pos = hit;
        }
        for (uint32_t i = 0, j = hitCount; i + 1 < j; ++i, --j) {
            uint32_t t = hitList[i];
            hitList[i] = hitList[j - 1];
            hitList[j - 1] = t;
        }
    }
    return PlanResult::Done;
}
