#include "tools/CompareCore.h"

#include <vector>

#include "tools/CompareScan.h"

namespace compare {

namespace {

// Calls visit(a bytes, b bytes, length, position) for [first, last) of both
// readers, in pieces cut at the span borders of either; stops when a visit
// returns false (and returns false then).
template <class Visit>
bool forEachPair(const CSpanReader& a, const CSpanReader& b, uint64_t first, uint64_t last, Visit&& visit) {
    uint64_t pos = first;
    return a.forEachSpan(first, last, [&](const uint8_t* pa, size_t na) {
        return b.forEachSpan(pos, pos + na, [&](const uint8_t* pb, size_t nb) {
            bool go = visit(pa, pb, nb, pos);
            pa += nb;
            pos += nb;
            return go;
        });
    });
}

// Where a pass stands: the common length, the longer length, and progress.
struct Pass {
    Pass(const CSpanReader& first, const CSpanReader& second, const Progress& report, uint64_t most)
        : a(first), b(second), progress(report), total(most) {
        common = a.size() < b.size() ? a.size() : b.size();
        longer = a.size() < b.size() ? b.size() : a.size();
    }

    // Counts n more bytes compared; false when the user cancelled.
    bool advance(uint64_t n) {
        done += n;
        if (!progress || done < nextReport) return true;
        nextReport = done + kProgressStep;
        if (!progress(done, total)) cancelled = true;
        return !cancelled;
    }

    bool differsAt(uint64_t pos) const {
        if (pos >= common) return pos < longer;
        uint8_t x = 0, y = 0;
        a.read(pos, 1, &x);
        b.read(pos, 1, &y);
        return x != y;
    }

    const CSpanReader& a;
    const CSpanReader& b;
    const Progress& progress;
    uint64_t total;
    uint64_t common, longer;
    uint64_t done = 0;
    uint64_t nextReport = kProgressStep;
    bool cancelled = false;
};

// The first position at or after from whose difference is `different`
// (longer when there is none); false when cancelled.
bool findFirst(Pass& s, uint64_t from, bool different, uint64_t* at) {
    if (from < s.common) {
        bool found = false;
        forEachPair(s.a, s.b, from, s.common, [&](const uint8_t* pa, const uint8_t* pb, size_t n, uint64_t pos) {
            while (n > 0) {
                size_t k = n < kProgressStep ? n : size_t(kProgressStep);
                size_t i = scan::first(pa, pb, k, different);
                if (i < k) {
                    *at = pos + i;
                    found = true;
                    return false;
                }
                if (!s.advance(k)) return false;
                pa += k, pb += k, pos += k, n -= k;
            }
            return true;
        });
        if (found) return true;
        if (s.cancelled) return false;
        from = s.common;
    }
    // From the end of the shorter one on every position differs.
    *at = different && from < s.longer ? from : s.longer;
    return true;
}

// The last position before `before` whose difference is `different`;
// *found false when there is none. false when cancelled. The readers only
// walk forward, so blocks are copied and looked through from their end.
bool findLast(Pass& s, uint64_t before, bool different, uint64_t* at, bool* found) {
    *found = false;
    if (before > s.longer) before = s.longer;
    if (before > s.common) {
        if (different) {
            *at = before - 1;
            *found = true;
            return true;
        }
        before = s.common;
    }
    constexpr size_t kBlock = 64 * 1024;
    std::vector<uint8_t> x(kBlock), y(kBlock);
    for (uint64_t end = before; end > 0;) {
        uint64_t start = end > kBlock ? end - kBlock : 0;
        size_t n = size_t(end - start);
        s.a.read(start, n, x.data());
        s.b.read(start, n, y.data());
        size_t i = scan::last(x.data(), y.data(), n, different);
        if (i < n) {
            *at = start + i;
            *found = true;
            return true;
        }
        if (!s.advance(n)) return false;
        end = start;
    }
    return true;
}

}  // namespace

Result nextRun(const CSpanReader& a, const CSpanReader& b, uint64_t from, Run* run, const Progress& progress) {
    Pass s(a, b, progress, 0);
    if (from >= s.longer) return Result::None;
    s.total = s.longer - from;
    uint64_t start = from;
    // Pass over the rest of a run that began before from.
    if (from > 0 && s.differsAt(from - 1) && !findFirst(s, from, false, &start)) return Result::Cancelled;
    if (!findFirst(s, start, true, &start)) return Result::Cancelled;
    if (start >= s.longer) return Result::None;
    uint64_t end;
    if (!findFirst(s, start, false, &end)) return Result::Cancelled;
    run->start = start;
    run->length = end - start;
    return Result::Found;
}

Result previousRun(const CSpanReader& a, const CSpanReader& b, uint64_t before, Run* run, const Progress& progress) {
    Pass s(a, b, progress, 0);
    s.total = s.longer;
    uint64_t inside, equal, end;
    bool found;
    if (!findLast(s, before, true, &inside, &found)) return Result::Cancelled;
    if (!found) return Result::None;
    if (!findLast(s, inside, false, &equal, &found)) return Result::Cancelled;
    uint64_t start = found ? equal + 1 : 0;
    if (!findFirst(s, inside, false, &end)) return Result::Cancelled;
    run->start = start;
    run->length = end - start;
    return Result::Found;
}

bool countDifferences(const CSpanReader& a, const CSpanReader& b, Counts* counts, const Progress& progress) {
    Pass s(a, b, progress, 0);
    s.total = s.longer;
    *counts = Counts();
    bool previous = false;
    forEachPair(a, b, 0, s.common, [&](const uint8_t* pa, const uint8_t* pb, size_t n, uint64_t) {
        while (n > 0) {
            size_t k = n < kProgressStep ? n : size_t(kProgressStep);
            scan::tally(pa, pb, k, &previous, &counts->bytes, &counts->runs);
            if (!s.advance(k)) return false;
            pa += k, pb += k, n -= k;
        }
        return true;
    });
    if (s.cancelled) return false;
    if (s.longer > s.common) {
        counts->bytes += s.longer - s.common;
        counts->runs += previous ? 0 : 1;
    }
    return true;
}

}  // namespace compare
