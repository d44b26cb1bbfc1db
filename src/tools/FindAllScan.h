// The search part of Find All: every hit of a pattern in a document, in one
// pass over its spans, into a hit list. Hits do not overlap: after a hit the
// search goes on behind its end, as Replace All counts them. A hit that
// straddles span borders is found as well. Window-free.
#pragma once

#include <cstdint>
#include <functional>

#include "base/Spans.h"
#include "tools/HitList.h"
#include "tools/Search.h"

namespace findall {

// Called with the bytes searched so far and the document's size after every
// slice of at most kSlice bytes; false cancels.
using Progress = std::function<bool(uint64_t done, uint64_t total)>;
constexpr size_t kSlice = size_t(16) << 20;

// Resets hits for the searcher's pattern and adds every hit of
// [0, bytes.size()); false when cancelled (hits then holds those found so far).
bool findAll(const CSpanReader& bytes, const CSearcher& searcher, CHitList& hits,
             const Progress& progress = nullptr);

}  // namespace findall
