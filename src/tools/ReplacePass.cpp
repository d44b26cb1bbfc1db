#include "tools/ReplacePass.h"

#include <cstdlib>

#include "document/ByteStore.h"
#include "tools/Search.h"

namespace {
CReplacePlan::AllocGate allocGate = nullptr;
}  // namespace

void CReplacePlan::setAllocGate(AllocGate gate) { allocGate = gate; }

CReplacePlan::~CReplacePlan() { std::free(hitList); }

bool CReplacePlan::add(uint32_t hit) {
    if (hitCount == capacity) {
        uint64_t more = capacity ? uint64_t(capacity) * 2 : 1024;
        if (more > 0xFFFFFFFFu) more = 0xFFFFFFFFu;
        uint64_t bytes = more * sizeof(uint32_t);
        if (more == capacity || bytes > SIZE_MAX || (allocGate && !allocGate(bytes))) return false;
        void* grown = std::realloc(hitList, size_t(bytes));
        if (!grown) return false;
        hitList = static_cast<uint32_t*>(grown);
        capacity = uint32_t(more);
    }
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
        for (uint32_t pos = range.low;;) {
            uint32_t hit = searcher.forward(data, size, pos);
            if (hit == kNotFound || hit > range.high) break;
            if (!add(hit)) return PlanResult::OutOfMemory;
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
    if (hitCount == 0) return PlanResult::Done;
    const int64_t delta = int64_t(replaceLength) - int64_t(findLength);
    const int64_t grown = int64_t(size) + delta * int64_t(hitCount);
    // The store holds the document and its end slot.
    if (grown < 0 || grown + 1 > int64_t(CByteStore::kMaxStoreSize)) {
        hitCount = 0;
        return PlanResult::TooLong;
    }
    length = uint32_t(grown);
    if (range.downwards)
        caretAt = uint32_t(int64_t(hitList[hitCount - 1]) + delta * int64_t(hitCount - 1));
    else
        caretAt = hitList[0];
    return PlanResult::Done;
}
