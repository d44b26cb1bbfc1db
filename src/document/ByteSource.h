// Where the bytes of pieces come from: the opened file, a second file
// inserted into the document, or bytes in memory. A source is read at any
// 64-bit offset; a read either fills the whole destination or fails (a
// removed medium, a locked range), and a source never changes its bytes
// while pieces refer to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

class IByteSource {
public:
    virtual ~IByteSource() = default;
    virtual uint64_t size() const = 0;
    // Copies the len bytes at pos into destination; false when the range is
    // not inside the source or the bytes cannot be read.
    virtual bool read(uint64_t pos, size_t len, uint8_t* destination) const = 0;
    // All bytes as one block in memory when the source has them so (they
    // are then read in place, not through cache pages), else null.
    virtual const uint8_t* memory() const { return nullptr; }
};

// A source over bytes in memory (a small file read whole, tests).
class CMemorySource : public IByteSource {
public:
    CMemorySource() = default;
    explicit CMemorySource(const std::vector<uint8_t>& bytes) : CMemorySource(bytes.size()) {
        if (!bytes.empty()) std::memcpy(bytes_.get(), bytes.data(), bytes.size());
    }
    // size bytes, not set (the caller fills them through data()).
    explicit CMemorySource(size_t size) : bytes_(size ? new uint8_t[size] : nullptr), size_(size) {}
    uint64_t size() const override { return size_; }
    bool read(uint64_t pos, size_t len, uint8_t* destination) const override {
        if (pos > size_ || len > size_ - pos) return false;
        if (len) std::memcpy(destination, bytes_.get() + pos, len);
        return true;
    }
    const uint8_t* memory() const override { return bytes_.get(); }
    uint8_t* data() { return bytes_.get(); }

private:
    std::unique_ptr<uint8_t[]> bytes_;
    size_t size_ = 0;
};

// A source of size zero bytes, taking no memory (a new document of a given
// size).
class CZeroSource : public IByteSource {
public:
    explicit CZeroSource(uint64_t size) : size_(size) {}
    uint64_t size() const override { return size_; }
    bool read(uint64_t pos, size_t len, uint8_t* destination) const override {
        if (pos > size_ || len > size_ - pos) return false;
        if (len) std::memset(destination, 0, len);
        return true;
    }

private:
    uint64_t size_;
};
