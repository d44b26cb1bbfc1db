// The document's bytes: one contiguous buffer that always holds one byte more
// than the document. The last byte is the end slot (where the caret stands to
// append); it is never saved and never read as data.
#pragma once

#include <cstddef>
#include <cstdint>

class CByteStore {
public:
    // Allocation hook for tests: when set, every (re)allocation asks it first
    // and fails when it returns false.
    using AllocGate = bool (*)(uint32_t requestedSize);
    static void setAllocGate(AllocGate gate);

    CByteStore() = default;
    ~CByteStore();
    CByteStore(const CByteStore&) = delete;
    CByteStore& operator=(const CByteStore&) = delete;

    int create(uint32_t n);
    void release();
    uint32_t getSize() const;
    int resize(uint32_t n);
    int growBy(uint32_t delta);
    void read(uint32_t pos, uint32_t len, void* destination) const;
    void writeByte(uint32_t pos, uint8_t value);
    void write(uint32_t pos, uint32_t len, const void* source);
    int remove(uint32_t pos, uint32_t count);
    int insertByte(uint32_t pos, uint8_t value);
    int insert(uint32_t pos, uint32_t count, const void* source);

    // Storage kind: -1 until the first buffer exists, 0 (memory) afterwards.
    int32_t getKind() const { return kind; }
    // Direct access for painting, searching and saving; null without buffer.
    const uint8_t* data() const { return buffer; }
    uint8_t* data() { return buffer; }
    // Byte at pos, or fallback when there is no such byte.
    uint8_t byteAt(uint32_t pos, uint8_t fallback = 0) const {
        return (buffer && pos < bufferSize) ? buffer[pos] : fallback;
    }

private:
    bool rangeInside(uint32_t pos, uint32_t len) const {
        return pos <= bufferSize && len <= bufferSize - pos;
    }

    int32_t kind = -1;
    uint8_t* buffer = nullptr;
    uint32_t bufferSize = 0;
};
