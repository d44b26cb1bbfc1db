#include "document/ByteStore.h"

#include <cstdlib>
#include <cstring>

namespace {
CByteStore::AllocGate allocGate = nullptr;

bool allowed(uint32_t n) { return !allocGate || allocGate(n); }
}  // namespace

void CByteStore::setAllocGate(AllocGate gate) { allocGate = gate; }

CByteStore::~CByteStore() { release(); }

int CByteStore::create(uint32_t n) {
    release();
    kind = 0;
    bufferSize = n;
    if (!allowed(n)) return 0;
    // calloc of 0 bytes may give null; keep a real block so the store has a buffer.
    buffer = static_cast<uint8_t*>(std::calloc(n ? n : 1, 1));
    return buffer ? 1 : 0;
}

void CByteStore::release() {
    std::free(buffer);
    buffer = nullptr;
}

uint32_t CByteStore::getSize() const { return buffer ? bufferSize : 0xFFFFFFFFu; }

int CByteStore::resize(uint32_t n) {
    if (!allowed(n)) return 0;
    if (!buffer) {
        uint8_t* fresh = static_cast<uint8_t*>(std::calloc(n ? n : 1, 1));
        if (!fresh) return 0;
        buffer = fresh;
        bufferSize = n;
        kind = 0;
        return 1;
    }
    uint8_t* moved = static_cast<uint8_t*>(std::realloc(buffer, n ? n : 1));
    if (!moved) return 0;
    if (n > bufferSize) std::memset(moved + bufferSize, 0, n - bufferSize);
    buffer = moved;
    bufferSize = n;
    return 1;
}

int CByteStore::growBy(uint32_t delta) { return resize(getSize() + delta); }

void CByteStore::read(uint32_t pos, uint32_t len, void* destination) const {
    if (!buffer || !destination || !rangeInside(pos, len)) return;
    std::memcpy(destination, buffer + pos, len);
}

void CByteStore::writeByte(uint32_t pos, uint8_t value) {
    if (buffer && pos < bufferSize) buffer[pos] = value;
}

void CByteStore::write(uint32_t pos, uint32_t len, const void* source) {
    if (!buffer || !source || !rangeInside(pos, len)) return;
    std::memmove(buffer + pos, source, len);
}

int CByteStore::remove(uint32_t pos, uint32_t count) {
    if (!buffer) return 1;
    uint32_t newSize = bufferSize - count;
    // Decide before anything moves, so that a refused removal leaves the
    // document as it was.
    if (!allowed(newSize)) return 0;
    // Bytes pos+count .. size-2 move down to pos; the end slot is left alone
    // and the last count bytes are cut.
    if (bufferSize >= count + 1 && pos < bufferSize - count - 1) {
        std::memmove(buffer + pos, buffer + pos + count, bufferSize - count - 1 - pos);
    }
    // Giving memory back may fail; the larger block then simply stays.
    if (uint8_t* smaller = static_cast<uint8_t*>(std::realloc(buffer, newSize ? newSize : 1)))
        buffer = smaller;
    bufferSize = newSize;
    return 1;
}

int CByteStore::insertByte(uint32_t pos, uint8_t value) {
    if (!buffer) return 0;
    uint32_t oldSize = bufferSize;
    if (!resize(oldSize + 1)) return 0;
    if (pos < oldSize) std::memmove(buffer + pos + 1, buffer + pos, oldSize - pos);
    buffer[pos] = value;
    return 1;
}

int CByteStore::insert(uint32_t pos, uint32_t count, const void* source) {
    if (!buffer || !source) return 0;
    if (count == 0) return 1;
    uint32_t oldSize = bufferSize;
    // A source inside our own buffer would move with the realloc: copy it first.
    const uint8_t* src = static_cast<const uint8_t*>(source);
    uint8_t* own = nullptr;
    if (src >= buffer && src < buffer + oldSize) {
        own = static_cast<uint8_t*>(std::malloc(count));
        if (!own) return 0;
        std::memcpy(own, src, count);
        src = own;
    }
    if (!resize(oldSize + count)) {
        std::free(own);
        return 0;
    }
    if (pos < oldSize) std::memmove(buffer + pos + count, buffer + pos, oldSize - pos);
    std::memcpy(buffer + pos, src, count);
    std::free(own);
    return 1;
}
