// Planning a save of the piece store: the ranges an in-place save writes,
// what the history reads after they were written over, and taking a newly
// written file as the source without reading it.
#include <gtest/gtest.h>

#include <vector>

#include "PieceSources.h"
#include "document/SavePlan.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes contents(const CPieceStore& s) {
    Bytes out;
    EXPECT_TRUE(saveplan::stream(s, [&](const uint8_t* d, size_t n) { return out.insert(out.end(), d, d + n), true; }));
    return out;
}

// A file the test writes in place, as a save does.
class CDiskFile : public IByteSource {
public:
    explicit CDiskFile(Bytes b) : bytes(std::move(b)) {}
    uint64_t size() const override { return bytes.size(); }
    bool read(uint64_t pos, size_t len, uint8_t* d) const override {
        ++reads;
        if (pos > bytes.size() || len > bytes.size() - pos) return false;
        std::copy(bytes.begin() + pos, bytes.begin() + pos + len, d);
        return true;
    }
    Bytes bytes;
    mutable uint64_t reads = 0;
};

Bytes pattern(size_t n, uint8_t seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 7 + seed);
    return b;
}

// Writes the planned ranges into the file as an in-place save would.
void writeInPlace(CPieceStore& s, CDiskFile& file, const saveplan::InPlace& plan, size_t stopAfter = SIZE_MAX) {
    for (const CChangedRange& r : plan.ranges) {
        Bytes now(size_t(r.length)), old(size_t(r.length));
        ASSERT_TRUE(saveplan::readOld(s, r, old.data()));
        ASSERT_TRUE(std::equal(old.begin(), old.end(), file.bytes.begin() + r.offset));
        ASSERT_EQ(s.read(r.offset, now.size(), now.data()), now.size());
        for (size_t i = 0; i < now.size() && stopAfter > 0; ++i, --stopAfter) file.bytes[r.offset + i] = now[i];
    }
}

TEST(SavePlan, OverwritesGiveTheirRangesMergedAndAscending) {
    auto file = std::make_shared<CDiskFile>(pattern(1000, 1));
    CPieceStore s;
    s.open(file, {64, 256});
    saveplan::InPlace plan;
    ASSERT_TRUE(saveplan::planInPlace(s, &plan));
    EXPECT_TRUE(plan.ranges.empty());
    s.write(700, 3, "abc");
    s.write(10, 2, "xy");
    s.write(12, 1, "z");  // meets the one before
    s.writeByte(999, 0);
    s.overwriteFilled(500, 4, [](uint8_t* at) { return at[0] ^= 1, true; });
    ASSERT_TRUE(saveplan::planInPlace(s, &plan));
    EXPECT_EQ(plan.ranges, (std::vector<CChangedRange>{{10, 3}, {500, 4}, {700, 3}, {999, 1}}));
    EXPECT_EQ(plan.bytes, 11u);
    // Same size but bytes of the file in another place: not in place.
    s.rotate(0, 100, 200);
    EXPECT_FALSE(saveplan::planInPlace(s, &plan));
    s.undo();
    // A size change: streamed.
    s.insertByte(5, 1);
    EXPECT_FALSE(saveplan::planInPlace(s, &plan));
    s.remove(5, 1);
    ASSERT_TRUE(saveplan::planInPlace(s, &plan));
    // Undone back to the file: nothing to write.
    while (s.canUndo()) s.undo();
    ASSERT_TRUE(saveplan::planInPlace(s, &plan));
    EXPECT_TRUE(plan.ranges.empty());
}

// A Replace All of many hits is one piece of its own source; the plan sees
// through it (nested too) and writes only the hits, not the whole range.
TEST(SavePlan, AReplaceAllOfManyHitsWritesOnlyItsHits) {
    auto file = std::make_shared<CDiskFile>(pattern(1000, 3));
    CPieceStore s;
    s.open(file, {64, 256});
    std::vector<uint64_t> hits;
    for (uint64_t at = 100; at < 900; at += 80) hits.push_back(at);  // 10 hits
    ASSERT_GE(hits.size(), CPieceStore::kManyHits);
    ASSERT_EQ(s.replaceRanges(hits.data(), hits.size(), 2, "QQ", 2), 1);
    EXPECT_EQ(s.pieceCount(), 3u);  // head, the replaced range, tail
    // A second one over the first, at other places of the range.
    std::vector<uint64_t> second;
    for (uint64_t at = 140; at < 900; at += 80) second.push_back(at);
    ASSERT_EQ(s.replaceRanges(second.data(), second.size(), 1, "R", 1), 1);
    saveplan::InPlace plan;
    ASSERT_TRUE(saveplan::planInPlace(s, &plan));
    std::vector<CChangedRange> want;
    for (size_t i = 0; i < hits.size(); ++i) {
        want.push_back({hits[i], 2});
        if (i < second.size()) want.push_back({second[i], 1});
    }
    EXPECT_EQ(plan.ranges, want);
    Bytes now(1000);
    ASSERT_EQ(s.read(0, 1000, now.data()), 1000u);
    Bytes model = pattern(1000, 3);
    for (uint64_t h : hits) model[h] = model[h + 1] = 'Q';
    for (uint64_t h : second) model[h] = 'R';
    EXPECT_EQ(now, model);
}

TEST(SavePlan, AfterAnInPlaceWriteTheHistoryStillReadsTheOldBytes) {
    const Bytes original = pattern(5000, 3);
    auto file = std::make_shared<CDiskFile>(original);
    CPieceStore s;
    s.open(file, {128, 512});
    s.write(100, 5, "hello");
    s.write(4990, 10, "0123456789");
    s.write(2000, 1, "!");
    const Bytes edited = contents(s);
    saveplan::InPlace plan;
    ASSERT_TRUE(saveplan::planInPlace(s, &plan));
    ASSERT_EQ(plan.ranges.size(), 3u);
    ASSERT_EQ(s.keepOldBytes(plan.ranges), 1);
    writeInPlace(s, *file, plan);
    s.wroteInPlace(true);
    EXPECT_EQ(file->bytes, edited);
    EXPECT_EQ(s.pieceCount(), 1u);
    EXPECT_TRUE(s.atSavedState());
    EXPECT_EQ(contents(s), edited);
    // Back to the bytes as they were opened, though the file now holds the
    // new ones (the pages read before the write were dropped too).
    s.undo();
    s.undo();
    EXPECT_FALSE(s.atSavedState());
    EXPECT_EQ(s.byteAt(2000), original[2000]);
    s.undo();
    EXPECT_EQ(contents(s), original);
    // Saving that state is in place again: the bytes kept in memory go back.
    ASSERT_TRUE(saveplan::planInPlace(s, &plan));
    EXPECT_EQ(plan.ranges, (std::vector<CChangedRange>{{100, 5}, {2000, 1}, {4990, 10}}));
    ASSERT_EQ(s.keepOldBytes(plan.ranges), 1);
    writeInPlace(s, *file, plan);
    s.wroteInPlace(true);
    EXPECT_EQ(file->bytes, original);
    // And forward again over both writes.
    s.redo();
    s.redo();
    s.redo();
    EXPECT_EQ(contents(s), edited);
    EXPECT_FALSE(s.atSavedState());
}

TEST(SavePlan, AWriteThatStopsHalfWayLeavesTheDocumentAndItsHistoryRight) {
    const Bytes original = pattern(3000, 5);
    auto file = std::make_shared<CDiskFile>(original);
    CPieceStore s;
    s.open(file, {64, 256});
    contents(s);  // every page cached
    Bytes block(600, 0xEE);
    s.write(1000, block.size(), block.data());
    const Bytes edited = contents(s);
    saveplan::InPlace plan;
    ASSERT_TRUE(saveplan::planInPlace(s, &plan));
    ASSERT_EQ(s.keepOldBytes(plan.ranges), 1);
    writeInPlace(s, *file, plan, 250);  // the medium went away
    s.wroteInPlace(false);
    EXPECT_FALSE(s.atSavedState());
    EXPECT_EQ(contents(s), edited);
    s.undo();
    EXPECT_EQ(contents(s), original);
    s.redo();
    // The next try writes the same range again, whatever the file holds.
    ASSERT_TRUE(saveplan::planInPlace(s, &plan));
    EXPECT_EQ(plan.ranges, (std::vector<CChangedRange>{{1000, 600}}));
}

TEST(SavePlan, ANewlyWrittenFileBecomesTheSourceWithoutBeingRead) {
    auto first = std::make_shared<CDiskFile>(pattern(4000, 9));
    std::weak_ptr<CDiskFile> firstAlive = first;
    CPieceStore s;
    s.open(std::move(first), {256, 1024});
    s.insert(0, 5, "start");
    s.remove(3000, 500);
    s.rotate(10, 1000, 2000);
    const Bytes edited = contents(s);
    saveplan::InPlace plan;
    ASSERT_FALSE(saveplan::planInPlace(s, &plan));
    Bytes written;
    ASSERT_TRUE(saveplan::stream(s, [&](const uint8_t* d, size_t n) { return written.insert(written.end(), d, d + n), true; }));
    ASSERT_EQ(written, edited);
    auto second = std::make_shared<CDiskFile>(written);
    CDiskFile* secondFile = second.get();
    // A file of another size is refused.
    EXPECT_EQ(s.rebase(std::make_shared<CDiskFile>(Bytes(10))), 0);
    ASSERT_EQ(s.rebase(std::move(second)), 1);
    EXPECT_EQ(secondFile->reads, 0u);
    EXPECT_EQ(s.pieceCount(), 1u);
    EXPECT_TRUE(s.atSavedState());
    EXPECT_EQ(s.file(), secondFile);
    EXPECT_EQ(contents(s), edited);
    // Unchanged since the save: in place with nothing to write.
    ASSERT_TRUE(saveplan::planInPlace(s, &plan));
    EXPECT_TRUE(plan.ranges.empty());
    // The history reads the first file and the bytes added before the save.
    s.undo();
    s.undo();
    s.undo();
    EXPECT_EQ(contents(s), pattern(4000, 9));
    EXPECT_FALSE(firstAlive.expired());
    // Once nothing refers to the first file any more, it is let go.
    s.redo();
    s.redo();
    s.redo();
    s.clearHistory();
    s.rebase(std::make_shared<CDiskFile>(edited));
    EXPECT_TRUE(firstAlive.expired());
    EXPECT_EQ(contents(s), edited);
}

}  // namespace
