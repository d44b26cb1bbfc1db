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

// The length bytes at offset of another source, as a source of their own (a
// block of a file opened partially: position 0 is the block's first byte).
// Nothing is read or copied; the range must lie inside the source.
class CRangeSource : public IByteSource {
public:
    // Null when [offset, offset + length) is not inside source.
    static std::shared_ptr<CRangeSource> over(std::shared_ptr<const IByteSource> source, uint64_t offset,
                                              uint64_t length) {
        if (!source || offset > source->size() || length > source->size() - offset) return nullptr;
        return std::shared_ptr<CRangeSource>(new CRangeSource(std::move(source), offset, length));
    }
    uint64_t size() const override { return length_; }
    bool read(uint64_t pos, size_t len, uint8_t* destination) const override {
        if (pos > length_ || len > length_ - pos) return false;
        return source_->read(offset_ + pos, len, destination);
    }
    const uint8_t* memory() const override {
        const uint8_t* all = source_->memory();
        return all ? all + size_t(offset_) : nullptr;
    }
    uint64_t offset() const { return offset_; }

private:
    CRangeSource(std::shared_ptr<const IByteSource> source, uint64_t offset, uint64_t length)
        : source_(std::move(source)), offset_(offset), length_(length) {}
    std::shared_ptr<const IByteSource> source_;
    uint64_t offset_;
    uint64_t length_;
};
