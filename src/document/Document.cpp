/*
 * Turns sizes that count the end slot into the store's plain byte counts and tells the listeners
 * what changed. Changes the store reports arrive through the callback set in the constructor,
 * while open and release send one of their own, worked out from the size before and after.
 */
#include "document/Document.h"

#include <algorithm>
#include <cstring>

CDocument::CDocument() {
    store.setListener([this](const Change& c) { notify({c.pos, c.removed, c.inserted}); });
}

int CDocument::open(std::shared_ptr<const IByteSource> source, CacheShape shape) {
    const uint64_t old = size();
    if (!store.open(std::move(source), shape)) return 0;
    if (old || size()) notify({0, old, size()});
    return 1;
}

// n counts the end slot: create(1) leaves an empty document by way of release, and create(17) asks
// for a source of 16 bytes.
int CDocument::create(uint64_t n) {
    if (n == 0 || n - 1 > kMaxSize) return 0;
    if (n == 1) {
        release();
        return 1;
    }
    return open(std::make_shared<CZeroSource>(n - 1));
}

void CDocument::release() {
    // Read before the reset, since the removed count cannot be had afterwards.
    const uint64_t old = size();
    store.reset();
    heldFile.reset();
    fileBytes = nullptr;
    if (old) notify({0, old, 0});
}

int CDocument::resize(uint64_t n) {
    if (n == 0) return 0;
    const uint64_t bytes = n - 1;
    // resize(11) on 30 bytes removes 20 from position 10; an unchanged size reaches growBy with 0,
    // which succeeds without touching the store.
    if (bytes < size()) return store.remove(bytes, size() - bytes);
    return growBy(bytes - size());
}

int CDocument::growBy(uint64_t delta) {
    if (delta == 0) return 1;
    return store.insertFilled(size(), delta, [delta](uint8_t* gap) {
        std::memset(gap, 0, size_t(delta));
        return true;
    });
}

int CDocument::replaceRanges(const uint64_t* positions, uint64_t count, uint64_t oldLength, const void* source,
                             uint64_t newLength) {
    // Where size_t has 32 bits, the cast below would cut a larger count short.
    if (count > SIZE_MAX) return 0;
    return store.replaceRanges(positions, size_t(count), oldLength, source, newLength);
}

int CDocument::replaceRanges(const uint32_t* positions, uint32_t count, uint64_t oldLength, const void* source,
                             uint64_t newLength) {
    return store.replaceRanges(positions, size_t(count), oldLength, source, newLength);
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
    return store.forEachSpan(first, last,
                             [visit, context](const uint8_t* data, size_t length) { return visit(context, data, length); });
}
