// The Replace pass, planned without touching the document: the occurrences
// the pass replaces (in ascending order, as the store's replaceRanges takes
// them), the document's new length and where the caret goes. Window-free.
//
// The pass never searches bytes it has inserted, so it equals a pass over the
// original document: downwards the leftmost non-overlapping occurrences from
// low that begin at or before high, upwards the rightmost ones going back
// from the start position. With a selection both directions take the
// occurrences that begin within it.
#pragma once

#include <cstdint>

#include "tools/Search.h"

class CSpanReader;

struct ReplaceRange {
    uint64_t low;         // the selection's first byte, or the caret
    uint64_t high;        // the selection's last byte, or the store size - 1
    bool selection;       // low..high come from a selection
    bool downwards;
};

enum class PlanResult { Done, OutOfMemory, TooLong, Cancelled };

class CReplacePlan {
public:
    // Allocation hook for tests: when set, every allocation asks it first
    // and fails when it returns false.
    using AllocGate = bool (*)(uint64_t requestedSize);
    static void setAllocGate(AllocGate gate);

    CReplacePlan() = default;
    ~CReplacePlan();
    CReplacePlan(const CReplacePlan&) = delete;
    CReplacePlan& operator=(const CReplacePlan&) = delete;

    // Finds the occurrences of the findLength pattern in data[0 .. size - 1]
    // (one block of memory) for a replacement of replaceLength bytes. Done
    // with count() 0 when there is none. OutOfMemory when the list of hits
    // could not be held, TooLong when the new document would not stay below
    // kMaxBlockLength.
    PlanResult make(const uint8_t* data, uint32_t size, const ReplaceRange& range, const uint8_t* pattern,
                    uint32_t findLength, uint32_t replaceLength, bool matchCase);
    // The same over a document of any size read in spans (a hit may
    // straddle span borders); one span is planned in place as above. TooLong
    // only past the largest document (kMaxLength). progress is called as the
    // searches call it, with the bytes of the whole pass; Cancelled (and no
    // hits) when it said stop.
    PlanResult make(const CSpanReader& bytes, const ReplaceRange& range, const uint8_t* pattern, uint32_t findLength,
                    uint32_t replaceLength, bool matchCase, const SearchProgress& progress = nullptr);

    // Positions of a document stay below 2^63.
    static constexpr uint64_t kMaxLength = uint64_t(INT64_MAX);
    // A pass planned in one block of memory (make with data and size)
    // leaves a document shorter than this: 2 GiB - 1 bytes at most.
    static constexpr uint64_t kMaxBlockLength = 0x80000000u;

    uint64_t count() const { return hitCount; }
    // The hits of a document of up to 4 GiB are kept in 32 bits (half the
    // memory, as the store's 32-bit replaceRanges takes them), those of a
    // larger one in 64: wide() says which list holds them.
    bool wide() const { return wideMode; }
    const uint32_t* hits() const { return hitList; }
    const uint64_t* wideHits() const { return wideList; }
    uint64_t hit(uint64_t i) const { return wideMode ? wideList[i] : hitList[i]; }
    uint64_t newLength() const { return length; }
    // Offset of the last replacement made, in the new document.
    uint64_t caret() const { return caretAt; }

private:
    // Empties the plan; its hits go into the 64-bit list when wide.
    void reset(uint64_t size, bool wide);
    // Room for at least twice the hits, or for expected ones when that is
    // more.
    bool grow(uint64_t expected);
    bool add(uint64_t hit, uint64_t expected = 0);
    void reverseHits();
    PlanResult makeInBlock(const uint8_t* data, uint32_t size, const ReplaceRange& range, const uint8_t* pattern,
                           uint32_t findLength, uint32_t replaceLength, bool matchCase, uint64_t maxLength);
    // The hits through the span searches; then finish.
    PlanResult collect(const CSpanReader& bytes, uint64_t size, const ReplaceRange& range, const CSearcher& searcher,
                       const SearchProgress& progress);
    PlanResult finish(uint64_t size, uint32_t findLength, uint32_t replaceLength, bool downwards, uint64_t maxLength);

    uint32_t* hitList = nullptr;
    uint64_t* wideList = nullptr;
    bool wideMode = false;
    uint64_t hitCount = 0;
    uint64_t capacity = 0;
    uint64_t length = 0;
    uint64_t caretAt = 0;
};
