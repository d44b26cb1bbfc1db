// Byte sources for the piece store's tests: one that computes every byte
// from its offset (any size, no memory), and a wrapper that counts reads and
// can be told to fail them.
#pragma once

#include <cstdint>
#include <memory>

#include "document/ByteSource.h"

// The byte at offset p of a computed source: every byte of a 64-bit offset
// takes part, so a wrong high word shows.
inline uint8_t computedByte(uint64_t p) {
    uint64_t x = p * 0x9E3779B97F4A7C15ull;
    return uint8_t((x >> 56) ^ (p >> 32) ^ p);
}

class CComputedSource : public IByteSource {
public:
    explicit CComputedSource(uint64_t n) : n_(n) {}
    uint64_t size() const override { return n_; }
    bool read(uint64_t pos, size_t len, uint8_t* d) const override {
        if (pos > n_ || len > n_ - pos) return false;
        for (size_t i = 0; i < len; ++i) d[i] = computedByte(pos + i);
        return true;
    }

private:
    uint64_t n_;
};

class CWatchedSource : public IByteSource {
public:
    explicit CWatchedSource(std::shared_ptr<const IByteSource> inner) : inner_(std::move(inner)) {}
    uint64_t size() const override { return inner_->size(); }
    bool read(uint64_t pos, size_t len, uint8_t* d) const override {
        ++reads;
        bytes += len;
        return !failing && inner_->read(pos, len, d);
    }
    mutable uint64_t reads = 0, bytes = 0;
    bool failing = false;

private:
    std::shared_ptr<const IByteSource> inner_;
};
