// Where the bytes of pieces come from: the opened file, a second file
// inserted into the document, or bytes in memory. A source is read at any
// 64-bit offset; a read either fills the whole destination or fails (a
// removed medium, a locked range), and a source never changes its bytes
// while pieces refer to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class IByteSource {
public:
    virtual ~IByteSource() = default;
    virtual uint64_t size() const = 0;
    // Copies the len bytes at pos into destination; false when the range is
    // not inside the source or the bytes cannot be read.
    virtual bool read(uint64_t pos, size_t len, uint8_t* destination) const = 0;
};

// A source over bytes in memory (a small file read whole, tests).
class CMemorySource : public IByteSource {
public:
    CMemorySource() = default;
    explicit CMemorySource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    uint64_t size() const override { return bytes_.size(); }
    bool read(uint64_t pos, size_t len, uint8_t* destination) const override {
        if (pos > bytes_.size() || len > bytes_.size() - pos) return false;
        if (len) std::memcpy(destination, bytes_.data() + pos, len);
        return true;
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};
