// The store operations of Enter Decimal's repeat, Append Bytes and the copy of
// Move/Copy, window-free so that the benchmarks time the program's own code.
#pragma once

#include <cstdint>

#include "document/Document.h"

namespace values {

// Writes times copies of the size-byte pattern from offset in one store
// operation: a memset for bytes, else the pattern doubled by memcpy in
// cache-sized steps. The range is checked against the document before.
int writeRepeated(CDocument& store, uint64_t offset, const uint8_t* pattern, unsigned size, uint32_t times);

// n bytes of fill after the document's end, in one insert.
int appendFilled(CDocument& store, uint64_t n, uint8_t fill);

// The block of len bytes at a copied to target t (a plan already checked),
// as it was before the insert, wherever t lies: one insert sharing the
// block's pieces, so no byte is copied whatever the size. 0 when it fails.
int copyBlock(CDocument& store, uint64_t a, uint64_t len, uint64_t t);

}  // namespace values
