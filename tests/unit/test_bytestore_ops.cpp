// The store's compound operations against a plain vector doing the same
// edits one by one, on random documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "document/ByteStore.h"
#include "document/RangesPass.h"
#include "base/Simd.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes contents(const CByteStore& s) { return Bytes(s.data(), s.data() + s.getSize()); }

bool same(const CByteStore& s, const Bytes& bytes) {
    return s.getSize() == bytes.size() && std::memcmp(s.data(), bytes.data(), bytes.size()) == 0;
}

void load(CByteStore& s, const Bytes& bytes) {
    ASSERT_EQ(s.create(uint32_t(bytes.size())), 1);
    ASSERT_EQ(s.write(0, uint32_t(bytes.size()), bytes.data()), 1);
}

Bytes randomBytes(std::mt19937& rng, size_t n) {
    Bytes b(n);
    for (auto& x : b) x = uint8_t(rng());
    return b;
}

}  // namespace

TEST(ByteStoreOps, ReplaceAndRangesMatchOneByOneEdits) {
    std::mt19937 rng(7);
    for (int round = 0; round < 400; ++round) {
        Bytes doc = randomBytes(rng, 1 + rng() % 200);  // last byte: the end slot
        uint32_t length = uint32_t(doc.size() - 1);
        uint32_t oldLength = rng() % 5;
        Bytes replacement = randomBytes(rng, rng() % 7);
        // Ascending, non-overlapping ranges.
        std::vector<uint32_t> positions;
        for (uint32_t p = rng() % 4; oldLength <= length && p + oldLength <= length; p += std::max<uint32_t>(oldLength + rng() % 9, 1))
            positions.push_back(p);
        if (positions.empty()) continue;
        Bytes expected = doc;
        for (size_t i = positions.size(); i-- > 0;) {
            auto at = expected.begin() + positions[i];
            expected.erase(at, at + oldLength);
            expected.insert(expected.begin() + positions[i], replacement.begin(), replacement.end());
        }
        CByteStore s;
        load(s, doc);
        ASSERT_EQ(s.replaceRanges(positions.data(), uint32_t(positions.size()), oldLength, replacement.data(),
                                  uint32_t(replacement.size())),
                  1);
        EXPECT_EQ(contents(s), expected) << "round " << round;

        // One range through replace gives the same as the first of them.
        CByteStore one;
        load(one, doc);
        Bytes first = doc;
        first.erase(first.begin() + positions[0], first.begin() + positions[0] + oldLength);
        first.insert(first.begin() + positions[0], replacement.begin(), replacement.end());
        ASSERT_EQ(one.replace(positions[0], oldLength, replacement.data(), uint32_t(replacement.size())), 1);
        EXPECT_EQ(contents(one), first);
    }
}

// The pass copies short pieces itself and leaves long ones to memmove: every
// length up to past the limit, at every shift either way that overlaps and
// at one that does not.
TEST(ByteStoreOps, ShortMovesAgreeWithMemmove) {
    const int limit = int(rangespass::kInlineMove), far = limit + 90;
    std::mt19937 rng(3);
    const Bytes base = randomBytes(rng, size_t(3 * limit + 400));
    const size_t from = size_t(far + 10);
    for (uint32_t n = 0; n <= uint32_t(limit) + 8; ++n) {
        for (int shift = -70; shift <= 70; ++shift) {
            for (int d : {shift, shift < 0 ? -far : far}) {
                Bytes got = base, want = base;
                const size_t to = size_t(int(from) + d);
                rangespass::move(got.data() + to, got.data() + from, n);
                std::memmove(want.data() + to, want.data() + from, n);
                ASSERT_EQ(got, want) << "length " << n << " shift " << d;
            }
        }
    }
}

// Ranges whose gaps and replacements fall on both sides of the pieces (16,
// 32) and of the memmove limit, shrinking, equal and growing, through the
// vector and the plain pass.
TEST(ByteStoreOps, RangesWithShortAndLongCopiesMatchOneByOneEdits) {
    const uint32_t L = rangespass::kInlineMove;
    struct Case {
        uint32_t oldLength, newLength, gapLow, gapHigh;
    } cases[] = {
        {4, 2, 0, 40},   {4, 4, 0, 40},        {4, 6, 0, 40},        {1, 0, 14, 34},
        {3, 2, L - 3, L + 3}, {2, 5, L - 3, L + 3}, {6, 1, 0, 3 * L},   {1, 9, 0, 3 * L},
        {L + 2, 3, 0, 20}, {3, L + 2, 0, 20},   {L - 1, L + 1, 15, 17}, {L + 1, L - 1, 31, 33},
        {40, 17, 60, 70}, {17, 40, 60, 70},
    };
    std::mt19937 rng(21);
    for (bool scalar : {false, true}) {
        forceScalarPaths(scalar);
        for (const Case& c : cases) {
            for (int round = 0; round < 20; ++round) {
                const Bytes replacement = randomBytes(rng, c.newLength);
                std::vector<uint32_t> positions;
                uint32_t p = rng() % 5;
                for (int k = 0, n = 1 + int(rng() % 12); k < n; ++k) {
                    positions.push_back(p);
                    p += c.oldLength + c.gapLow + rng() % (c.gapHigh - c.gapLow + 1);
                }
                Bytes doc = randomBytes(rng, positions.back() + c.oldLength + rng() % (2 * L) + 1);
                Bytes expected = doc;
                for (size_t i = positions.size(); i-- > 0;) {
                    auto at = expected.begin() + positions[i];
                    expected.erase(at, at + c.oldLength);
                    expected.insert(expected.begin() + positions[i], replacement.begin(), replacement.end());
                }
                CByteStore s;
                load(s, doc);
                ASSERT_EQ(s.replaceRanges(positions.data(), uint32_t(positions.size()), c.oldLength,
                                          replacement.data(), c.newLength),
                          1);
                ASSERT_EQ(contents(s), expected) << c.oldLength << " -> " << c.newLength << " gaps " << c.gapLow
                                                 << ".." << c.gapHigh << (scalar ? " plain" : " vector");
                ASSERT_EQ(s.undo(), 1);
                ASSERT_EQ(contents(s), doc);
            }
        }
    }
    forceScalarPaths(false);
}

TEST(ByteStoreOps, RotateMovesABlockInPlace) {
    std::mt19937 rng(11);
    for (int round = 0; round < 200; ++round) {
        Bytes doc = randomBytes(rng, 2 + rng() % 100);
        uint32_t length = uint32_t(doc.size() - 1);
        uint32_t a = rng() % (length + 1), b = rng() % (length + 1), c = rng() % (length + 1);
        uint32_t v[3] = {a, b, c};
        std::sort(v, v + 3);
        Bytes expected = doc;
        std::rotate(expected.begin() + v[0], expected.begin() + v[1], expected.begin() + v[2]);
        CByteStore s;
        load(s, doc);
        ASSERT_EQ(s.rotate(v[0], v[1], v[2]), 1);
        EXPECT_EQ(contents(s), expected);
    }
}

namespace {
bool refuseAll(uint32_t) { return false; }
}  // namespace

// Rotations too large for the scratch buffer: through a heap block, and by
// block swaps when that is too large against the span or no memory is to be
// had.
TEST(ByteStoreOps, LargeRotationsWithAndWithoutMemory) {
    std::mt19937 rng(5);
    const uint32_t n = 20u << 20;
    const Bytes doc = randomBytes(rng, n + 2);
    const uint32_t splits[] = {1, 1u << 20, (1u << 20) + 1, n / 16 - 2, n - (n / 16) + 2, 7u << 20, n / 2, 13u << 20, n - 1};
    for (bool gate : {false, true}) {
        for (uint32_t k : splits) {
            Bytes expected = doc;
            std::rotate(expected.begin() + 1, expected.begin() + 1 + k, expected.end() - 1);
            CByteStore s;
            load(s, doc);
            CByteStore::setAllocGate(gate ? refuseAll : nullptr);
            const int done = s.rotate(1, 1 + k, n + 1);
            CByteStore::setAllocGate(nullptr);
            ASSERT_EQ(done, 1);
            EXPECT_TRUE(contents(s) == expected) << k << (gate ? " without memory" : "");
        }
    }
}

TEST(ByteStoreOps, RefusalsLeaveTheStoreAsItWas) {
    CByteStore s;
    load(s, {1, 2, 3, 4, 0});
    const Bytes before = contents(s);
    const uint8_t b[2] = {9, 9};
    const uint32_t overlapping[2] = {0, 1};
    const uint32_t descending[2] = {2, 0};
    const uint32_t pastEnd[1] = {3};
    EXPECT_EQ(s.replace(3, 2, b, 2), 0);                    // runs into the end slot
    EXPECT_EQ(s.replace(0xFFFFFFFFu, 1, b, 1), 0);          // wraps
    EXPECT_EQ(s.replaceRanges(overlapping, 2, 2, b, 1), 0);
    EXPECT_EQ(s.replaceRanges(descending, 2, 1, b, 1), 0);
    EXPECT_EQ(s.replaceRanges(pastEnd, 1, 2, b, 1), 0);
    EXPECT_EQ(s.rotate(2, 1, 3), 0);
    EXPECT_EQ(s.rotate(0, 1, 5), 0);                        // the end slot does not move
    EXPECT_EQ(s.remove(2, 3), 0);                           // the end slot cannot go
    EXPECT_EQ(s.remove(0xFFFFFFFFu, 2), 0);
    EXPECT_EQ(s.insert(6, 1, b), 0);                        // beyond the end slot
    EXPECT_EQ(s.growBy(0xFFFFFFFFu), 0);                    // wraps
    EXPECT_EQ(s.growBy(CByteStore::kMaxStoreSize), 0);      // passes 2 GiB
    EXPECT_EQ(s.insertFilled(1, 0xFFFFFFFEu, [](uint8_t*) { return true; }), 0);
    EXPECT_EQ(contents(s), before);
}

TEST(ByteStoreOps, AFailedFillClosesTheGapAgain) {
    CByteStore s;
    load(s, {1, 2, 3, 0});
    EXPECT_EQ(s.insertFilled(1, 3, [](uint8_t* gap) {
        gap[0] = 7;  // half written, then the source fails
        return false;
    }), 0);
    EXPECT_EQ(contents(s), (Bytes{1, 2, 3, 0}));
    EXPECT_EQ(s.insertFilled(3, 2, [](uint8_t* gap) {
        gap[0] = 5;
        gap[1] = 6;
        return true;
    }), 1);
    EXPECT_EQ(contents(s), (Bytes{1, 2, 3, 5, 6, 0}));
}

TEST(ByteStoreOps, ReplacingFromTheStoresOwnBytesUsesTheOldBytes) {
    CByteStore s;
    load(s, {1, 2, 3, 0});
    ASSERT_EQ(s.replace(0, 1, s.data(), 3), 1);  // 1 -> 1 2 3
    EXPECT_EQ(contents(s), (Bytes{1, 2, 3, 2, 3, 0}));
}

// A rotation in chunks with a progress callback, on every way it can take
// (scratch buffer, heap block, block swaps, with and without memory), each
// side short: run to the end it gives std::rotate's bytes and one undoable
// step; stopped after any one of its chunks (the first, the last and all
// between) it gives the old bytes back and records nothing.
TEST(ByteStoreOps, ChunkedRotationsCancelledAfterAnyChunkChangeNothing) {
    std::mt19937 rng(13);
    const uint32_t n = (17u << 20) + 4098;  // the span; not a whole number of chunks
    const uint32_t mib = 1u << 20;
    const Bytes doc = randomBytes(rng, n + 3);  // a byte before the span, one after it, the end slot
    struct Case {
        uint32_t k;
        const char* way;
    };
    const Case cases[] = {
        {1, "scratch, one byte in front"},
        {n - 1, "scratch, one byte behind"},
        {mib, "scratch, 1 MiB in front"},
        {n - mib, "scratch, 1 MiB behind"},
        {n / 16 - 2, "heap block in front (swaps without memory)"},
        {n - n / 16 + 2, "heap block behind (swaps without memory)"},
        {n / 2, "one swap of equal sides"},
        {n / 2 + 1, "a swap, then a short side"},
        {7 * mib + 3, "swaps, then scratch"},
        {11 * mib, "swaps behind, then scratch"},
    };
    for (bool gate : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.way << (gate ? ", no memory" : "") << ", k " << c.k);
            Bytes expected = doc;
            std::rotate(expected.begin() + 1, expected.begin() + 1 + c.k, expected.begin() + 1 + n);
            CByteStore s;
            load(s, doc);
            s.clearHistory();
            CByteStore::setAllocGate(gate ? refuseAll : nullptr);

            // The whole rotation, noting its reports.
            std::vector<uint32_t> reports;
            bool wellFormed = true;
            int done = s.rotate(1, 1 + c.k, 1 + n, [&](uint32_t at, uint32_t total) {
                wellFormed = wellFormed && total == n && at <= total && (reports.empty() || at > reports.back());
                reports.push_back(at);
                return true;
            });
            ASSERT_EQ(done, 1);
            ASSERT_TRUE(same(s, expected));
            EXPECT_TRUE(wellFormed);
            ASSERT_FALSE(reports.empty());
            EXPECT_EQ(reports.back(), n);
            EXPECT_GE(reports.size(), 3u);  // a first, a last and one between
            EXPECT_TRUE(s.canUndo());
            CByteStore::setAllocGate(nullptr);  // an undo needs room for its record
            ASSERT_EQ(s.undo(), 1);
            ASSERT_TRUE(same(s, doc));
            s.clearHistory();
            CByteStore::setAllocGate(gate ? refuseAll : nullptr);

            // Stopped after each chunk in turn; each try starts from the old
            // bytes that the one before gave back.
            for (size_t stop = 0; stop < reports.size(); ++stop) {
                size_t calls = 0;
                done = s.rotate(1, 1 + c.k, 1 + n, [&](uint32_t, uint32_t) { return calls++ < stop; });
                EXPECT_EQ(calls, stop + 1);
                ASSERT_EQ(done, 0) << "stopped after chunk " << stop;
                ASSERT_TRUE(same(s, doc)) << "stopped after chunk " << stop << " of " << reports.size();
                EXPECT_FALSE(s.canUndo());
            }
            CByteStore::setAllocGate(nullptr);
        }
    }
}
