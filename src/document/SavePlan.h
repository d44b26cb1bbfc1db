// Planning a save of a piece document.
//
// When the document has the opened file's size and every byte that differs
// comes from memory (changedRanges), a save writes only those ranges in
// place: the ranges, their old bytes (readOld, from the file as it is on
// disk, for a journal) and their new bytes (the store's spans). Before the
// write the store keeps the old bytes (keepOldBytes), afterwards it forgets
// the cached pages and becomes one piece of the file again (wroteInPlace).
//
// Otherwise the whole new contents are streamed in order (stream) into a
// new file, which then becomes the document's source (rebase).
#pragma once

#include <cstdint>
#include <vector>

#include "document/PieceStore.h"

namespace saveplan {

struct InPlace {
    std::vector<CChangedRange> ranges;
    uint64_t bytes = 0;  // in all ranges
};

// True when the document can be saved over its file in place; plan then
// holds the ranges (none when nothing differs).
inline bool planInPlace(const CPieceStore& store, InPlace* plan) {
    plan->bytes = 0;
    if (!store.changedRanges(&plan->ranges)) return false;
    for (const CChangedRange& r : plan->ranges) plan->bytes += r.length;
    return true;
}

// The bytes of range as the file holds them now; false when unreadable.
inline bool readOld(const CPieceStore& store, const CChangedRange& range, uint8_t* destination) {
    const IByteSource* file = store.file();
    return file && range.length <= SIZE_MAX && file->read(range.offset, size_t(range.length), destination);
}

// Calls write(const uint8_t*, size_t) for the whole document in order;
// false when a write returned false or the file could not be read (the
// store's takeReadError then says so).
template <class Write>
bool stream(const CPieceStore& store, Write&& write) {
    return store.forEachSpan(0, store.size(), write);
}

}  // namespace saveplan
