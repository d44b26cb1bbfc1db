// CRC-32 against zlib's values, and the one-pass driver that feeds a set of
// hashers from spans.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/Spans.h"
#include "tools/Checksums.h"

using namespace checksums;

namespace {

// The same bytes the reference values below were made from in Python:
// x = x * 1103515245 + 12345 (mod 2^32), each byte (x >> 16) & 0xFF.
std::vector<uint8_t> lcgBytes(size_t n, uint32_t seed) {
    std::vector<uint8_t> v(n);
    uint32_t x = seed;
    for (auto& b : v) {
        x = x * 1103515245u + 12345u;
        b = uint8_t(x >> 16);
    }
    return v;
}

uint32_t crcOf(const CSpanReader& reader, uint64_t first = 0, uint64_t last = UINT64_MAX) {
    CCrc32Hasher crc;
    std::vector<CHasher*> set = {&crc};
    EXPECT_TRUE(hashRange(reader, first, last, set));
    std::vector<uint8_t> d = crc.finish();
    return uint32_t(d[0]) << 24 | uint32_t(d[1]) << 16 | uint32_t(d[2]) << 8 | d[3];
}

// Keeps what it is fed, to show the driver's single pass.
class CRecordingHasher : public CHasher {
public:
    const char* name() const override { return "recording"; }
    void update(const uint8_t* data, size_t length) override {
        bytes.insert(bytes.end(), data, data + length);
        chunks.push_back(length);
    }
    std::vector<uint8_t> finish() override { return {uint8_t(bytes.size())}; }
    std::vector<uint8_t> bytes;
    std::vector<size_t> chunks;
};

}  // namespace

// zlib.crc32 of the same bytes.
TEST(Checksums, Crc32AgainstZlib) {
    struct Text {
        const char* text;
        uint32_t crc;
    };
    for (const Text& t : {Text{"", 0}, Text{"a", 0xE8B7BE43}, Text{"123456789", 0xCBF43926},
                          Text{"The quick brown fox jumps over the lazy dog", 0x414FA339}}) {
        CMemorySpans spans(reinterpret_cast<const uint8_t*>(t.text), std::strlen(t.text));
        EXPECT_EQ(crcOf(spans), t.crc) << t.text;
    }
    struct Random {
        size_t length;
        uint32_t seed;
        uint32_t crc;
    };
    const Random cases[] = {{1, 1, 0xA0058808},   {7, 2, 0x6957AE8D},       {8, 3, 0xE2639BE8},
                            {9, 4, 0xE46750F3},   {100, 5, 0xEB08A69C},     {4096, 6, 0x3415BDF8},
                            {1 << 20, 7, 0xDB68612C}, {(1 << 20) + 13, 8, 0x5A54D5A7}};
    for (const Random& c : cases) {
        std::vector<uint8_t> bytes = lcgBytes(c.length, c.seed);
        // Span borders anywhere, also inside the eight bytes folded at once.
        for (size_t span : {size_t(1), size_t(3), size_t(4095), size_t(SIZE_MAX)}) {
            if (span < 4095 && c.length > 5000) continue;  // a million one-byte spans say nothing more
            CMemorySpans spans(bytes, span);
            EXPECT_EQ(crcOf(spans), c.crc) << c.length << " bytes in spans of " << span;
        }
    }
    std::vector<uint8_t> zeros(1 << 20);
    EXPECT_EQ(crcOf(CMemorySpans(zeros)), 0xA738EA1Cu);
    // Continuing a running value is the CRC of the whole; the digest is
    // printed most significant first.
    std::vector<uint8_t> bytes = lcgBytes(100, 5);
    EXPECT_EQ(crc32Update(crc32Update(0, bytes.data(), 37), bytes.data() + 37, 63), 0xEB08A69Cu);
    CCrc32Hasher crc;
    crc.update(reinterpret_cast<const uint8_t*>("123456789"), 9);
    EXPECT_EQ(digestText(crc.finish()), "cbf43926");
}

TEST(Checksums, OnePassFeedsEveryHasherTheRangeInChunks) {
    std::vector<uint8_t> bytes = lcgBytes(3 * kChunk + 100, 9);
    // Whole ranges and pieces of ranges, in spans longer and shorter than a chunk.
    struct Case {
        size_t span;
        uint64_t first, last;
    };
    const Case cases[] = {{SIZE_MAX, 0, UINT64_MAX},
                          {kChunk * 5 / 2, 17, bytes.size() - 3},
                          {100, 99, 101},
                          {SIZE_MAX, 50, 50},
                          {7, bytes.size() - 1, bytes.size() + 10}};
    for (const Case& c : cases) {
        CMemorySpans spans(bytes, c.span);
        CRecordingHasher a, b;
        CCrc32Hasher crc;
        std::vector<uint64_t> reports;
        uint64_t totalSeen = 0;
        bool done = hashRange(spans, c.first, c.last, {&a, &crc, &b}, [&](uint64_t d, uint64_t total) {
            reports.push_back(d);
            totalSeen = total;
            return true;
        });
        EXPECT_TRUE(done);
        uint64_t last = c.last < bytes.size() ? c.last : bytes.size();
        std::vector<uint8_t> expected(bytes.begin() + long(c.first), bytes.begin() + long(last));
        EXPECT_EQ(a.bytes, expected);
        EXPECT_EQ(a.chunks, b.chunks);
        for (size_t n : a.chunks) EXPECT_LE(n, kChunk);
        EXPECT_EQ(crc32Update(0, expected.data(), expected.size()), crcOf(spans, c.first, c.last));
        if (!expected.empty()) {
            EXPECT_EQ(reports.back(), expected.size());
            EXPECT_EQ(totalSeen, expected.size());
        }
        EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
        EXPECT_EQ(reports.size(), a.chunks.size());
    }
    // A chunk never straddles a span border: with spans of 2.5 chunks the
    // chunks are whole, whole, half.
    CMemorySpans spans(bytes, kChunk * 5 / 2);
    CRecordingHasher r;
    hashRange(spans, 0, kChunk * 3, {&r});
    EXPECT_EQ(r.chunks, (std::vector<size_t>{kChunk, kChunk, kChunk / 2, kChunk / 2}));
}

TEST(Checksums, CancelStopsThePass) {
    std::vector<uint8_t> bytes(4 * kChunk, 0x5A);
    CMemorySpans spans(bytes);
    CRecordingHasher r;
    int asked = 0;
    EXPECT_FALSE(hashRange(spans, 0, UINT64_MAX, {&r}, [&](uint64_t, uint64_t) { return ++asked < 2; }));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(r.bytes.size(), 2 * kChunk);
}
