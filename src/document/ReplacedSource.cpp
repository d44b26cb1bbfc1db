/*
 * Presents a range with its hits replaced, without ever writing the result out. The constructor
 * fixes the lengths and counts, and the methods here only read them. Both visit and expand go
 * through walk, which finds its starting hit with hitsUpTo and then alternates between stretches
 * of the old tree and the new bytes.
 */
#include "document/ReplacedSource.h"

#include <algorithm>

namespace pieces {

// Relies on the members' declaration order: newLength_ takes with.size() before with_ moves the
// vector away.
CReplacedSource::CReplacedSource(Ref old, std::vector<uint32_t> hits32, std::vector<uint64_t> hits64,
                                 uint64_t oldLength, std::vector<uint8_t> with)
    : old_(std::move(old)), hits32_(std::move(hits32)), hits64_(std::move(hits64)), wide_(!hits64_.empty()),
      count_(wide_ ? hits64_.size() : hits32_.size()), oldLength_(oldLength), newLength_(with.size()),
      with_(std::move(with)) {
    size_ = bytesOf(old_) - count_ * oldLength_ + count_ * newLength_;
}

size_t CReplacedSource::hitsUpTo(uint64_t pos) const {
    size_t lo = 0, hi = count_;
    // Adjacent hits replaced by nothing share one position; the search passes them all.
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (hitAt(mid) <= pos) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

template <class Gap, class Fresh>
bool CReplacedSource::walk(uint64_t pos, uint64_t len, Gap&& gap, Fresh&& fresh) const {
    const uint64_t end = pos + len;
    size_t i = hitsUpTo(pos);  // hits [0, i) start at or before pos
    while (pos < end) {
        if (i > 0 && pos < hitAt(i - 1) + newLength_) {
            // Inside the new bytes of hit i - 1.
            const uint64_t in = pos - hitAt(i - 1);
            const uint64_t take = std::min(newLength_ - in, end - pos);
            if (!fresh(pos, in, take)) return false;
            pos += take;
            continue;
        }
        // Old bytes after hit i - 1 (or from the start) up to hit i.
        const uint64_t gapStart = i > 0 ? hitAt(i - 1) + newLength_ : 0;
        const uint64_t oldStart = i > 0 ? hit(i - 1) + oldLength_ : 0;
        // With hits at 2 and 6, oldLength_ 2 and newLength_ 3, pos 5 gives gapStart 5, oldStart 4
        // and gapEnd 7: old bytes 4 and 5.
        const uint64_t gapEnd = i < count_ ? hitAt(i) : size_;
        const uint64_t take = std::min(gapEnd, end) - pos;
        // take is 0 between adjacent hits; stepping i still moves the walk on.
        if (take && !gap(oldStart + (pos - gapStart), take)) return false;
        pos += take;
        ++i;
    }
    return true;
}

bool CReplacedSource::visit(uint64_t pos, uint64_t len, Visit fn, void* context, bool* readFailed) const {
    return walk(
        pos, len,
        [&](uint64_t at, uint64_t n) { return pieces::visit(old_, at, at + n, fn, context, readFailed); },
        [&](uint64_t, uint64_t in, uint64_t n) { return fn(context, with_.data() + in, size_t(n)); });
}

void CReplacedSource::expand(uint64_t pos, uint64_t len, std::vector<Piece>& out) const {
    walk(
        pos, len,
        [&](uint64_t at, uint64_t n) {
            collect(old_, at, at + n, out);
            return true;
        },
        [&](uint64_t at, uint64_t, uint64_t n) {
            // This source's own bytes: a piece of it, at its position here.
            out.push_back({const_cast<CReplacedSource*>(this), at, n});
            return true;
        });
}

}  // namespace pieces
