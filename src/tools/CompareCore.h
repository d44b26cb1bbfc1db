// Comparing two documents byte by byte: the differing runs before and after
// an offset, and the number of differing bytes and runs over the whole. The
// documents may differ in length: the bytes of the longer one past the end
// of the shorter all count as different. The two readers' span borders need
// not match. Long passes report progress and can be cancelled.
#pragma once

#include <cstdint>
#include <functional>

#include "base/Spans.h"

namespace compare {

// A maximal run of differing positions [start, start + length).
struct Run {
    uint64_t start = 0;
    uint64_t length = 0;
};

enum class Result { Found, None, Cancelled };

// Called with the bytes compared so far and how many the pass may compare
// at most; false cancels. Asked about every kProgressStep bytes.
using Progress = std::function<bool(uint64_t done, uint64_t total)>;
constexpr uint64_t kProgressStep = 4u << 20;

// The first run that starts at or after from (a run that began before from
// is passed over, even where it goes on past from).
Result nextRun(const CSpanReader& a, const CSpanReader& b, uint64_t from, Run* run,
               const Progress& progress = nullptr);
// The last run that starts before `before`.
Result previousRun(const CSpanReader& a, const CSpanReader& b, uint64_t before, Run* run,
                   const Progress& progress = nullptr);

struct Counts {
    uint64_t bytes = 0;  // differing positions
    uint64_t runs = 0;   // maximal runs of them
};
// false when cancelled (counts then hold what was counted so far).
bool countDifferences(const CSpanReader& a, const CSpanReader& b, Counts* counts,
                      const Progress& progress = nullptr);

}  // namespace compare
