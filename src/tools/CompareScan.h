// The inner loops of Compare over two blocks of memory of the same length:
// 16 bytes at a time with SSE2 when the processor has it (useSse2), else a
// scalar twin with the same results. Internal to CompareCore.cpp, and
// exposed for its tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace compare {
namespace scan {

// The first index i < n where (a[i] != b[i]) == different, or n.
size_t first(const uint8_t* a, const uint8_t* b, size_t n, bool different);
// The last such index, or n when there is none.
size_t last(const uint8_t* a, const uint8_t* b, size_t n, bool different);

// Adds the differing bytes of the blocks to bytes and the runs of them that
// start in the blocks to runs; previous says whether the byte before the
// blocks differed, and is left saying whether their last byte did.
void tally(const uint8_t* a, const uint8_t* b, size_t n, bool* previous, uint64_t* bytes, uint64_t* runs);

}  // namespace scan
}  // namespace compare
