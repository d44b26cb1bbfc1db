// The store operations of Enter Decimal's repeat, Append Bytes and the copy of
// Move/Copy, window-free so that the benchmarks time the program's own code.
#pragma once

#include <cstdint>
#include <functional>

#include "document/Document.h"

namespace values {

// Writes times copies of the size-byte pattern from offset in one store
// operation: a memset for bytes, else the pattern doubled by memcpy in
// cache-sized steps. The range is checked against the document before.
int writeRepeated(CDocument& store, uint64_t offset, const uint8_t* pattern, unsigned size, uint32_t times);

// n bytes of fill after the document's end, in one insert.
int appendFilled(CDocument& store, uint32_t n, uint8_t fill);

// After each chunk of a long copy: bytes copied so far of total; false cancels.
using CopyStep = std::function<bool(uint32_t done, uint32_t total)>;

// The block of len bytes at a copied to target t (a plan already checked):
// one insert filled from the source where the opened gap left it, in chunks
// of CDocument::Store::kRotateChunk with step after each when step is given; a
// cancel closes the gap again. 0 when it fails or is cancelled.
int copyBlock(CDocument& store, uint64_t a, uint32_t len, uint64_t t, const CopyStep& step = nullptr);

}  // namespace values
