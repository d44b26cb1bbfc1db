// Planning the write-back of a block of a file opened partially whose
// document reads a window over the file (CRangeSource: document position 0
// is the block's first byte at blockOffset in the file).
//
// When the document still has the block's length and only same-length
// overwrites were made, only the changed ranges are written, in place at
// blockOffset + their position; every other write-back rewrites the file
// around the block (head, block, tail) into a new file (FileRules'
// planWriteBack gives its parts).
#pragma once

#include <cstdint>
#include <vector>

#include "document/FileRules.h"
#include "document/SavePlan.h"

namespace saveplan {

struct BlockInPlace {
    // The changed ranges in the document (= in the window, what the store's
    // keepOldBytes takes) and the same ranges at their offsets in the file.
    std::vector<CChangedRange> ranges;
    std::vector<CChangedRange> fileRanges;
    uint64_t bytes = 0;
};

// True when the store over the window of blockLength bytes at blockOffset of
// a file of fileSize bytes can be written back in place; plan then holds
// the ranges (none when nothing differs). False when the block no longer
// lies inside the file, the length changed, or bytes moved within it.
inline bool planBlockInPlace(const CPieceStore& store, uint64_t blockOffset, uint64_t blockLength,
                             uint64_t fileSize, BlockInPlace* plan) {
    plan->ranges.clear();
    plan->fileRanges.clear();
    plan->bytes = 0;
    const WriteBackPlan whole = planWriteBack(fileSize, blockOffset, blockLength, store.size());
    if (!whole.valid || !whole.inPlace) return false;
    InPlace inPlace;
    if (!planInPlace(store, &inPlace)) return false;
    for (const CChangedRange& r : inPlace.ranges) {
        // Inside the block, so inside the file: no sum wraps.
        if (r.offset > blockLength || r.length > blockLength - r.offset) return false;
        plan->fileRanges.push_back({blockOffset + r.offset, r.length});
    }
    plan->ranges = std::move(inPlace.ranges);
    plan->bytes = inPlace.bytes;
    return true;
}

}  // namespace saveplan
