#include "document/ByteStore.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "document/EditRecords.h"
#include "document/RangesPass.h"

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
    // Every range inside the document, ascending and apart.
    uint64_t documentEnd = bufferSize - 1;
    uint64_t previousEnd = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (positions[i] < previousEnd || uint64_t(positions[i]) + oldLength > documentEnd) return 0;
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
    recordRanges(rec, positions, count, oldLength, src, newLength);
    rangespass::ArrayGaps gaps(positions, count, oldLength);
    auto same = [src](uint32_t) { return src; };
    if (newLength <= oldLength) {
        // Shrinking or equal: one pass from the front, in place.
        rangespass::shrinking(buffer, bufferSize, positions[0], count, oldLength, newLength, gaps, same);
    } else {
        // Growing: make room once, then one pass from the back.
        if (!reserve(newSize)) {
            std::free(own);
            return 0;
        }
        rangespass::growing(buffer, bufferSize, newSize, positions[count - 1], count, oldLength, newLength, gaps,
                            same);
    }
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

// [p, p + k) and [p + k, p + n) change places, in about the time of one
// memmove of the span. A short side goes through a scratch buffer kept for
// the purpose (its pages stay mapped once touched), or through a heap block
// when that is small against the span (fresh pages cost about ten times a
// move of their size). Otherwise the shorter side swaps
// with its far end of the longer one: that part is then in place, and a
// smaller rotation is left. Needs no memory to succeed.
void rotateBytes(uint8_t* p, size_t k, size_t n) {
    // Only the one thread that owns the document rotates it.
    static uint8_t local[1u << 20];
    size_t first = 0, middle = k, last = n;
    while (first < middle && middle < last) {
        const size_t a = middle - first, b = last - middle, small = a < b ? a : b;
        uint8_t* tmp = nullptr;
        if (small <= sizeof(local)) tmp = local;
        else if (small * 16 <= a + b && allowed(uint32_t(small))) tmp = static_cast<uint8_t*>(std::malloc(small));
        if (tmp) {
            rotateThrough(p + first, a, a + b, tmp);
            if (tmp != local) std::free(tmp);
            return;
        }
        if (a <= b) {
            swapBlocks(p + first, p + last - a, a);
            last -= a;
        } else {
            swapBlocks(p + first, p + middle, b);
            first += b;
        }
    }
}

}  // namespace

void CByteStore::rotateInPlace(uint8_t* p, size_t k, size_t n) { rotateBytes(p, k, n); }

int CByteStore::rotate(uint32_t first, uint32_t middle, uint32_t last) {
    if (!buffer || first > middle || middle > last || last > bufferSize - 1) return 0;
    if (first == middle || middle == last) return 1;
    // Undone by the rotation that brings the old middle back.
    Recorder rec(*this);
    if (uint8_t* at = rec.reserve(editrec::kRotateSize))
        rec.end = at + editrec::putRotate(at, first, first + (last - middle), last);
    rotateBytes(buffer + first, middle - first, last - first);
    rec.keep();
    return 1;
}
