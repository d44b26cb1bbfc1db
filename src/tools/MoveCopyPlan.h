// Window-free rules of Append Bytes and Move/Copy: which block goes where,
// checked in 64 bits, and how the store carries it out in one operation.
#pragma once

#include <cstdint>

namespace movecopy {

enum class Mode { Absolute, Add, Sub };

enum class Error {
    None,
    NoLength,       // "Number of bytes must be greater than 0!" (count field)
    BlockOutside,   // "Too much data to copy!" (count field)
    Negative,       // "The new offset must be greater than 0!" (distance field)
    OutOfRange,     // "The new offset is out of range!" (distance field)
};

struct Plan {
    Error error;
    uint64_t target;  // the block's new offset, valid when error is None
};

// The block of len bytes at a, moved or copied by d in mode, in a document
// of documentLength bytes. For a move the target counts in the document
// without the block. In a document of up to 4 GiB an absolute offset is
// read as a signed 32-bit value (2 GiB or more is negative); in a larger
// one as the 64-bit value it is.
Plan planMoveCopy(uint64_t a, uint64_t len, uint64_t d, Mode mode, uint64_t documentLength);

// The message of an error, or null for None.
const char* errorText(Error error);

// A move as one rotation of the store: [first, middle) and [middle, last)
// change places.
struct Rotation {
    uint64_t first, middle, last;
};
Rotation moveRotation(uint64_t a, uint64_t len, uint64_t target);

// For a copy inserted at target: after the gap of len bytes is opened at
// target, the source block lies in two runs of the grown store (the second
// may be empty): copy headLength bytes from headAt, then the rest from tailAt.
struct CopySource {
    uint64_t headAt, headLength, tailAt;
};
CopySource copySource(uint64_t a, uint64_t len, uint64_t target);

// Whether n bytes can be appended to a store of storeSize bytes (document +
// end slot) without passing maxStoreSize.
bool appendFits(uint64_t storeSize, uint64_t n, uint64_t maxStoreSize);

// A count field ("Number of Bytes:"): blanks, then decimal digits and nothing
// else. Its value in 64 bits (held at 2^32 when larger, so that no count
// wraps), or 0 when the text is no number.
uint64_t countFieldValue(const char* text);

}  // namespace movecopy
