/*
 * Keeps a sorted list of hit offsets up to a limit, with a total that goes on counting beyond it.
 * The gap between total and hits.size() is the sole record that some hits were not kept; add,
 * apply and complete() all depend on it. reset must come before a new search, because add ignores
 * offsets not above the last one.
 */
#include "tools/HitList.h"

#include <algorithm>
#include <cstdio>

#include "base/Grouped.h"

namespace {

unsigned hexDigits(uint64_t v) {
    unsigned n = 1;
    while (v >>= 4) ++n;
    return n < 8 ? 8 : n;
}

std::string hexOffset(uint64_t v) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%0*llX", int(hexDigits(v)), (unsigned long long)v);
    return buffer;
}

}  // namespace

CHitList::CHitList(uint64_t patternLength, size_t storedLimit) : limit(storedLimit) { reset(patternLength); }

void CHitList::reset(uint64_t patternLength) {
    hits.clear();
    total = 0;
    lastAdded = 0;
    // An empty pattern counts as one byte long, so a hit always covers something in apply and row.
    length = patternLength ? patternLength : 1;
    countExact = true;
    firstUnkept = 0;
}

void CHitList::add(uint64_t offset) {
    // The test on total lets a first hit at offset 0 through, although lastAdded is 0 too.
    if (total > 0 && offset <= lastAdded) return;
    lastAdded = offset;
    // Once one hit is left out, complete() stays false and no later hit is kept, even if edits
    // make room; hits thus remains an unbroken front part of the whole list. total grows last, so
    // both tests see the state before this hit.
    if (complete() && hits.size() < limit) {
        hits.push_back(offset);
    } else if (complete()) {
        firstUnkept = offset;
    }
    ++total;
}

void CHitList::add(uint64_t base, const uint32_t* offsets, size_t n) {
    for (size_t i = 0; i < n; ++i) add(base + offsets[i]);
}

size_t CHitList::next(uint64_t offset) const {
    auto it = std::upper_bound(hits.begin(), hits.end(), offset);
    return it == hits.end() ? kNone : size_t(it - hits.begin());
}

size_t CHitList::previous(uint64_t offset) const {
    auto it = std::lower_bound(hits.begin(), hits.end(), offset);
    return it == hits.begin() ? kNone : size_t(it - hits.begin()) - 1;
}

// With length 3, pos 10 and removed 2, hits at 8 to 11 are dropped and one at 12 moves. With
// removed 0, hits at 8 and 9 are split and dropped, while one at 10 moves.
void CHitList::apply(uint64_t pos, uint64_t removed, uint64_t inserted) {
    // A hit [h, h + length) is touched when h < pos + removed and
    // pos < h + length: the hits from the first with h > pos - length up to
    // the first with h >= pos + removed.
    const uint64_t end = pos + removed;
    auto low = std::upper_bound(hits.begin(), hits.end(), pos >= length ? pos - length : 0);
    // Here even a hit at 0 reaches past pos, but upper_bound with 0 would skip it.
    if (pos < length) low = hits.begin();
    auto high = std::lower_bound(low, hits.end(), end);
    // Subtracting first cannot wrap, as these hits lie at or after pos + removed.
    for (auto it = high; it != hits.end(); ++it) *it = *it - removed + inserted;
    total -= uint64_t(high - low);
    hits.erase(low, high);
    if (lastAdded >= end) lastAdded = lastAdded - removed + inserted;
    if (total > hits.size()) {
        // Hits not kept lie at firstUnkept and after: a change ending before
        // it only moves them; one reaching it may drop some of them.
        if (end <= firstUnkept) firstUnkept = firstUnkept - removed + inserted;
        else countExact = false;
    }
}

CHitList::Row CHitList::row(size_t index, const CSpanReader& document) const {
    const uint64_t h = hits[index];
    Row r;
    r.hex = hexOffset(h);
    r.decimal = std::to_string(h);
    const uint64_t from = h > kContextBefore ? h - kContextBefore : 0;
    const uint64_t shown = length < kContextHit ? length : kContextHit;
    uint8_t bytes[kContextBefore + kContextHit], after[kContextAfter];
    const size_t n = document.read(from, size_t(h - from + shown), bytes);
    // After a long hit: the bytes after its end, not after the part shown.
    const size_t m = h + length < h ? 0 : document.read(h + length, kContextAfter, after);
    char cell[4];
    auto append = [&](uint8_t b) {
        if (!r.context.empty() && r.context.back() != '[') r.context.push_back(' ');
        std::snprintf(cell, sizeof cell, "%02X", b);
        r.context += cell;
    };
    for (size_t i = 0; i < n; ++i) {
        if (from + i == h) r.context += r.context.empty() ? "[" : " [";
        append(bytes[i]);
    }
    // The bracket closes only if a byte of the hit was read. A hit of 12 bytes shows 8, then
    // "...]", then the bytes from h + 12.
    if (n > h - from) r.context += length > shown ? "...]" : "]";
    for (size_t i = 0; i < m; ++i) append(after[i]);
    return r;
}

// Two offsets of eight digits give 10 + 10 - 2 = 18, the last line having no break. Must match
// copyListText.
uint64_t CHitList::copyListSize() const {
    uint64_t size = 0;
    for (uint64_t h : hits) size += hexDigits(h) + 2;
    return size ? size - 2 : 0;
}

std::string CHitList::copyListText() const {
    std::string text;
    text.reserve(size_t(copyListSize()));
    for (uint64_t h : hits) {
        if (!text.empty()) text += "\r\n";
        text += hexOffset(h);
    }
    return text;
}

std::string CHitList::caption() const {
    std::string text = groupedDecimal(total) + (total == 1 ? " hit" : " hits");
    return countExact ? text : "at most " + text;
}
