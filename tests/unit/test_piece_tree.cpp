// The piece tree and the store's limits: balance as pieces come and go at
// node borders, 64-bit positions past 4 GiB over a computed source, sizes
// that would overflow, and edits that run out of memory half way.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "PieceSources.h"
#include "StoreContents.h"
#include "document/PieceStore.h"

namespace {

using Bytes = std::vector<uint8_t>;

// An AVL tree of n nodes is at most about 1.44 log2(n + 2) high.
bool shallow(const pieces::Ref& t) {
    const size_t n = pieces::countPieces(t);
    return pieces::heightOf(t) <= 1.4405 * std::log2(double(n) + 2) + 1;
}

TEST(PieceTree, StaysBalancedAsOneBytePiecesAreAddedAndTakenAtEveryEnd) {
    CPieceStore s;
    Bytes model;
    std::mt19937 rng(7);
    // Inserting before the previous byte never continues its add-buffer
    // piece, so every byte is a piece of its own.
    for (int i = 0; i < 3000; ++i) {
        const uint8_t b = uint8_t(i);
        size_t pos = i % 3 == 0 ? 0 : i % 3 == 1 ? model.size() / 2 : rng() % (model.size() + 1);
        if (i % 3 == 1 && !model.empty()) pos = model.size() - 1;  // before the last byte
        ASSERT_EQ(s.insertByte(pos, b), 1);
        model.insert(model.begin() + pos, b);
        ASSERT_TRUE(pieces::wellFormed(s.root()));
        ASSERT_TRUE(shallow(s.root())) << i;
    }
    EXPECT_GT(s.pieceCount(), 2500u);
    EXPECT_EQ(contents(s), model);
    // Removing at node borders rebalances as well.
    while (model.size() > 10) {
        const size_t pos = rng() % (model.size() - 3);
        const size_t len = 1 + rng() % 3;
        ASSERT_EQ(s.remove(pos, len), 1);
        model.erase(model.begin() + pos, model.begin() + pos + len);
        ASSERT_TRUE(pieces::wellFormed(s.root()));
        ASSERT_TRUE(shallow(s.root()));
    }
    EXPECT_EQ(contents(s), model);
}

TEST(PieceTree, SplitAnywhereAndConcatGivesBackTheSameBytesAndABalancedTree) {
    CPieceStore s;
    Bytes model;
    for (int i = 0; i < 200; ++i) {
        s.insertByte(0, uint8_t(i));
        model.insert(model.begin(), uint8_t(i));
    }
    const pieces::Ref whole = s.root();
    for (uint64_t pos = 0; pos <= model.size(); ++pos) {
        auto halves = pieces::split(whole, pos);
        ASSERT_EQ(pieces::bytesOf(halves.first), pos);
        ASSERT_TRUE(pieces::wellFormed(halves.first) && pieces::wellFormed(halves.second));
        // Very different heights on both sides of the seam.
        auto small = pieces::split(halves.second, 1);
        pieces::Ref joined = pieces::concat(pieces::concat(halves.first, small.first), small.second);
        ASSERT_TRUE(pieces::wellFormed(joined));
        ASSERT_TRUE(shallow(joined));
        std::vector<pieces::Piece> all;
        pieces::collect(joined, 0, pieces::bytesOf(joined), all);
        ASSERT_EQ(all.size(), model.size());
    }
    EXPECT_EQ(contents(s), model);  // the original tree is untouched
}

TEST(PieceTree, TypingARunKeepsOnePiece) {
    CPieceStore s;
    s.open(std::make_shared<CComputedSource>(1000));
    for (int i = 0; i < 100; ++i) s.insertByte(500 + i, 'a');
    EXPECT_EQ(s.pieceCount(), 3u);  // file, typed run, file
    // Removing the run joins the two file pieces again.
    s.remove(500, 100);
    EXPECT_EQ(s.pieceCount(), 1u);
}

TEST(PieceTree, AnEditAndItsUndoRecordTakeLogarithmicallyFewNodes) {
    const size_t baseline = pieces::liveNodes();
    {
        CPieceStore s;
        s.open(std::make_shared<CComputedSource>(1ull << 40));
        for (int i = 0; i < 4000; ++i) s.insertByte(uint64_t(i) * 1000003, uint8_t(i));
        s.clearHistory();
        const size_t pieces = s.pieceCount();
        ASSERT_GE(pieces, 8000u);
        const size_t height = size_t(pieces::heightOf(s.root()));
        const size_t before = pieces::liveNodes();
        struct Case {
            const char* name;
            std::function<void()> run;
            size_t perLevel;  // splits and joins of the edit
        } cases[] = {
            {"cut of a quarter", [&] { s.remove(1000000000, 1000000000); }, 8},
            {"move of a third", [&] { s.rotate(5, 1500000000, 4000000000ull); }, 16},
            {"copy of half", [&] { s.copy(0, 2000000000, 3000000000ull); }, 12},
        };
        for (auto& c : cases) {
            const size_t start = pieces::liveNodes();
            c.run();
            EXPECT_LE(pieces::liveNodes() - start, c.perLevel * height + 8) << c.name;
            // Undo and redo make no nodes.
            const size_t done = pieces::liveNodes();
            s.undo();
            s.redo();
            EXPECT_EQ(pieces::liveNodes(), done) << c.name;
        }
        // Every state is still there, sharing almost all nodes.
        EXPECT_LE(pieces::liveNodes() - before, 40 * height);
    }
    EXPECT_EQ(pieces::liveNodes(), baseline);
}

TEST(PieceTree, BytesTypedAfterAFullAddBlockStayTwoPieces) {
    // The first block of the add buffer is filled exactly; the next byte
    // starts a block of its own and must not be merged into a piece that
    // runs across the two blocks.
    CPieceStore s;
    std::vector<uint8_t> block(pieces::CAddBuffer::kBlock, 0x11);
    ASSERT_EQ(s.insert(0, block.size(), block.data()), 1);
    ASSERT_EQ(s.insertByte(s.size(), 0x22), 1);
    EXPECT_EQ(s.pieceCount(), 2u);
    std::vector<uint8_t> tail(4);
    ASSERT_EQ(s.read(s.size() - 4, 4, tail.data()), 4u);
    EXPECT_EQ(tail, (std::vector<uint8_t>{0x11, 0x11, 0x11, 0x22}));
}

constexpr uint64_t GiB = 1ull << 30;

TEST(PieceStoreLarge, EditsPastFourGibOfAComputedSourceReadRight) {
    CPieceStore s;
    const uint64_t n = 6 * GiB + 7;
    ASSERT_EQ(s.open(std::make_shared<CComputedSource>(n)), 1);
    EXPECT_EQ(s.size(), n);
    EXPECT_EQ(s.slotCount(), n + 1);
    const uint64_t four = 4 * GiB;
    for (uint64_t p : {uint64_t(0), four - 1, four, four + 1, n - 1}) EXPECT_EQ(s.byteAt(p), computedByte(p)) << p;

    // Insert just past 4 GiB, remove across the 4 GiB mark, move a block
    // of 3 GiB across it.
    const uint8_t word[] = {'V', 'E', 'L'};
    ASSERT_EQ(s.insert(four + 5, 3, word), 1);
    EXPECT_EQ(s.byteAt(four + 4), computedByte(four + 4));
    EXPECT_EQ(s.byteAt(four + 5), 'V');
    EXPECT_EQ(s.byteAt(four + 8), computedByte(four + 5));
    ASSERT_EQ(s.remove(four - 2, 4), 1);  // [4G-2, 4G+2)
    EXPECT_EQ(s.byteAt(four - 3), computedByte(four - 3));
    EXPECT_EQ(s.byteAt(four - 2), computedByte(four + 2));
    EXPECT_EQ(s.size(), n - 1);
    // From 4 GiB + 4 on, byte p now holds the source's byte p + 1.
    ASSERT_EQ(s.rotate(GiB, 4 * GiB, 5 * GiB), 1);  // [1G, 4G) after [4G, 5G)
    EXPECT_EQ(s.byteAt(GiB), computedByte(four + 4));  // what stood at 4 GiB
    EXPECT_EQ(s.byteAt(GiB + 1), 'V');
    EXPECT_EQ(s.byteAt(2 * GiB - 2), computedByte(5 * GiB - 1));
    EXPECT_EQ(s.byteAt(2 * GiB), computedByte(GiB));
    // A span walk over the border of the moved block.
    Bytes got(16);
    ASSERT_EQ(s.read(2 * GiB - 8, 16, got.data()), 16u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], computedByte(5 * GiB - 7 + i));
    for (int i = 8; i < 16; ++i) EXPECT_EQ(got[i], computedByte(GiB + (i - 8)));
    // Undo all of it.
    while (s.canUndo()) s.undo();
    EXPECT_EQ(s.size(), n);
    EXPECT_EQ(s.pieceCount(), 1u);
    EXPECT_TRUE(s.atSavedState());
    // The page cache stayed within its budget.
    EXPECT_LE(s.fileCache()->bytesHeld(), CPageCache::kDefaultBudget);
}

TEST(PieceStoreLarge, RefusesWhatWouldPassTheLargestSizeAndStaysUnchanged) {
    CPieceStore s;
    const uint64_t n = CPieceStore::kMaxSize - 1;
    ASSERT_EQ(s.open(std::make_shared<CComputedSource>(n)), 1);
    const uint8_t two[] = {1, 2};
    const uint64_t hits[] = {0, 10, n - 5};
    struct Case {
        const char* name;
        std::function<int()> run;
    } cases[] = {
        {"insert 2", [&] { return s.insert(5, 2, two); }},
        {"replace 1 by 3", [&] { return s.replace(5, 1, two, 3); }},
        {"copy 2", [&] { return s.copy(0, 2, n); }},
        {"replace all growing", [&] { return s.replaceRanges(hits, 3, 1, two, 2); }},
        {"replace all past the end", [&] { return s.replaceRanges(hits, 3, 6, two, 1); }},
        {"remove past the end", [&] { return s.remove(n - 1, 2); }},
        {"write past the end", [&] { return s.write(n - 1, 2, two); }},
        {"insert past the end", [&] { return s.insert(n + 1, 1, two); }},
        {"rotate past the end", [&] { return s.rotate(0, 1, n + 1); }},
        {"rotate out of order", [&] { return s.rotate(5, 4, 6); }},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.run(), 0) << c.name;
        EXPECT_EQ(s.size(), n) << c.name;
        EXPECT_EQ(s.pieceCount(), 1u) << c.name;
        EXPECT_FALSE(s.canUndo()) << c.name;
    }
    // A count of hits whose product overflows 64 bits.
    std::vector<uint64_t> many(3);
    for (size_t i = 0; i < 3; ++i) many[i] = i * 4;
    EXPECT_EQ(s.replaceRanges(many.data(), 3, 2, two, uint64_t(1) << 62), 0);
    EXPECT_EQ(s.size(), n);
    // One byte still fits.
    EXPECT_EQ(s.insert(n, 1, two), 1);
    EXPECT_EQ(s.size(), CPieceStore::kMaxSize);
    EXPECT_EQ(s.byteAt(n), 1);
}

TEST(PieceStoreLarge, AFillThatFailsChangesNothing) {
    CPieceStore s;
    s.open(std::make_shared<CComputedSource>(5 * GiB));
    s.insert(10, 3, "abc");
    s.markSaved();
    int reports = 0;
    s.setListener([&](const CPieceChange&) { ++reports; });
    const uint64_t added = s.addedBytes();
    uint8_t seen[4] = {};
    EXPECT_EQ(s.insertFilled(4 * GiB, 100, [](uint8_t* at) { return std::fill(at, at + 100, 7), false; }), 0);
    // The fill of an overwrite is shown the bytes as they are.
    EXPECT_EQ(s.overwriteFilled(9, 4, [&](uint8_t* at) { return std::copy(at, at + 4, seen), at[0] = 0, false; }), 0);
    EXPECT_EQ(std::vector<uint8_t>(seen, seen + 4), (std::vector<uint8_t>{computedByte(9), 'a', 'b', 'c'}));
    EXPECT_EQ(s.size(), 5 * GiB + 3);
    EXPECT_EQ(s.byteAt(9), computedByte(9));
    EXPECT_EQ(s.byteAt(4 * GiB), computedByte(4 * GiB - 3));
    EXPECT_EQ(s.addedBytes(), added);
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(s.atSavedState());
    EXPECT_EQ(s.history().undoCount(), 1u);
}

// Allocations fail from the n-th node on.
int gNodesLeft = -1;
bool nodeGate() { return gNodesLeft < 0 || gNodesLeft-- > 0; }

TEST(PieceStoreMemory, AnEditThatRunsOutOfNodesHalfWayLeavesEverythingAsItWas) {
    const uint8_t bytes[] = {9, 8, 7, 6, 5};
    const uint64_t hits[] = {3, 40, 41, 90};
    struct Case {
        const char* name;
        std::function<int(CPieceStore&)> run;
    } cases[] = {
        {"insert", [&](CPieceStore& s) { return s.insert(37, 5, bytes); }},
        {"remove", [&](CPieceStore& s) { return s.remove(20, 50); }},
        {"replace", [&](CPieceStore& s) { return s.replace(25, 3, bytes, 5); }},
        {"replace all", [&](CPieceStore& s) { return s.replaceRanges(hits, 4, 1, bytes, 3); }},
        {"rotate", [&](CPieceStore& s) { return s.rotate(10, 50, 95); }},
        {"copy", [&](CPieceStore& s) { return s.copy(5, 60, 70); }},
        {"filled insert", [&](CPieceStore& s) {
             return s.insertFilled(33, 4, [](uint8_t* at) { return std::fill(at, at + 4, 1), true; });
         }},
    };
    for (auto& c : cases) {
        bool succeeded = false;
        for (int budget = 0; !succeeded && budget < 200; ++budget) {
            CPieceStore s;
            s.open(std::make_shared<CComputedSource>(100));
            // A few pieces to cut through, one step to undo, a saved state.
            s.insertByte(50, 1);
            s.insertByte(20, 2);
            s.markSaved();
            const Bytes before = contents(s);
            const size_t pieces = s.pieceCount();
            const uint64_t added = s.addedBytes();
            int reports = 0;
            s.setListener([&](const CPieceChange&) { ++reports; });
            gNodesLeft = budget;
            pieces::setNodeGate(nodeGate);
            const int done = c.run(s);
            pieces::setNodeGate(nullptr);
            gNodesLeft = -1;
            if (done) {
                succeeded = true;
                EXPECT_GT(budget, 0) << c.name;  // it did need nodes
                EXPECT_EQ(reports, 1);
                continue;
            }
            EXPECT_EQ(contents(s), before) << c.name << " budget " << budget;
            EXPECT_EQ(s.pieceCount(), pieces) << c.name;
            EXPECT_TRUE(s.atSavedState()) << c.name;
            EXPECT_EQ(s.history().undoCount(), 2u) << c.name;
            EXPECT_EQ(reports, 0) << c.name;
            ASSERT_TRUE(pieces::wellFormed(s.root()));
            // The bytes the failed edit appended were given back.
            EXPECT_EQ(s.addedBytes(), added) << c.name;
        }
        EXPECT_TRUE(succeeded) << c.name;
    }
}

}  // namespace
