#include "tools/ReplacePass.h"

#include <algorithm>
#include <cstdlib>

#include "base/Spans.h"
#include "tools/Search.h"

namespace {
CReplacePlan::AllocGate allocGate = nullptr;
// The largest block planned in one scan when the pass reports progress.
constexpr uint64_t kInBlockWithProgress = uint64_t(64) << 20;
}  // namespace

void CReplacePlan::setAllocGate(AllocGate gate) { allocGate = gate; }

CReplacePlan::~CReplacePlan() {
    std::free(hitList);
    std::free(wideList);
}

void CReplacePlan::reset(uint64_t size, bool wide) {
    hitCount = 0;
    length = size;
    caretAt = 0;
    if (wide != wideMode) {
        // The other list goes; a plan made again of the same width keeps its
        // room.
        std::free(hitList);
        std::free(wideList);
        hitList = nullptr;
        wideList = nullptr;
        capacity = 0;
        wideMode = wide;
    }
}

bool CReplacePlan::grow(uint64_t wanted) {
    const uint64_t width = wideMode ? sizeof(uint64_t) : sizeof(uint32_t);
    const uint64_t most = wideMode ? SIZE_MAX / width : 0xFFFFFFFFu;
    uint64_t more = capacity ? capacity * 2 : 1024;
    if (more > most) more = most;
    if (more <= capacity) return false;
    // The expected number first, when it is larger; doubling when that
    // block cannot be had.
    auto take = [&](uint64_t size) {
        const uint64_t bytes = size * width;
        if (bytes > SIZE_MAX || (allocGate && !allocGate(bytes))) return false;
        void* grown = std::realloc(wideMode ? static_cast<void*>(wideList) : static_cast<void*>(hitList), size_t(bytes));
        if (!grown) return false;
        if (wideMode)
            wideList = static_cast<uint64_t*>(grown);
        else
            hitList = static_cast<uint32_t*>(grown);
        capacity = size;
        return true;
    };
    return (wanted > more && take(std::min(wanted, most))) || take(more);
}

bool CReplacePlan::add(uint64_t hit, uint64_t expected) {
    if (hitCount == capacity && !grow(expected)) return false;
    if (wideMode)
        wideList[hitCount++] = hit;
    else
        hitList[hitCount++] = uint32_t(hit);
    return true;
}

void CReplacePlan::reverseHits() {
    // Found from the back: turned round for the ascending list.
    if (wideMode)
        std::reverse(wideList, wideList + hitCount);
    else
        std::reverse(hitList, hitList + hitCount);
}

PlanResult CReplacePlan::make(const uint8_t* data, uint32_t size, const ReplaceRange& range, const uint8_t* pattern,
                              uint32_t findLength, uint32_t replaceLength, bool matchCase) {
    return makeInBlock(data, size, range, pattern, findLength, replaceLength, matchCase, kMaxBlockLength);
}

PlanResult CReplacePlan::makeInBlock(const uint8_t* data, uint32_t size, const ReplaceRange& range,
                                     const uint8_t* pattern, uint32_t findLength, uint32_t replaceLength,
                                     bool matchCase, uint64_t maxLength) {
    reset(size, false);
    if (!data || findLength == 0) return PlanResult::Done;
    CSearcher searcher(pattern, findLength, matchCase);
    if (!searcher.ready()) return PlanResult::OutOfMemory;
    const uint32_t low = uint32_t(std::min<uint64_t>(range.low, size));
    const uint32_t high = uint32_t(std::min<uint64_t>(range.high, size));
    if (range.downwards) {
        // Into the room the list has, in one scan per filling; a full list
        // grows only when one more hit follows.
        for (uint32_t pos = low;;) {
            uint32_t resume = pos;
            if (hitCount < capacity) {
                hitCount += searcher.forwardAll(data, size, pos, high, hitList + hitCount,
                                                uint32_t(capacity - hitCount), &resume);
                if (hitCount < capacity) break;
            }
            uint32_t hit = searcher.forward(data, size, resume);
            if (hit == kNotFound || hit > high) break;
            // Growing by the density of hits so far copies the list about
            // once instead of every doubling (each copy into fresh pages,
            // which cost about as much as the search under Wine): an eighth
            // more than that, at most one hit per pattern length.
            const uint64_t end = std::min<uint64_t>(uint64_t(high) + findLength, size);
            const uint64_t seen = hit - low, rest = end - low;
            const uint64_t expected = seen ? std::min<uint64_t>(hitCount * rest / seen * 9 / 8, rest / findLength + 1)
                                           : 0;
            if (!add(hit, expected)) return PlanResult::OutOfMemory;
            pos = hit + findLength;
        }
    } else {
        // Without a selection everything that ends before the caret; with
        // one, what begins within it.
        uint64_t start = range.selection ? uint64_t(high) + findLength : low;
        uint32_t pos = start > size ? size : uint32_t(start);
        for (;;) {
            uint32_t hit = searcher.backward(data, size, pos);
            if (hit == kNotFound || (range.selection && hit < low)) break;
            if (!add(hit)) return PlanResult::OutOfMemory;
            pos = hit;
        }
        reverseHits();
    }
    return finish(size, findLength, replaceLength, range.downwards, maxLength);
}

PlanResult CReplacePlan::finish(uint64_t size, uint32_t findLength, uint32_t replaceLength, bool downwards,
                                uint64_t maxLength) {
    if (hitCount == 0) return PlanResult::Done;
    // The new length stays below maxLength. The hits do not overlap, so
    // removing cannot go below 0.
    const uint64_t last = hit(hitCount - 1), first = hit(0);
    if (replaceLength > findLength) {
        const uint64_t more = replaceLength - findLength;
        if (size >= maxLength || more > (maxLength - 1 - size) / hitCount) {
            hitCount = 0;
            return PlanResult::TooLong;
        }
        length = size + more * hitCount;
        caretAt = downwards ? last + more * (hitCount - 1) : first;
    } else {
        const uint64_t less = findLength - replaceLength;
        length = size - less * hitCount;
        caretAt = downwards ? last - less * (hitCount - 1) : first;
    }
    return PlanResult::Done;
}

PlanResult CReplacePlan::make(const CSpanReader& bytes, const ReplaceRange& range, const uint8_t* pattern,
                              uint32_t findLength, uint32_t replaceLength, bool matchCase,
                              const SearchProgress& progress) {
    const uint64_t size = bytes.size();
    if (size >= kMaxLength) return PlanResult::TooLong;
    // One block is planned in one scan; with a progress callback only while
    // that scan is short.
    if (size < UINT32_MAX && (!progress || size <= kInBlockWithProgress))
        if (const uint8_t* whole = contiguousSpan(bytes, 0, size))
            return makeInBlock(whole, uint32_t(size), range, pattern, findLength, replaceLength, matchCase,
                               kMaxLength);
    reset(size, size > UINT32_MAX);
    if (size == 0 || findLength == 0) return PlanResult::Done;
    CSearcher searcher(pattern, findLength, matchCase);
    if (!searcher.ready()) return PlanResult::OutOfMemory;
    PlanResult r = collect(bytes, size, range, searcher, progress);
    if (r == PlanResult::Cancelled) hitCount = 0;
    return r == PlanResult::Done ? finish(size, findLength, replaceLength, range.downwards, kMaxLength) : r;
}

PlanResult CReplacePlan::collect(const CSpanReader& bytes, uint64_t size, const ReplaceRange& range,
                                 const CSearcher& searcher, const SearchProgress& progress) {
    const uint32_t findLength = searcher.length();
    // The pass reads [first, top): each search reports its own bytes, moved
    // to the pass's; between hits close together the pass reports itself.
    const uint64_t first = range.downwards ? range.low : (range.selection ? range.low : 0);
    // Downwards, or upwards from the end of a selection: to the end of a hit
    // at its last byte; upwards without one, from the caret.
    uint64_t top = range.downwards || range.selection ? range.high + findLength : range.low;
    if (top > size) top = size;
    const uint64_t total = top > first ? top - first : 0;
    uint64_t pos = range.downwards ? range.low : top;  // where the next search starts
    uint64_t nextReport = kSearchSlice;  // in bytes of the pass
    SearchProgress each;
    if (progress)
        each = [&](uint64_t done, uint64_t) {
            return progress(range.downwards ? pos - first + done : top - pos + done, total);
        };
    auto between = [&]() {
        const uint64_t done = range.downwards ? pos - first : top - pos;
        if (!progress || done < nextReport) return true;
        nextReport = (done / kSearchSlice + 1) * kSearchSlice;
        return progress(done, total);
    };
    for (;;) {
        // With a selection upwards, nothing before it is read.
        const uint64_t hit = range.downwards ? searchSpansForward(bytes, pos, searcher, range.high, each)
                                             : searchSpansBackward(bytes, pos, searcher, first, each);
        if (hit == kSearchCancelled) return PlanResult::Cancelled;
        if (hit == kNoHit) break;
        if (!add(hit)) return PlanResult::OutOfMemory;
        pos = range.downwards ? hit + findLength : hit;
        if (!between()) return PlanResult::Cancelled;
    }
    if (!range.downwards) reverseHits();
    return PlanResult::Done;
}
