// The byte store: one buffer, one end slot, every operation at its edges.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "document/ByteStore.h"

namespace {

// Checks CByteStore through its public calls, on small stores compared byte for byte. fill creates
// a store and writes the given bytes, the last of which stands as the end slot; a test then edits
// it and contents copies the buffer out. A store without a buffer reports size 0xFFFFFFFF, which
// contents turns into an empty vector. FailAllocations uses the shared failing flag to make
// allocations fail for the length of a scope.
std::vector<uint8_t> contents(const CByteStore& s) {
    if (s.getSize() == 0xFFFFFFFFu) return {};
    return std::vector<uint8_t>(s.data(), s.data() + s.getSize());
}

// Returns void because ASSERT_EQ needs it; a failed create leaves fill but not the calling test.
void fill(CByteStore& s, std::vector<uint8_t> bytes) {
    ASSERT_EQ(s.create(uint32_t(bytes.size())), 1);
    s.write(0, uint32_t(bytes.size()), bytes.data());
}

// Fails every allocation while armed.
bool failing = false;
bool gate(uint32_t) { return !failing; }

// The gate is set on the class, not on one store, so the destructor must lift it or later tests
// would keep it.
struct FailAllocations {
    FailAllocations() { failing = true; CByteStore::setAllocGate(gate); }
    ~FailAllocations() { failing = false; CByteStore::setAllocGate(nullptr); }
};

}  // namespace

TEST(ByteStore, NewStoreIsOneZeroEndSlot) {
    CByteStore s;
    EXPECT_EQ(s.getSize(), 0xFFFFFFFFu);
    EXPECT_EQ(s.getKind(), -1);
    // Nothing is written after this, so the zero checked below comes from create itself.
    ASSERT_EQ(s.create(1), 1);
    EXPECT_EQ(s.getKind(), 0);
    EXPECT_EQ(contents(s), (std::vector<uint8_t>{0}));
}

TEST(ByteStore, InsertAtTheEndSlotAppends) {
    CByteStore s;
    fill(s, {1, 2, 0});
    // Position 2 is the end slot of this store: the 9 goes in before it and the 0 moves up to
    // index 3.
    ASSERT_EQ(s.insertByte(2, 9), 1);
    EXPECT_EQ(contents(s), (std::vector<uint8_t>{1, 2, 9, 0}));
    ASSERT_EQ(s.insertByte(0, 7), 1);
    EXPECT_EQ(contents(s), (std::vector<uint8_t>{7, 1, 2, 9, 0}));
}

TEST(ByteStore, InsertBlockMovesTheRestUp) {
    CByteStore s;
    fill(s, {1, 2, 3, 0xEE});
    const uint8_t src[] = {7, 8};
    ASSERT_EQ(s.insert(1, 2, src), 1);
    EXPECT_EQ(contents(s), (std::vector<uint8_t>{1, 7, 8, 2, 3, 0xEE}));
    EXPECT_EQ(s.insert(1, 0, src), 1);  // count 0: unchanged, reports 1
    EXPECT_EQ(s.getSize(), 6u);
    EXPECT_EQ(s.insert(1, 2, nullptr), 0);  // null source
    EXPECT_EQ(s.getSize(), 6u);
}

TEST(ByteStore, InsertFromItsOwnBufferCopiesTheOldBytes) {
    CByteStore s;
    fill(s, {1, 2, 3, 0});
    // The source lies in the buffer being shifted, so the copy must give the bytes as they were
    // before the move.
    ASSERT_EQ(s.insert(0, 3, s.data()), 1);
    EXPECT_EQ(contents(s), (std::vector<uint8_t>{1, 2, 3, 1, 2, 3, 0}));
}

TEST(ByteStore, RemoveKeepsTheEndSlotByte) {
    CByteStore s;
    fill(s, {1, 2, 3, 4, 5, 0xAA});
    ASSERT_EQ(s.remove(1, 2), 1);
    // Bytes 3..4 moved down; the last two bytes were cut, the new end slot
    // holds the stale byte that stood there.
    EXPECT_EQ(contents(s), (std::vector<uint8_t>{1, 4, 5, 4}));
}

TEST(ByteStore, RemovingTheLastBytesMovesNothing) {
    CByteStore s;
    fill(s, {1, 2, 3, 4, 0xAA});
    // The size drops from 5 to 3, and the 3 at index 2 becomes the end slot.
    ASSERT_EQ(s.remove(2, 2), 1);  // pos + count = size - 1
    EXPECT_EQ(contents(s), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(ByteStore, GrowingAfterARemovalGivesZeros) {
    CByteStore s;
    fill(s, {1, 2, 3, 4, 0});
    // Leaves {3, 4, 3}, with a stale byte at index 2. growBy then clears only the two bytes it
    // adds.
    ASSERT_EQ(s.remove(0, 2), 1);
    ASSERT_EQ(s.growBy(2), 1);
    EXPECT_EQ(contents(s), (std::vector<uint8_t>{3, 4, 3, 0, 0}));
}

TEST(ByteStore, ReadAndWriteOutsideTheBufferDoNothing) {
    CByteStore s;
    fill(s, {1, 2, 3});
    uint8_t dest[4] = {9, 9, 9, 9};
    // 2 + 2 passes the size of 3, and the read is refused whole: not even the byte at index 2 is
    // copied.
    s.read(2, 2, dest);  // reaches past the end
    EXPECT_EQ(dest[0], 9);
    // In 32 bits 0xFFFFFFFF + 2 is 1, which a check of the sum alone would take as in range.
    s.read(0xFFFFFFFFu, 2, dest);  // would wrap around
    EXPECT_EQ(dest[0], 9);
    s.read(1, 2, dest);
    EXPECT_EQ(dest[0], 2);
    EXPECT_EQ(dest[1], 3);
    s.writeByte(3, 7);
    s.writeByte(0xFFFFFFFFu, 7);
    const uint8_t src[2] = {5, 5};
    s.write(2, 2, src);
    EXPECT_EQ(contents(s), (std::vector<uint8_t>{1, 2, 3}));
    s.write(1, 2, src);
    s.writeByte(0, 8);
    EXPECT_EQ(contents(s), (std::vector<uint8_t>{8, 5, 5}));
    // Index 3 is one past the end, so the second argument comes back.
    EXPECT_EQ(s.byteAt(3, 0x42), 0x42);
}

TEST(ByteStore, ResizeZeroFillsOnlyTheGrownPart) {
    CByteStore s;
    fill(s, {1, 2, 3});
    ASSERT_EQ(s.resize(5), 1);
    EXPECT_EQ(contents(s), (std::vector<uint8_t>{1, 2, 3, 0, 0}));
    ASSERT_EQ(s.resize(2), 1);
    EXPECT_EQ(contents(s), (std::vector<uint8_t>{1, 2}));
}

TEST(ByteStore, FailedAllocationsLeaveTheStoreAsItWas) {
    CByteStore s;
    fill(s, {1, 2, 3});
    {
        FailAllocations off;
        const uint8_t src[2] = {7, 7};
        EXPECT_EQ(s.resize(10), 0);
        EXPECT_EQ(s.growBy(1), 0);
        EXPECT_EQ(s.insertByte(0, 9), 0);
        EXPECT_EQ(s.insert(0, 2, src), 0);
        EXPECT_EQ(s.remove(0, 1), 0);  // refused before any byte moves
        EXPECT_EQ(contents(s), (std::vector<uint8_t>{1, 2, 3}));
        // create releases first: the store is then without buffer.
        EXPECT_EQ(s.create(4), 0);
    }
    EXPECT_EQ(s.getSize(), 0xFFFFFFFFu);
}

TEST(ByteStore, AStoreWithoutBufferReadsNothingAndRefusesInserts) {
    CByteStore s;  // no buffer yet
    uint8_t dest = 5;
    s.read(0, 1, &dest);
    EXPECT_EQ(dest, 5);
    s.writeByte(0, 1);
    EXPECT_EQ(s.remove(0, 1), 1);
    EXPECT_EQ(s.insertByte(0, 1), 0);
    EXPECT_EQ(s.insert(0, 1, &dest), 0);
    EXPECT_EQ(s.getSize(), 0xFFFFFFFFu);
    // growBy on a store without buffer: the size wraps to delta - 1.
    ASSERT_EQ(s.growBy(3), 1);
    // 0xFFFFFFFF + 3 wraps to 2, hence two zero bytes.
    EXPECT_EQ(contents(s), (std::vector<uint8_t>{0, 0}));
}
