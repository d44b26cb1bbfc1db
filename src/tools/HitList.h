// The list of Find All: the offsets of every hit in ascending order, their
// exact count, and what edits do to them. The search appends its hits as it
// streams over the document; afterwards each change of the document shifts
// the hits behind it and drops the hits it touches, without a new search.
//
// At most kStoredHits offsets are kept; past that the search goes on
// counting, so the count stays exact, and the first offset not kept is
// remembered. A change before that offset keeps the count exact (it can
// only shift the hits not kept); a change reaching it leaves the count an
// upper bound (exact() false).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Spans.h"

class CHitList {
public:
    // Rows the list shows at most; the count and Copy List cover every kept
    // hit.
    static constexpr size_t kShownRows = 10000;
    // Offsets kept at most (32 MiB of them).
    static constexpr size_t kStoredHits = size_t(4) << 20;
    // Context bytes shown before and after a hit, and of the hit itself.
    static constexpr size_t kContextBefore = 4, kContextAfter = 4, kContextHit = 8;
    static constexpr size_t kNone = SIZE_MAX;

    explicit CHitList(uint64_t patternLength = 1, size_t storedLimit = kStoredHits);

    // Empties the list for a search of a pattern of patternLength bytes.
    void reset(uint64_t patternLength);

    // Appending, in ascending order of offset (an offset not above the last
    // one is ignored).
    void add(uint64_t offset);
    // n offsets relative to base, as a search over one span gives them.
    void add(uint64_t base, const uint32_t* offsets, size_t n);

    uint64_t count() const { return total; }
    bool exact() const { return countExact; }
    bool complete() const { return total == hits.size(); }  // every hit kept
    size_t stored() const { return hits.size(); }
    size_t shownRows() const { return hits.size() < kShownRows ? hits.size() : kShownRows; }
    uint64_t at(size_t index) const { return hits[index]; }
    uint64_t patternLength() const { return length; }

    // F3 / F4: the index of the first kept hit after offset, or of the last
    // one before it; kNone when there is none.
    size_t next(uint64_t offset) const;
    size_t previous(uint64_t offset) const;

    // After a change of the document at pos (removed bytes replaced by
    // inserted ones): hits that overlap the removed bytes, or that an
    // insertion splits, are dropped; hits after the change move by
    // inserted - removed.
    void apply(uint64_t pos, uint64_t removed, uint64_t inserted);

    // A row of the list: the offset in hex (at least eight digits) and in
    // decimal, and the bytes around the hit in hex with the hit's own in
    // brackets ("61 62 [48 49] 63 64").
    struct Row {
        std::string hex, decimal, context;
    };
    Row row(size_t index, const CSpanReader& document) const;

    // "Copy List": the kept offsets in hex, one per line (CR LF between
    // lines); its length first, so the caller can refuse a list too long.
    uint64_t copyListSize() const;
    std::string copyListText() const;

    // "12.345 hits" (grouped as the status bar groups), "1 hit"; "at most
    // 12.345 hits" once the count is no longer exact.
    std::string caption() const;

private:
    std::vector<uint64_t> hits;
    uint64_t total = 0;
    uint64_t length = 1;
    size_t limit;
    bool countExact = true;
    uint64_t firstUnkept = 0;  // the first hit not kept, when !complete()
    uint64_t lastAdded = 0;
};
