// The document's bytes: one contiguous buffer that always holds one byte more
// than the document. The last byte is the end slot (where the caret stands to
// append); it is never saved and never read as data.
//
// Every change to the bytes goes through the mutating operations below. Each
// one checks its range and its size arithmetic first (nothing may wrap 32
// bits or pass kMaxStoreSize) and leaves the store exactly as it was when it
// refuses or cannot get its memory.
#pragma once

#include <cstddef>
#include <cstdint>

class CByteStore {
public:
    // Allocation hook for tests: when set, every (re)allocation asks it first
    // and fails when it returns false.
    using AllocGate = bool (*)(uint32_t requestedSize);
    static void setAllocGate(AllocGate gate);

    // The largest store: a document of 2 GiB - 1 bytes plus its end slot.
    static constexpr uint32_t kMaxStoreSize = 0x80000000u;

    CByteStore() = default;
    ~CByteStore();
    CByteStore(const CByteStore&) = delete;
    CByteStore& operator=(const CByteStore&) = delete;

    int create(uint32_t n);
    void release();
    uint32_t getSize() const;
    // Positions the caret can take: the store size, or 1 without a buffer.
    uint32_t slotCount() const { return buffer ? bufferSize : 1; }
    int resize(uint32_t n);
    int growBy(uint32_t delta);
    void read(uint32_t pos, uint32_t len, void* destination) const;
    int writeByte(uint32_t pos, uint8_t value);
    int write(uint32_t pos, uint32_t len, const void* source);
    int remove(uint32_t pos, uint32_t count);
    int insertByte(uint32_t pos, uint8_t value);
    int insert(uint32_t pos, uint32_t count, const void* source);
    // Replaces the oldCount bytes at pos by newCount bytes from source, with
    // one move of the tail.
    int replace(uint32_t pos, uint32_t oldCount, const void* source, uint32_t newCount);
    // Replaces count ranges of oldLength bytes, starting at the ascending,
    // non-overlapping positions, each by the same newLength bytes, in one
    // pass over the document.
    int replaceRanges(const uint32_t* positions, uint32_t count, uint32_t oldLength, const void* source,
                      uint32_t newLength);
    // Exchanges the bytes [first, middle) and [middle, last) in place (a
    // block move); needs no memory and cannot fail once the range is inside.
    int rotate(uint32_t first, uint32_t middle, uint32_t last);

    // Opens a gap of count bytes at pos and lets fill(uint8_t* gap) write
    // it. When fill returns false the gap is closed again and the store is
    // as it was.
    template <class Fill>
    int insertFilled(uint32_t pos, uint32_t count, Fill&& fill) {
        uint8_t* gap = openGap(pos, count);
        if (!gap) return 0;
        if (count && !fill(gap)) {
            closeGap(pos, count);
            return 0;
        }
        return 1;
    }
    // Lets fill(uint8_t* at) overwrite the len bytes at pos in place (reading
    // a file into a created store, repeating a value). When fill returns
    // false the range holds what fill wrote and 0 is returned.
    template <class Fill>
    int overwriteFilled(uint32_t pos, uint32_t len, Fill&& fill) {
        if (!buffer || !rangeInside(pos, len)) return 0;
        return fill(buffer + pos) ? 1 : 0;
    }

    // Storage kind: -1 until the first buffer exists, 0 (memory) afterwards.
    int32_t getKind() const { return kind; }
    // Read access for painting, searching and saving; null without buffer.
    const uint8_t* data() const { return buffer; }
    // Byte at pos, or fallback when there is no such byte.
    uint8_t byteAt(uint32_t pos, uint8_t fallback = 0) const {
        return (buffer && pos < bufferSize) ? buffer[pos] : fallback;
    }

private:
    bool rangeInside(uint32_t pos, uint32_t len) const {
        return pos <= bufferSize && len <= bufferSize - pos;
    }
    // Makes room for n bytes (n > bufferSize keeps the contents); the new
    // bytes beyond bufferSize are not set. 0 when refused or out of memory.
    int reserve(uint32_t n);
    uint8_t* openGap(uint32_t pos, uint32_t count);
    void closeGap(uint32_t pos, uint32_t count);

    int32_t kind = -1;
    uint8_t* buffer = nullptr;
    uint32_t bufferSize = 0;
    uint32_t capacity = 0;
};
