// The piece store's history: the modified mark however large the document,
// typing runs, the bound in added bytes and the one set from the address
// space left; and the page cache it reads files through.
#include <gtest/gtest.h>

#include <vector>

#include "PieceSources.h"
#include "document/PieceStore.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint64_t GiB = 1ull << 30;

TEST(PieceHistory, TheModifiedMarkIsRightAfterUndoingEverythingOfALargeDocument) {
    CPieceStore s;
    ASSERT_EQ(s.open(std::make_shared<CComputedSource>(8 * GiB)), 1);
    EXPECT_TRUE(s.atSavedState());
    Bytes big(3u << 20, 0x5A);
    const uint64_t hits[] = {1, 5 * GiB, 8 * GiB - 9};
    s.insert(0, big.size(), big.data());
    s.remove(2 * GiB, 3 * GiB);
    s.rotate(10, GiB, 4 * GiB);
    s.replaceRanges(hits, 3, 4, "xy", 2);
    s.copy(0, GiB, 100);
    for (int i = 0; i < 50; ++i) {
        CPieceStep step(s, true);
        s.insertByte(7 + i, 'a');
    }
    EXPECT_FALSE(s.atSavedState());
    while (s.canUndo()) {
        EXPECT_FALSE(s.atSavedState());
        s.undo();
    }
    EXPECT_TRUE(s.atSavedState());
    EXPECT_EQ(s.size(), 8 * GiB);
    EXPECT_EQ(s.pieceCount(), 1u);
    // Saved in the middle: reached again by undo and by redo.
    s.redo();
    s.redo();
    s.markSaved();
    s.redo();
    EXPECT_FALSE(s.atSavedState());
    s.undo();
    EXPECT_TRUE(s.atSavedState());
    s.undo();
    EXPECT_FALSE(s.atSavedState());
    s.redo();
    EXPECT_TRUE(s.atSavedState());
    // A new edit from an earlier state cuts the saved state off for good,
    // even when it makes the same bytes again.
    s.undo();
    s.remove(2 * GiB, 3 * GiB);
    EXPECT_FALSE(s.atSavedState());
    EXPECT_FALSE(s.canRedo());
}

TEST(PieceHistory, TypingRunsAreOneStepButNotAcrossASaveOrAnUndo) {
    CPieceStore s;
    auto type = [&](uint64_t pos, char c) {
        CPieceStep step(s, true);
        s.insertByte(pos, uint8_t(c));
    };
    type(0, 'a');
    type(1, 'b');
    type(2, 'c');
    EXPECT_EQ(s.history().undoCount(), 1u);
    s.markSaved();
    type(3, 'd');
    EXPECT_EQ(s.history().undoCount(), 2u);
    s.undo();
    EXPECT_TRUE(s.atSavedState());
    type(3, 'e');
    type(4, 'f');
    EXPECT_EQ(s.history().undoCount(), 2u);
    CPieceChange c;
    ASSERT_EQ(s.undo(&c), 1);
    EXPECT_EQ(c, (CPieceChange{3, 2, 0}));
    EXPECT_TRUE(s.atSavedState());
    // A step opened to continue a run but left empty keeps the state saved.
    { CPieceStep step(s, true); }
    EXPECT_TRUE(s.atSavedState());
}

TEST(PieceHistory, TheBoundCountsAddedBytesOnly) {
    CPieceStore s;
    s.open(std::make_shared<CComputedSource>(GiB));
    s.setHistoryLimit(100);
    Bytes forty(40, 1), lots(150, 2);
    s.insert(0, 40, forty.data());
    s.insert(0, 40, forty.data());
    // Moves, copies and removals of any size append nothing.
    s.rotate(0, GiB / 2, GiB);
    s.copy(0, GiB / 4, 5);
    s.remove(0, GiB / 8);
    EXPECT_EQ(s.history().undoCount(), 5u);
    EXPECT_EQ(s.history().addedBytes(), 80u);
    s.insert(0, 40, forty.data());  // 120 > 100: the oldest goes
    EXPECT_EQ(s.history().undoCount(), 5u);
    EXPECT_EQ(s.history().addedBytes(), 80u);
    EXPECT_FALSE(s.takeHistoryLost());
    // An edit after an undo drops the undone step and its bytes.
    s.undo();
    s.insert(0, 10, forty.data());
    EXPECT_EQ(s.history().addedBytes(), 50u);
    EXPECT_EQ(s.history().undoCount(), 5u);
    const uint64_t size = s.size();
    s.insert(0, 150, lots.data());  // alone past the bound
    EXPECT_TRUE(s.takeHistoryLost());
    EXPECT_FALSE(s.takeHistoryLost());
    EXPECT_FALSE(s.canUndo());
    EXPECT_EQ(s.size(), size + 150);
    EXPECT_FALSE(s.atSavedState());
}

// The bound set at start and after each load: a quarter of the address space
// left, never more than the default and never less than the floor.
TEST(PieceHistory, TheBoundFollowsTheAddressSpaceLeft) {
    constexpr uint64_t MiB = 1ull << 20;
    const struct {
        const char* name;
        uint64_t availVirtual;
        uint64_t limit;
    } cases[] = {
        {"large-address-aware process, nothing loaded", 3900 * MiB, 256 * MiB},
        {"plain 32-bit process, nothing loaded", 1900 * MiB, 256 * MiB},
        {"exactly four times the default", 1024 * MiB, 256 * MiB},
        {"just below that", 1024 * MiB - 4, 256 * MiB - 1},
        {"a 1.5 GiB document loaded", 400 * MiB, 100 * MiB},
        {"tight", 10 * MiB + 3, (10 * MiB + 3) / 4},
        {"a quarter is exactly the floor", 4 * MiB, 1 * MiB},
        {"tiny: the floor", 3 * MiB, 1 * MiB},
        {"almost nothing: the floor", 4096, 1 * MiB},
        {"none reported: the floor", 0, 1 * MiB},
        {"a 64-bit host's address space: the default", 1ull << 47, 256 * MiB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CPieceHistory::limitFor(c.availVirtual), c.limit);
    }
    EXPECT_EQ(CPieceHistory::kDefaultLimit, 256 * MiB);
    EXPECT_EQ(CPieceHistory::kLeastLimit, 1 * MiB);
    // A fresh history starts with the default until the program sets its own.
    CPieceStore s;
    EXPECT_EQ(s.history().limit(), CPieceHistory::kDefaultLimit);
}

TEST(PageCache, AWalkOfAnySizeStaysInTheBudgetAndReadsEachPageOnce) {
    auto watched = std::make_shared<CWatchedSource>(std::make_shared<CComputedSource>(64u << 20 | 123));
    CPageCache cache(watched, 64u << 10, 2u << 20);
    const uint64_t run = CPageCache::kRunBytes;
    EXPECT_EQ(cache.frameCount(), ((2u << 20) - run) / (64u << 10));  // and a run buffer
    uint64_t pos = 0;
    bool failed = false;
    struct Walk {
        uint64_t pos = 0;
        size_t longest = 0;
        bool right = true;
    } walk;
    walk.pos = 5;
    auto visit = [](void* c, const uint8_t* d, size_t n) {
        auto* w = static_cast<Walk*>(c);
        for (size_t i = 0; i < n; ++i) w->right &= d[i] == computedByte(w->pos + i);
        w->pos += n;
        w->longest = std::max(w->longest, n);
        return true;
    };
    ASSERT_TRUE(cache.visit(5, watched->size() - 5, visit, &walk, &failed));
    EXPECT_TRUE(walk.right);
    EXPECT_EQ(walk.pos, watched->size());
    EXPECT_EQ(walk.longest, run);  // read ahead, handed out whole
    // Each byte read once, nearly all of them ahead in reads of a run.
    EXPECT_EQ(watched->bytes, watched->size());
    EXPECT_LT(watched->reads, watched->size() / run + 8);
    EXPECT_LE(cache.bytesHeld(), 2u << 20);
    pos = watched->reads;
    // A working set that fits is read once, however often it is walked.
    for (int round = 0; round < 5; ++round)
        for (uint64_t page : {3, 900, 17, 3, 1000, 512})
            ASSERT_TRUE(cache.visit(page << 16, 70000, visit, &(walk = Walk{page << 16}), &failed));
    EXPECT_EQ(watched->reads - pos, 10u);  // pages 3, 4, 900, 901, 17, 18, 1000, 1001, 512, 513
    EXPECT_TRUE(walk.right);
    cache.invalidate();
    ASSERT_TRUE(cache.visit(0, 1, visit, &(walk = Walk{}), &failed));
    EXPECT_EQ(watched->reads - pos, 11u);
}

TEST(PageCache, ALongSequentialWalkKeepsThePagesReadBeforeIt) {
    auto watched = std::make_shared<CWatchedSource>(std::make_shared<CComputedSource>(64u << 20));
    CPageCache cache(watched, 64u << 10, 1u << 20);  // 8 frames
    size_t valid = 0;
    const uint8_t* shown = cache.page(0, &valid);
    ASSERT_TRUE(shown && cache.page(1, &valid) && cache.page(700, &valid));
    const uint64_t before = watched->reads;
    for (uint64_t i = 10; i < 1000; ++i) ASSERT_TRUE(cache.page(i, &valid));
    EXPECT_LT(watched->reads - before, (990u << 16) / CPageCache::kRunBytes + 8);  // read ahead
    EXPECT_LE(watched->bytes, (990u + 3 + 8) << 16);
    const uint64_t walked = watched->reads;
    for (uint64_t i : {0, 1, 700}) ASSERT_TRUE(cache.page(i, &valid));
    EXPECT_EQ(watched->reads, walked);
    EXPECT_EQ(cache.page(0, &valid)[5], computedByte(5));
}

TEST(PageCache, AReadThatFailsStopsTheWalkAndIsReportedOnce) {
    auto watched = std::make_shared<CWatchedSource>(std::make_shared<CComputedSource>(1u << 20));
    CPieceStore s;
    s.open(watched, {4096, 16384});
    s.insert(100, 3, "abc");
    size_t seen = 0;
    watched->failing = true;
    EXPECT_FALSE(s.forEachSpan(0, s.size(), [&](const uint8_t*, size_t n) { return seen += n, true; }));
    EXPECT_EQ(seen, 0u);
    EXPECT_TRUE(s.takeReadError());
    EXPECT_FALSE(s.takeReadError());
    watched->failing = false;
    Bytes got(8);
    EXPECT_EQ(s.read(98, 8, got.data()), 8u);
    EXPECT_EQ(got[2], 'a');
    EXPECT_EQ(got[5], computedByte(100));
    EXPECT_FALSE(s.takeReadError());
    // A visitor that stops is not a read error.
    EXPECT_FALSE(s.forEachSpan(0, s.size(), [](const uint8_t*, size_t) { return false; }));
    EXPECT_FALSE(s.takeReadError());
}

}  // namespace
