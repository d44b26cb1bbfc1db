// A block of a file opened partially, held as a window over the file: reads
// at offsets past 4 GiB, the ranges its write-back writes in place at their
// file offsets, and what the history reads after that write.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "PieceSources.h"
#include "document/BlockSavePlan.h"
#include "document/ByteSource.h"
#include "document/Document.h"

namespace {

constexpr uint64_t kGiB = uint64_t(1) << 30;
constexpr uint64_t kFileSize = 6 * kGiB + 77;
constexpr uint64_t kBlockAt = 4 * kGiB + 3;  // past 4 GiB, not page aligned
constexpr uint64_t kBlockLength = kGiB + 5;

// A large file as the tests write it in place: computed bytes under the
// bytes written over them.
class CWrittenFile : public IByteSource {
public:
    explicit CWrittenFile(uint64_t n) : n_(n) {}
    uint64_t size() const override { return n_; }
    bool read(uint64_t pos, size_t len, uint8_t* d) const override {
        if (pos > n_ || len > n_ - pos) return false;
        for (size_t i = 0; i < len; ++i) {
            auto it = written.find(pos + i);
            d[i] = it == written.end() ? computedByte(pos + i) : it->second;
        }
        return true;
    }
    std::map<uint64_t, uint8_t> written;

private:
    uint64_t n_;
};

std::vector<uint8_t> bytesAt(const CSpanReader& r, uint64_t pos, size_t n) {
    std::vector<uint8_t> out(n);
    EXPECT_EQ(r.read(pos, n, out.data()), n);
    return out;
}

std::vector<uint8_t> computed(uint64_t pos, size_t n) {
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = computedByte(pos + i);
    return out;
}

}  // namespace

TEST(BlockWindow, ReadsTheBlockAtItsFileOffsetsAndNothingOutside) {
    auto file = std::make_shared<CComputedSource>(kFileSize);
    auto window = CRangeSource::over(file, kBlockAt, kBlockLength);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->size(), kBlockLength);
    EXPECT_EQ(window->offset(), kBlockAt);
    uint8_t b[8] = {};
    // The first and last bytes, and bytes across the 5 GiB mark.
    ASSERT_TRUE(window->read(0, 4, b));
    EXPECT_EQ(std::vector<uint8_t>(b, b + 4), computed(kBlockAt, 4));
    ASSERT_TRUE(window->read(kBlockLength - 8, 8, b));
    EXPECT_EQ(std::vector<uint8_t>(b, b + 8), computed(kBlockAt + kBlockLength - 8, 8));
    ASSERT_TRUE(window->read(kGiB - 7, 8, b));
    EXPECT_EQ(std::vector<uint8_t>(b, b + 8), computed(5 * kGiB - 4, 8));
    // Not past the block's end, though the file goes on.
    EXPECT_FALSE(window->read(kBlockLength - 3, 4, b));
    EXPECT_FALSE(window->read(kBlockLength + 1, 0, b));
    EXPECT_TRUE(window->read(kBlockLength, 0, b));
    EXPECT_FALSE(window->read(UINT64_MAX - 1, 4, b));
    // Windows that the file does not hold, also where a sum would wrap.
    EXPECT_FALSE(CRangeSource::over(file, kFileSize - 4, 5));
    EXPECT_FALSE(CRangeSource::over(file, kFileSize + 1, 0));
    EXPECT_FALSE(CRangeSource::over(file, UINT64_MAX - 2, 8));
    EXPECT_FALSE(CRangeSource::over(file, 8, UINT64_MAX - 2));
    EXPECT_FALSE(CRangeSource::over(nullptr, 0, 0));
    EXPECT_TRUE(CRangeSource::over(file, kFileSize, 0));
    EXPECT_TRUE(CRangeSource::over(file, 0, kFileSize));
    // A window over bytes in memory hands out its part of them.
    auto memory = std::make_shared<CMemorySource>(std::vector<uint8_t>{1, 2, 3, 4, 5});
    auto part = CRangeSource::over(memory, 2, 2);
    ASSERT_TRUE(part && part->memory());
    EXPECT_EQ(part->memory()[0], 3);
}

TEST(BlockWindow, OverwritesAreWrittenAtTheirFileOffsetsAndTheHistoryKeepsTheOldBytes) {
    auto file = std::make_shared<CWrittenFile>(kFileSize);
    auto window = CRangeSource::over(file, kBlockAt, kBlockLength);
    CDocument d;
    ASSERT_EQ(d.open(window, {4096, 64 * 4096}), 1);
    ASSERT_EQ(d.size(), kBlockLength);
    const std::vector<uint8_t> headBefore = bytesAt(d, 0, 16), tailBefore = bytesAt(d, kBlockLength - 16, 16);
    EXPECT_EQ(headBefore, computed(kBlockAt, 16));
    saveplan::BlockInPlace plan;
    ASSERT_TRUE(saveplan::planBlockInPlace(d.pieces(), kBlockAt, kBlockLength, kFileSize, &plan));
    EXPECT_TRUE(plan.ranges.empty());  // nothing to write
    // An overwrite at the block's first byte, one across the 5 GiB mark and
    // one at its last byte.
    d.writeByte(0, 0xA5);
    d.write(kGiB - 5, 3, "xyz");
    d.writeByte(kBlockLength - 1, 0x5A);
    ASSERT_TRUE(saveplan::planBlockInPlace(d.pieces(), kBlockAt, kBlockLength, kFileSize, &plan));
    EXPECT_EQ(plan.ranges, (std::vector<CChangedRange>{{0, 1}, {kGiB - 5, 3}, {kBlockLength - 1, 1}}));
    EXPECT_EQ(plan.fileRanges, (std::vector<CChangedRange>{
                                   {kBlockAt, 1}, {kBlockAt + kGiB - 5, 3}, {kBlockAt + kBlockLength - 1, 1}}));
    EXPECT_EQ(plan.bytes, 5u);
    // Written as a save does: old bytes kept first, then the file changed.
    ASSERT_EQ(d.pieces().keepOldBytes(plan.ranges), 1);
    for (size_t i = 0; i < plan.ranges.size(); ++i)
        for (uint64_t k = 0; k < plan.ranges[i].length; ++k)
            file->written[plan.fileRanges[i].offset + k] = d.byteAt(plan.ranges[i].offset + k);
    d.pieces().wroteInPlace(true);
    EXPECT_TRUE(d.atSavedState());
    EXPECT_EQ(file->written.size(), 5u);
    EXPECT_EQ(file->written.at(kBlockAt), 0xA5);
    EXPECT_EQ(file->written.at(kBlockAt + kGiB - 4), 'y');
    EXPECT_EQ(file->written.at(kBlockAt + kBlockLength - 1), 0x5A);
    EXPECT_EQ(d.byteAt(0), 0xA5);  // the document reads the file as written
    // Undone, the document has its loaded bytes, not the file's new ones.
    while (d.canUndo()) d.undo();
    EXPECT_EQ(bytesAt(d, 0, 16), headBefore);
    EXPECT_EQ(bytesAt(d, kBlockLength - 16, 16), tailBefore);
    EXPECT_EQ(bytesAt(d, kGiB - 5, 3), computed(kBlockAt + kGiB - 5, 3));
}

TEST(BlockWindow, OtherChangesAreNotWrittenInPlace) {
    auto file = std::make_shared<CComputedSource>(kFileSize);
    CDocument d;
    ASSERT_EQ(d.open(CRangeSource::over(file, kBlockAt, kBlockLength)), 1);
    saveplan::BlockInPlace plan;
    // The file no longer holds the block (it shrank), or holds it elsewhere.
    EXPECT_FALSE(saveplan::planBlockInPlace(d.pieces(), kBlockAt, kBlockLength, kBlockAt + 10, &plan));
    EXPECT_FALSE(saveplan::planBlockInPlace(d.pieces(), UINT64_MAX - 4, kBlockLength, kFileSize, &plan));
    // A size change, or bytes of the block moved within it.
    d.insertByte(kGiB, 1);
    EXPECT_FALSE(saveplan::planBlockInPlace(d.pieces(), kBlockAt, kBlockLength, kFileSize, &plan));
    d.undo();
    ASSERT_EQ(d.rotate(0, 10, 20), 1);
    EXPECT_FALSE(saveplan::planBlockInPlace(d.pieces(), kBlockAt, kBlockLength, kFileSize, &plan));
    d.undo();
    ASSERT_TRUE(saveplan::planBlockInPlace(d.pieces(), kBlockAt, kBlockLength, kFileSize, &plan));
    EXPECT_TRUE(plan.ranges.empty());
}
