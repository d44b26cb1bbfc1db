#include "document/Document.h"

#include <algorithm>

int CDocument::create(uint64_t n) {
    const uint64_t old = slots();
    if (n > Store::kMaxStoreSize || !store.create(uint32_t(n))) return 0;
    // Every byte is new.
    notify({0, old, slots()});
    return 1;
}

void CDocument::release() {
    const uint64_t old = slots();
    store.release();
    if (old) notify({0, old, 0});
}

int CDocument::resize(uint64_t n) {
    const uint64_t old = slots();
    if (n > Store::kMaxStoreSize || !store.resize(uint32_t(n))) return 0;
    if (n != old) notifySizeChange(old);
    return 1;
}

int CDocument::growBy(uint64_t delta) {
    const uint64_t old = slots();
    if (delta > Store::kMaxStoreSize || !store.growBy(uint32_t(delta))) return 0;
    if (delta) notifySizeChange(old);
    return 1;
}

void CDocument::notifySizeChange(uint64_t oldSlots) {
    // In store sizes, the end slot counted on both sides: what lies past
    // the shorter one is what changed.
    const uint64_t now = slots();
    const uint64_t kept = std::min(oldSlots, now);
    notify({kept, oldSlots - kept, now - kept});
}

int CDocument::writeByte(uint64_t pos, uint8_t value) {
    if (!fits(pos, 1) || !store.writeByte(uint32_t(pos), value)) return 0;
    notify({pos, 1, 1});
    return 1;
}

int CDocument::write(uint64_t pos, uint64_t len, const void* source) {
    if (!fits(pos, len) || !store.write(uint32_t(pos), uint32_t(len), source)) return 0;
    if (len) notify({pos, len, len});
    return 1;
}

int CDocument::remove(uint64_t pos, uint64_t count) {
    if (!fits(pos, count) || !store.remove(uint32_t(pos), uint32_t(count))) return 0;
    if (count) notify({pos, count, 0});
    return 1;
}

int CDocument::insertByte(uint64_t pos, uint8_t value) {
    if (!fits(pos, 1) || !store.insertByte(uint32_t(pos), value)) return 0;
    notify({pos, 0, 1});
    return 1;
}

int CDocument::insert(uint64_t pos, uint64_t count, const void* source) {
    if (!fits(pos, count) || !store.insert(uint32_t(pos), uint32_t(count), source)) return 0;
    if (count) notify({pos, 0, count});
    return 1;
}

int CDocument::replace(uint64_t pos, uint64_t oldCount, const void* source, uint64_t newCount) {
    if (!fits(pos, oldCount) || newCount > UINT32_MAX ||
        !store.replace(uint32_t(pos), uint32_t(oldCount), source, uint32_t(newCount)))
        return 0;
    if (oldCount || newCount) notify({pos, oldCount, newCount});
    return 1;
}

int CDocument::replaceRanges(const uint64_t* positions, uint64_t count, uint64_t oldLength, const void* source,
                             uint64_t newLength) {
    if (count == 0) return store.replaceRanges(nullptr, 0, uint32_t(oldLength), source, uint32_t(newLength));
    if (count > UINT32_MAX || oldLength > UINT32_MAX || newLength > UINT32_MAX) return 0;
    const uint64_t first = positions[0];
    const uint64_t end = positions[count - 1] + oldLength;
    if (end > UINT32_MAX) return 0;
    // The store takes its own width; every position is below end.
    std::vector<uint32_t> narrow;
    try {
        narrow.resize(size_t(count));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    for (uint64_t i = 0; i < count; ++i) narrow[size_t(i)] = uint32_t(positions[i]);
    if (!store.replaceRanges(narrow.data(), uint32_t(count), uint32_t(oldLength), source, uint32_t(newLength)))
        return 0;
    const uint64_t removed = end - first;
    notify({first, removed, removed - count * oldLength + count * newLength});
    return 1;
}

int CDocument::replaceRanges(const uint32_t* positions, uint32_t count, uint64_t oldLength, const void* source,
                             uint64_t newLength) {
    if (oldLength > UINT32_MAX || newLength > UINT32_MAX ||
        !store.replaceRanges(positions, count, uint32_t(oldLength), source, uint32_t(newLength)))
        return 0;
    if (count == 0) return 1;
    const uint64_t first = positions[0];
    const uint64_t removed = uint64_t(positions[count - 1]) + oldLength - first;
    notify({first, removed, removed - uint64_t(count) * oldLength + uint64_t(count) * newLength});
    return 1;
}

int CDocument::rotate(uint64_t first, uint64_t middle, uint64_t last) {
    if (last > UINT32_MAX || !store.rotate(uint32_t(first), uint32_t(middle), uint32_t(last))) return 0;
    if (first < middle && middle < last) notify({first, last - first, last - first});
    return 1;
}

int CDocument::rotate(uint64_t first, uint64_t middle, uint64_t last, const KeepGoing& keepGoing) {
    if (last > UINT32_MAX || !store.rotate(uint32_t(first), uint32_t(middle), uint32_t(last), keepGoing)) return 0;
    if (first < middle && middle < last) notify({first, last - first, last - first});
    return 1;
}

int CDocument::applyStep(bool forward, Change* change) {
    const uint64_t before = slots();
    Change done;
    if (!(forward ? store.redo(&done) : store.undo(&done))) return 0;
    if (change) *change = done;
    // done holds the bytes the step left at pos; the size tells how many
    // it took away there.
    const uint64_t after = slots();
    const uint64_t removed = uint64_t(done.len) + before - after;
    notify({done.pos, removed, done.len});
    return 1;
}

int CDocument::addListener(Listener listener) {
    listeners.emplace_back(nextListener, std::move(listener));
    return nextListener++;
}

void CDocument::removeListener(int id) {
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                   [id](const std::pair<int, Listener>& entry) { return entry.first == id; }),
                    listeners.end());
}

bool CDocument::visitSpans(uint64_t first, uint64_t last, SpanVisit visit, void* context) const {
    // One buffer: the range is one span.
    return visit(context, store.data() + first, size_t(last - first));
}
