// Recording the store's changes and undoing and redoing them.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "document/ByteStore.h"
#include "document/EditRecords.h"
#include "document/RangesPass.h"
#include "document/RangesRecord.h"

using namespace editrec;

CByteStore::Recorder::Recorder(CByteStore& s) : store(s), active(s.unrecorded == 0) {
    if (active && !store.history_.isOpen()) {
        store.history_.open(false);
        ownStep = true;
    }
}

CByteStore::Recorder::~Recorder() {
    if (ownStep) store.history_.close();
}

uint8_t* CByteStore::Recorder::reserve(uint64_t size) {
    if (!active) return nullptr;
    wanted = true;
    room = end = store.history_.reserve(size);
    return room;
}

void CByteStore::Recorder::keep() {
    if (!active || !wanted) return;  // cleared when the unrecorded stretch ends
    if (room && end > room) store.history_.commit(uint32_t(end - room));
    else store.history_.lose();
}

void CByteStore::recordInsert(uint32_t pos, uint32_t count) {
    Recorder rec(*this);
    if (uint8_t* at = rec.reserve(spliceSize(0))) rec.end = at + putSplice(at, pos, count, nullptr, 0);
    rec.keep();
}

void CByteStore::recordOverwrite(Recorder& rec, uint32_t pos, uint32_t len) { recordSplice(rec, pos, len, len); }

// The oldLen bytes at pos are about to become newLen other bytes.
void CByteStore::recordSplice(Recorder& rec, uint32_t pos, uint32_t oldLen, uint32_t newLen) {
    if (uint8_t* at = rec.reserve(spliceSize(oldLen))) rec.end = at + putSplice(at, pos, newLen, buffer + pos, oldLen);
}

CByteStore::RangesRecord CByteStore::recordRanges(Recorder& rec, const uint32_t* positions, uint32_t count,
                                                  uint32_t oldLength, uint64_t gapBytes, const uint8_t* source,
                                                  uint32_t newLength) {
    RangesRecord record;
    if (!rec.active) return record;
    Ranges& r = record.head;
    r.count = count;
    r.first = positions[0];
    r.curLen = newLength;
    r.otherLen = oldLength;
    r.flags = kCurShared | kOtherShared;
    r.gapSum = uint32_t(positions[count - 1] - positions[0] - uint64_t(count - 1) * oldLength);
    r.gapBytes = uint32_t(gapBytes);
    // A record too large is refused by the history, which is then cleared.
    uint64_t size = rangesSize(0, r.curBytes(), r.otherBytes()) + gapBytes;
    uint8_t* at = rec.reserve(size);
    if (!at) return record;
    uint8_t* out = putRangesHead(at, uint32_t(size), r);
    for (uint32_t i = 1; i < count; ++i) out = putVarint(out, positions[i] - positions[i - 1] - oldLength);
    if (newLength) std::memcpy(out, source, newLength);
    out += newLength;
    // The first range's bytes, against which the pass checks the others.
    if (oldLength) std::memcpy(out, buffer + positions[0], oldLength);
    rec.end = at + size;
    record.rec = &rec;
    record.otherAt = uint32_t(out - at);
    record.other = out;
    record.len = oldLength;
    if (count > 1 && oldLength) record.state = RangesRecord::kChecking;
    return record;
}

void CByteStore::RangesRecord::copy(uint32_t i, const uint8_t* bytes) {
    rangespass::move(other + size_t(i) * len, bytes, len);
}

// Range i differs from the first: one copy per range from now on. Those the
// pass has already shown held the first one's bytes, the others are shown
// again later.
void CByteStore::RangesRecord::differs(uint32_t i, const uint8_t* bytes) {
    state = kIdle;
    head.flags &= uint8_t(~kOtherShared);
    uint64_t size = rangesSize(head.gapBytes, head.curBytes(), head.otherBytes());
    // The record written so far stays at the front of the larger room. When
    // there is none, the recorder holds no record and keep() clears the
    // history.
    uint8_t* at = rec->reserve(size);
    if (!at) return;
    putRangesHead(at, uint32_t(size), head);
    rec->end = at + size;
    other = at + otherAt;
    // The first copy doubled until all slots hold it.
    const size_t all = size_t(head.count) * len;
    for (size_t done = len; done < all; done *= 2) std::memcpy(other + done, other, std::min(done, all - done));
    std::memcpy(other + size_t(i) * len, bytes, len);
    state = kCopying;
}

namespace {

// Gaps read from a record, either way.
struct RecordGaps {
    const uint8_t* begin;
    const uint8_t* front;
    const uint8_t* back;
    uint32_t next() { return getVarint(front); }
    uint32_t prev() { return getVarintBack(back, begin); }
};

// The records of a step one by one, front to back or back to front (the
// size stands at both ends of a record).
struct RecordWalk {
    uint8_t* data;
    uint32_t off;
    bool forward;
    uint8_t* next() {
        if (forward) {
            uint8_t* at = data + off;
            off += get32(at);
            return at;
        }
        off -= get32(data + off - 4);
        return data + off;
    }
};

// The size of a record after it is applied.
uint32_t swappedSize(const uint8_t* at) {
    if (at[4] == kSplice) return uint32_t(spliceSize(get32(at + 9)));
    return get32(at);
}

// Checks one record against the store size and gives the size after it;
// false when it does not fit (a history that no longer matches).
bool simulate(const uint8_t* at, uint64_t* storeSize) {
    uint64_t s = *storeSize;
    switch (at[4]) {
    case kSplice: {
        uint64_t pos = get32(at + 5), cur = get32(at + 9);
        if (pos + cur > s) return false;
        *storeSize = s - cur + get32(at + 13);
        return true;
    }
    case kRotate: {
        uint32_t first = get32(at + 5), middle = get32(at + 9), last = get32(at + 13);
        return first <= middle && middle <= last && last < s;
    }
    case kRanges: {
        Ranges r = readRanges(at);
        if (r.count == 0 || r.curEnd() >= s) return false;
        *storeSize = s - uint64_t(r.count) * r.curLen + uint64_t(r.count) * r.otherLen;
        return true;
    }
    }
    return false;
}

// The bytes a step changed, in the coordinates of the store as it stands
// after each record: earlier spans move with the later splices.
struct ChangedSpan {
    bool any = false;
    uint32_t lo = 0, hi = 0;
    // A record put len bytes at pos where cut bytes were (rotations and
    // ranges: cut = len); size is the store size after it.
    void add(uint32_t pos, uint32_t cut, uint32_t len, uint32_t size) {
        auto move = [&](uint32_t x) {
            if (x <= pos) return x;
            if (x >= pos + cut) return x - cut + len;
            return std::min(x, pos + len);
        };
        const uint32_t end = size - 1;  // the end slot
        if (pos >= end) {
            // Past the document (the end slot's byte): only the end to show.
            if (!any) lo = hi = end;
            else lo = std::min(move(lo), end), hi = std::min(move(hi), end);
            return;
        }
        const uint32_t to = std::min(pos + len, end);
        if (!any) {
            lo = pos;
            hi = to;
            any = true;
            return;
        }
        lo = std::min(move(lo), pos);
        hi = std::max(move(hi), to);
    }
};

}  // namespace

int CByteStore::undo(Change* change) {
    CEditHistory::Step* step = history_.undoStep();
    return step ? applyStep(*step, false, change) : 0;
}

int CByteStore::redo(Change* change) {
    CEditHistory::Step* step = history_.redoStep();
    return step ? applyStep(*step, true, change) : 0;
}

// Applies a step's records (front to back for a redo, back to front for an
// undo) and keeps the swapped records at the same places of a new blob.
int CByteStore::applyStep(CEditHistory::Step& step, bool forward, Change* change) {
    if (!buffer) return 0;
    // First the sizes: the largest the store gets and the new blob's size.
    uint64_t size = bufferSize, peak = bufferSize, swapped = 0;
    uint32_t records = 0;
    for (uint32_t off = 0; off < step.size; ++records) {
        uint32_t n = get32(step.data + off);
        if (n < kFrame || n > step.size - off) return 0;
        swapped += swappedSize(step.data + off);
        off += n;
    }
    RecordWalk check{step.data, forward ? 0 : step.size, forward};
    for (uint32_t i = 0; i < records; ++i) {
        uint8_t* at = check.next();
        if (!simulate(at, &size) || size > kMaxStoreSize || size == 0) {
            history_.clear();  // does not match the document: nothing to trust
            return 0;
        }
        peak = std::max(peak, size);
    }
    if (!reserve(uint32_t(peak))) return 0;
    CEditHistory::Step out;
    if (swapped + CEditHistory::kStepOverhead <= history_.limit() && swapped > 0) {
        out.data = static_cast<uint8_t*>(std::malloc(size_t(swapped)));
        if (out.data) out.size = out.capacity = uint32_t(swapped);
    }

    ChangedSpan span;
    RecordWalk walk{step.data, forward ? 0 : step.size, forward};
    uint32_t put = forward ? 0 : uint32_t(swapped);
    for (uint32_t i = 0; i < records; ++i) {
        uint8_t* at = walk.next();
        uint32_t newSize = swappedSize(at);
        uint8_t* dst = nullptr;
        if (out.data) {
            if (!forward) put -= newSize;
            dst = out.data + put;
            if (forward) put += newSize;
        }
        uint32_t spanPos = 0, spanLen = 0, spanCut = 0;
        switch (at[4]) {
        case kSplice: {
            uint32_t pos = get32(at + 5), cur = get32(at + 9), len = get32(at + 13);
            const uint8_t* data = at + kSpliceHead;
            if (dst) putSplice(dst, pos, len, buffer + pos, cur);
            std::memmove(buffer + pos + len, buffer + pos + cur, bufferSize - pos - cur);
            if (len) std::memcpy(buffer + pos, data, len);
            bufferSize = bufferSize - cur + len;
            spanPos = pos;
            spanCut = cur;
            spanLen = len;
            break;
        }
        case kRotate: {
            uint32_t first = get32(at + 5), middle = get32(at + 9), last = get32(at + 13);
            rotateInPlace(buffer + first, middle - first, last - first);
            if (dst) putRotate(dst, first, first + (last - middle), last);
            spanPos = first;
            spanCut = spanLen = last - first;
            break;
        }
        case kRanges: {
            Ranges r = readRanges(at);
            RecordGaps gaps{r.gaps, r.gaps, r.gaps + r.gapBytes};
            uint32_t step1 = (r.flags & kOtherShared) ? 0 : r.otherLen;
            const uint8_t* other = r.other;
            auto src = [other, step1](uint32_t k) { return other + size_t(k) * step1; };
            uint32_t newStore = uint32_t(bufferSize - uint64_t(r.count) * r.curLen + uint64_t(r.count) * r.otherLen);
            if (dst) {
                // The same record with both sides exchanged.
                Ranges w = r;
                std::swap(w.curLen, w.otherLen);
                w.flags = uint8_t(((r.flags & kCurShared) ? kOtherShared : 0) | ((r.flags & kOtherShared) ? kCurShared : 0));
                uint8_t* o = putRangesHead(dst, newSize, w);
                std::memcpy(o, r.gaps, r.gapBytes);
                o += r.gapBytes;
                std::memcpy(o, r.other, size_t(r.otherBytes()));
                std::memcpy(o + r.otherBytes(), r.cur, size_t(r.curBytes()));
            }
            if (r.otherLen <= r.curLen)
                rangespass::shrinking(buffer, bufferSize, r.first, r.count, r.curLen, r.otherLen, gaps, src);
            else
                rangespass::growing(buffer, bufferSize, newStore, uint32_t(r.curEnd() - r.curLen), r.count, r.curLen,
                                    r.otherLen, gaps, src);
            bufferSize = newStore;
            spanPos = r.first;
            spanCut = uint32_t(r.curEnd() - r.first);
            spanLen = uint32_t(r.curEnd() - r.first) - r.count * r.curLen + r.count * r.otherLen;
            break;
        }
        }
        span.add(spanPos, spanCut, spanLen, bufferSize);
    }
    uint32_t lo = std::min(span.lo, bufferSize - 1);
    uint32_t hi = std::min(std::max(span.hi, lo), bufferSize - 1);
    giveBackRoom();
    if (forward) history_.redone(out);
    else history_.undone(out);
    if (change) {
        change->pos = lo;
        change->len = hi > lo ? hi - lo : 0;
    }
    return 1;
}
