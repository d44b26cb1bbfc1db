#include "document/ByteStore.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "document/EditRecords.h"
#include "document/RangesPass.h"
#include "document/RangesRecord.h"

namespace {
CByteStore::AllocGate allocGate = nullptr;

bool allowed(uint32_t n) { return !allocGate || allocGate(n); }

// n + extra without passing the largest store; false when n itself is too big.
bool sizeFits(uint32_t n, uint32_t extra, uint32_t* sum) {
    if (n > CByteStore::kMaxStoreSize || extra > CByteStore::kMaxStoreSize - n) return false;
    *sum = n + extra;
    return true;
}
}  // namespace

void CByteStore::setAllocGate(AllocGate gate) { allocGate = gate; }

CByteStore::~CByteStore() { release(); }

int CByteStore::create(uint32_t n) {
    release();
    history_.clear();
    kind = 0;
    bufferSize = n;
    if (n > kMaxStoreSize || !allowed(n)) return 0;
    // calloc of 0 bytes may give null; keep a real block so the store has a buffer.
    buffer = static_cast<uint8_t*>(std::calloc(n ? n : 1, 1));
    capacity = buffer ? n : 0;
    return buffer ? 1 : 0;
}

void CByteStore::release() {
    history_.clear();
    std::free(buffer);
    buffer = nullptr;
    capacity = 0;
}

uint32_t CByteStore::getSize() const { return buffer ? bufferSize : 0xFFFFFFFFu; }

int CByteStore::reserve(uint32_t n) {
    if (n > kMaxStoreSize || !allowed(n)) return 0;
    if (buffer && n <= capacity) return 1;
    if (!buffer) {
        uint8_t* fresh = static_cast<uint8_t*>(std::calloc(n ? n : 1, 1));
        if (!fresh) return 0;
        buffer = fresh;
        bufferSize = 0;
        capacity = n;
        kind = 0;
        return 1;
    }
    // Grow with some room, so that repeated small inserts (typing, pasting
    // the same text again) do not reallocate each time; fall back to the
    // exact size when the address space is tight.
    uint32_t room = std::min<uint32_t>(n / 8, 64u << 20);
    uint32_t roomy = n;
    if (!sizeFits(n, room, &roomy)) roomy = n;
    uint8_t* moved = static_cast<uint8_t*>(std::realloc(buffer, roomy ? roomy : 1));
    if (!moved && roomy != n) {
        roomy = n;
        moved = static_cast<uint8_t*>(std::realloc(buffer, n ? n : 1));
    }
    if (!moved) return 0;
    buffer = moved;
    capacity = roomy;
    return 1;
}

int CByteStore::resize(uint32_t n) {
    if (!buffer) {
        // A store without buffer has nothing to go back to.
        if (!reserve(n)) return 0;
        history_.clear();
        std::memset(buffer, 0, n);
        bufferSize = n;
        return 1;
    }
    uint32_t old = bufferSize;
    Recorder rec(*this);
    // Growing appends n - old zero bytes; shrinking cuts the bytes from n on.
    if (n != old) recordSplice(rec, std::min(old, n), n < old ? old - n : 0, n > old ? n - old : 0);
    if (!reserve(n)) return 0;
    if (n > old) std::memset(buffer + old, 0, n - old);
    bufferSize = n;
    rec.keep();
    return 1;
}

int CByteStore::growBy(uint32_t delta) {
    // A store without buffer counts as size 0xFFFFFFFF: growing it by delta
    // gives delta - 1 bytes, as the size arithmetic always has.
    if (!buffer) return resize(delta - 1);
    uint32_t n;
    if (!sizeFits(bufferSize, delta, &n)) return 0;
    return resize(n);
}

void CByteStore::read(uint32_t pos, uint32_t len, void* destination) const {
    if (!buffer || !destination || !rangeInside(pos, len)) return;
    std::memcpy(destination, buffer + pos, len);
}

int CByteStore::writeByte(uint32_t pos, uint8_t value) {
    if (!buffer || pos >= bufferSize) return 0;
    Recorder rec(*this);
    recordOverwrite(rec, pos, 1);
    buffer[pos] = value;
    rec.keep();
    return 1;
}

int CByteStore::write(uint32_t pos, uint32_t len, const void* source) {
    if (!buffer || !source || !rangeInside(pos, len)) return 0;
    Recorder rec(*this);
    recordOverwrite(rec, pos, len);
    std::memmove(buffer + pos, source, len);
    rec.keep();
    return 1;
}

int CByteStore::remove(uint32_t pos, uint32_t count) {
    if (!buffer) return 1;
    // Only document bytes can go; the end slot stays.
    if (count >= bufferSize || pos > bufferSize - 1 - count) return 0;
    uint32_t newSize = bufferSize - count;
    // Decide before anything moves, so that a refused removal leaves the
    // document as it was.
    if (!allowed(newSize)) return 0;
    if (count == 0) return 1;
    // Recorded as cutting the count bytes at pos (the end slot moving down
    // with the rest), then the new end slot taking the stale byte it holds.
    Recorder rec(*this);
    if (uint8_t* at = rec.reserve(editrec::spliceSize(count) + editrec::spliceSize(1))) {
        at += editrec::putSplice(at, pos, 0, buffer + pos, count);
        at += editrec::putSplice(at, newSize - 1, 1, buffer + bufferSize - 1, 1);
        rec.end = at;
    }
    // Bytes pos+count .. size-2 move down to pos; the end slot is left alone
    // and the last count bytes are cut.
    if (pos < bufferSize - count - 1)
        std::memmove(buffer + pos, buffer + pos + count, bufferSize - count - 1 - pos);
    bufferSize = newSize;
    rec.keep();
    giveBackRoom();
    return 1;
}

// Gives memory back when most of the block is unused; that may fail, and the
// larger block then simply stays.
void CByteStore::giveBackRoom() {
    if (capacity - bufferSize > (1u << 20) && capacity / 2 > bufferSize) {
        if (uint8_t* smaller = static_cast<uint8_t*>(std::realloc(buffer, bufferSize ? bufferSize : 1))) {
            buffer = smaller;
            capacity = bufferSize;
        }
    }
}

uint8_t* CByteStore::openGap(uint32_t pos, uint32_t count) {
    if (!buffer || pos >= bufferSize) return nullptr;
    uint32_t oldSize = bufferSize;
    uint32_t n;
    if (!sizeFits(oldSize, count, &n) || !reserve(n)) return nullptr;
    std::memmove(buffer + pos + count, buffer + pos, oldSize - pos);
    bufferSize = n;
    return buffer + pos;
}

void CByteStore::closeGap(uint32_t pos, uint32_t count) {
    std::memmove(buffer + pos, buffer + pos + count, bufferSize - count - pos);
    bufferSize -= count;
}

int CByteStore::insertByte(uint32_t pos, uint8_t value) {
    return insertFilled(pos, 1, [value](uint8_t* gap) {
        *gap = value;
        return true;
    });
}

int CByteStore::insert(uint32_t pos, uint32_t count, const void* source) {
    if (!buffer || !source) return 0;
    if (count == 0) return 1;
    // A source inside our own buffer would move with the realloc and the
    // gap: copy it first.
    const uint8_t* src = static_cast<const uint8_t*>(source);
    uint8_t* own = nullptr;
    if (src >= buffer && src < buffer + capacity) {
        own = static_cast<uint8_t*>(std::malloc(count));
        if (!own) return 0;
        std::memcpy(own, src, count);
        src = own;
    }
    int done = insertFilled(pos, count, [src, count](uint8_t* gap) {
        std::memcpy(gap, src, count);
        return true;
    });
    std::free(own);
    return done;
}

int CByteStore::replace(uint32_t pos, uint32_t oldCount, const void* source, uint32_t newCount) {
    if (!buffer || (!source && newCount)) return 0;
    if (oldCount >= bufferSize || pos > bufferSize - 1 - oldCount) return 0;
    const uint8_t* src = static_cast<const uint8_t*>(source);
    if (oldCount == 0 && newCount == 0) return 1;
    Recorder rec(*this);
    recordSplice(rec, pos, oldCount, newCount);
    if (newCount <= oldCount) {
        if (newCount) std::memmove(buffer + pos, src, newCount);
        if (newCount < oldCount) {
            uint32_t gone = oldCount - newCount;
            std::memmove(buffer + pos + newCount, buffer + pos + oldCount, bufferSize - pos - oldCount);
            bufferSize -= gone;
        }
        rec.keep();
        return 1;
    }
    uint32_t extra = newCount - oldCount;
    uint32_t n;
    if (!sizeFits(bufferSize, extra, &n)) return 0;
    uint8_t* own = nullptr;
    if (src >= buffer && src < buffer + capacity) {
        own = static_cast<uint8_t*>(std::malloc(newCount));
        if (!own) return 0;
        std::memcpy(own, src, newCount);
        src = own;
    }
    if (!reserve(n)) {
        std::free(own);
        return 0;
    }
    std::memmove(buffer + pos + newCount, buffer + pos + oldCount, bufferSize - pos - oldCount);
    std::memcpy(buffer + pos, src, newCount);
    bufferSize = n;
    std::free(own);
    rec.keep();
    return 1;
}

int CByteStore::replaceRanges(const uint32_t* positions, uint32_t count, uint32_t oldLength, const void* source,
                              uint32_t newLength) {
    if (!buffer || (count && !positions) || (!source && newLength)) return 0;
    if (count == 0) return 1;
    // Every range inside the document, ascending and apart; the record's
    // gaps are sized on the way.
    uint64_t documentEnd = bufferSize - 1;
    uint64_t previousEnd = uint64_t(positions[0]) + oldLength;
    if (previousEnd > documentEnd) return 0;
    uint64_t gapBytes = 0;
    for (uint32_t i = 1; i < count; ++i) {
        if (positions[i] < previousEnd || uint64_t(positions[i]) + oldLength > documentEnd) return 0;
        gapBytes += editrec::varintSize(uint32_t(positions[i] - previousEnd));
        previousEnd = uint64_t(positions[i]) + oldLength;
    }
    int64_t delta = (int64_t(newLength) - int64_t(oldLength)) * int64_t(count);
    int64_t newSize64 = int64_t(bufferSize) + delta;
    if (newSize64 < 1 || newSize64 > int64_t(kMaxStoreSize)) return 0;
    uint32_t newSize = uint32_t(newSize64);
    const uint8_t* src = static_cast<const uint8_t*>(source);
    uint8_t* own = nullptr;
    if (newLength && src >= buffer && src < buffer + capacity) {
        own = static_cast<uint8_t*>(std::malloc(newLength));
        if (!own) return 0;
        std::memcpy(own, src, newLength);
        src = own;
    }
    Recorder rec(*this);
    // Growing: make room once (before anything is recorded), then one pass
    // from the back. Shrinking or equal: one pass from the front, in place.
    if (newLength > oldLength && !reserve(newSize)) {
        std::free(own);
        return 0;
    }
    RangesRecord record = recordRanges(rec, positions, count, oldLength, gapBytes, src, newLength);
    rangespass::ArrayGaps gaps(positions, count, oldLength);
    auto same = [src](uint32_t) { return src; };
    if (newLength <= oldLength)
        rangespass::shrinking(buffer, bufferSize, positions[0], count, oldLength, newLength, gaps, same, record);
    else
        rangespass::growing(buffer, bufferSize, newSize, positions[count - 1], count, oldLength, newLength, gaps,
                            same, record);
    bufferSize = newSize;
    std::free(own);
    rec.keep();
    return 1;
}

namespace {

// Exchanges the n bytes at x and y (apart) through a small buffer that stays
// in the cache.
void swapBlocks(uint8_t* x, uint8_t* y, size_t n) {
    uint8_t tmp[4096];
    while (n) {
        size_t c = n < sizeof(tmp) ? n : sizeof(tmp);
        std::memcpy(tmp, x, c);
        std::memcpy(x, y, c);
        std::memcpy(y, tmp, c);
        x += c;
        y += c;
        n -= c;
    }
}

// The smaller side [p, p + k) or [p + k, p + n) through tmp while the
// larger one moves once.
void rotateThrough(uint8_t* p, size_t k, size_t n, uint8_t* tmp) {
    if (k <= n - k) {
        std::memcpy(tmp, p, k);
        std::memmove(p, p + k, n - k);
        std::memcpy(p + n - k, tmp, k);
    } else {
        std::memcpy(tmp, p + k, n - k);
        std::memmove(p + n - k, p, k);
        std::memcpy(p, tmp, n - k);
    }
}

// The scratch buffer of rotations whose short side fits (its pages stay
// mapped once touched). Only the one thread that owns the document rotates
// it, and nothing rotates while a rotation reports its progress.
uint8_t scratch[1u << 20];

// Where the short side of a rotation of span bytes goes: the scratch buffer,
// or a heap block when that is small against the span (fresh pages cost
// about ten times a move of their size); null when neither, and the sides
// are then swapped instead.
uint8_t* scratchFor(size_t small, size_t span) {
    if (small <= sizeof(scratch)) return scratch;
    if (small * 16 <= span && allowed(uint32_t(small))) return static_cast<uint8_t*>(std::malloc(small));
    return nullptr;
}

void releaseScratch(uint8_t* tmp) {
    if (tmp != scratch) std::free(tmp);
}

// One step of the block swaps of a rotation of [first, last) at middle: the
// shorter side swaps with its far end of the longer one (and is then in
// place), which leaves a smaller rotation.
struct SwapStep {
    size_t x, y, length;
};
SwapStep swapStep(size_t& first, size_t middle, size_t& last) {
    const size_t a = middle - first, b = last - middle;
    if (a <= b) {
        last -= a;
        return {first, last, a};
    }
    first += b;
    return {first - b, middle, b};
}

// [p, p + k) and [p + k, p + n) change places, in about the time of one
// memmove of the span. A short side goes through a scratch buffer while the
// longer one moves once; otherwise block swaps make the rotation smaller
// until its short side is short enough. Needs no memory to succeed.
void rotateBytes(uint8_t* p, size_t k, size_t n) {
    size_t first = 0, last = n;
    const size_t middle = k;
    while (first < middle && middle < last) {
        const size_t a = middle - first, b = last - middle, small = a < b ? a : b;
        if (uint8_t* tmp = scratchFor(small, a + b)) {
            rotateThrough(p + first, a, a + b, tmp);
            releaseScratch(tmp);
            return;
        }
        const SwapStep s = swapStep(first, middle, last);
        swapBlocks(p + s.x, p + s.y, s.length);
    }
}

constexpr size_t kChunk = CByteStore::kRotateChunk;

// rotateThrough in chunks of the long side's move. After each one,
// report(moved, longSide) is asked whether to go on (the short side is put
// in place before the last call); when it says no, everything done here is
// taken back while tmp still holds the short side, and false is returned.
template <class Report>
bool rotateThroughChunked(uint8_t* p, size_t k, size_t n, uint8_t* tmp, Report&& report) {
    const size_t s = n - k;
    if (k <= s) {
        // The short side [0, k) waits in tmp; the long one moves down by k,
        // front to back: [0, moved) holds the old [k, k + moved).
        std::memcpy(tmp, p, k);
        for (size_t moved = 0; moved < s;) {
            const size_t c = s - moved < kChunk ? s - moved : kChunk;
            std::memmove(p + moved, p + k + moved, c);
            moved += c;
            if (moved == s) std::memcpy(p + s, tmp, k);
            if (report(moved, s)) continue;
            if (moved == s) std::memcpy(p + s, p + s - k, k);  // the old tail [s, n) is at [s - k, s)
            // The old [k, moved) is at [0, moved - k); [0, k) comes from tmp.
            if (moved > k) std::memmove(p + k, p, moved - k);
            std::memcpy(p, tmp, k);
            return false;
        }
    } else {
        // The short side [k, n) waits in tmp; the long one moves up by s,
        // back to front: [n - moved, n) holds the old [n - moved - s, n - s).
        std::memcpy(tmp, p + k, s);
        for (size_t moved = 0; moved < k;) {
            const size_t c = k - moved < kChunk ? k - moved : kChunk;
            std::memmove(p + n - moved - c, p + k - moved - c, c);
            moved += c;
            if (moved == k) std::memcpy(p, tmp, s);
            if (report(moved, k)) continue;
            if (moved == k) std::memcpy(p, p + s, s);  // the old head [0, s) is at [s, 2s)
            // The old [n - moved, k) is at [n - moved + s, n); [k, n) comes from tmp.
            if (moved > s) std::memmove(p + n - moved, p + n - moved + s, moved - s);
            std::memcpy(p + k, tmp, s);
            return false;
        }
    }
    return true;
}

// Takes back the first count block swaps of the rotation of [0, n) at k, the
// last one first. Each swap is its own inverse; where each one was is
// worked out again from the start (a few thousand swaps at most).
void undoSwaps(uint8_t* p, size_t k, size_t n, size_t count) {
    while (count-- > 0) {
        size_t first = 0, last = n;
        SwapStep s = swapStep(first, k, last);
        for (size_t i = 0; i < count; ++i) s = swapStep(first, k, last);
        swapBlocks(p + s.x, p + s.y, s.length);
    }
}

// rotateBytes in chunks, with the same choice of ways, reporting after each
// chunk how many of the n bytes are in place; a refusal takes every chunk
// back in reverse order.
bool rotateBytesChunked(uint8_t* p, size_t k, size_t n, const CByteStore::KeepGoing& keepGoing) {
    size_t first = 0, last = n, placed = 0, swaps = 0;
    while (first < k && k < last) {
        const size_t a = k - first, b = last - k, small = a < b ? a : b;
        if (uint8_t* tmp = scratchFor(small, a + b)) {
            // What is left of the span is in place when the long side has moved.
            const bool done = rotateThroughChunked(p + first, a, a + b, tmp, [&](size_t moved, size_t longSide) {
                return keepGoing(uint32_t(placed + uint64_t(moved) * (a + b) / longSide), uint32_t(n));
            });
            releaseScratch(tmp);
            if (done) return true;
            undoSwaps(p, k, n, swaps);
            return false;
        }
        const SwapStep s = swapStep(first, k, last);
        // The swapped block is in place; when the sides were equal, so is the other.
        const size_t gain = first < k && k < last ? s.length : a + b;
        for (size_t moved = 0; moved < s.length;) {
            const size_t c = s.length - moved < kChunk ? s.length - moved : kChunk;
            swapBlocks(p + s.x + moved, p + s.y + moved, c);
            moved += c;
            if (keepGoing(uint32_t(placed + uint64_t(moved) * gain / s.length), uint32_t(n))) continue;
            swapBlocks(p + s.x, p + s.y, moved);
            undoSwaps(p, k, n, swaps);
            return false;
        }
        placed += gain;
        ++swaps;
    }
    return true;
}

}  // namespace

void CByteStore::rotateInPlace(uint8_t* p, size_t k, size_t n) { rotateBytes(p, k, n); }

int CByteStore::rotate(uint32_t first, uint32_t middle, uint32_t last) { return rotate(first, middle, last, {}); }

int CByteStore::rotate(uint32_t first, uint32_t middle, uint32_t last, const KeepGoing& keepGoing) {
    if (!buffer || first > middle || middle > last || last > bufferSize - 1) return 0;
    if (first == middle || middle == last) return 1;
    // Undone by the rotation that brings the old middle back.
    Recorder rec(*this);
    if (uint8_t* at = rec.reserve(editrec::kRotateSize))
        rec.end = at + editrec::putRotate(at, first, first + (last - middle), last);
    if (!keepGoing) rotateBytes(buffer + first, middle - first, last - first);
    else if (!rotateBytesChunked(buffer + first, middle - first, last - first, keepGoing)) return 0;
    rec.keep();
    return 1;
}
