// Checksums of a range of bytes: one pass over the spans feeds every hasher
// of a set, chunk by chunk, with progress and Cancel between chunks. CRC-32
// is here; MD5 and the SHA digests come from the system (ChecksumsCng.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Spans.h"

namespace checksums {

class CHasher {
public:
    virtual ~CHasher() = default;
    virtual const char* name() const = 0;
    virtual void update(const uint8_t* data, size_t length) = 0;
    // The digest, most significant byte first; empty when the hasher could
    // not work (its library or algorithm is missing).
    virtual std::vector<uint8_t> finish() = 0;
};

// CRC-32 as zlib, PNG and ZIP compute it (polynomial 0xEDB88320, reflected,
// starting and ending inverted). crc32Update continues a running value:
// crc32Update(crc32Update(0, a), b) is the CRC of a followed by b.
uint32_t crc32Update(uint32_t crc, const uint8_t* data, size_t length);

class CCrc32Hasher : public CHasher {
public:
    const char* name() const override { return "CRC-32"; }
    void update(const uint8_t* data, size_t length) override { crc = crc32Update(crc, data, length); }
    std::vector<uint8_t> finish() override;

private:
    uint32_t crc = 0;
};

// Called with the bytes done so far and the total; false cancels.
using Progress = std::function<bool(uint64_t done, uint64_t total)>;

// How many bytes each hasher gets at a time: small enough to stay in the
// processor's cache while every hasher reads it, and to answer Cancel soon.
constexpr size_t kChunk = 256 * 1024;

// Feeds [first, last) of reader (clamped to its size) to every hasher in
// one pass, in chunks of at most kChunk bytes that never straddle a span;
// progress, when given, is asked after each chunk. false when cancelled (the
// hashers are then left unfinished).
bool hashRange(const CSpanReader& reader, uint64_t first, uint64_t last, const std::vector<CHasher*>& hashers,
               const Progress& progress = nullptr);

// A digest as lowercase hex digits, as md5sum and sha256sum print it.
std::string digestText(const std::vector<uint8_t>& digest);

}  // namespace checksums
