// The file sources of the piece store under Wine: ReadFile and mapped views
// at 64-bit offsets, past 4 GiB of a sparse file, the sharing a held file
// is opened with, and a piece store reading through them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/FileSource.h"
#include "document/PieceStore.h"
#include "harness/Harness.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A refused read is recorded as a failure but does not stop the test. The buffer then goes back
// zero-filled at its full length, so the comparison that follows stays within bounds.
Bytes readAll(const IByteSource& s, uint64_t pos, size_t len) {
    Bytes out(len);
    EXPECT_TRUE(s.read(pos, len, out.data()));
    return out;
}

class FileSources : public ::testing::Test {
protected:
    harness::TempDir dir;
};

TEST_F(FileSources, BothKindsReadEveryOffsetAndRefuseRangesOutside) {
    // Three full views of 1 MiB and a last one of only 17 bytes.
    const Bytes bytes = harness::pattern((3u << 20) + 17, 5);
    const std::string path = dir.write("plain.bin", bytes);
    auto byRead = CFileSource::open(path.c_str());
    auto byMap = CMappedFileSource::open(path.c_str(), FILE_SHARE_READ, 1u << 20, 2);
    ASSERT_TRUE(byRead && byMap);
    for (const IByteSource* s : {static_cast<const IByteSource*>(byRead.get()), static_cast<const IByteSource*>(byMap.get())}) {
        // The 9-byte reads are placed around the borders: the one at 1048573 takes three bytes
        // from the first view and six from the second, the one at 3145727 takes one byte before
        // the short view and eight inside it.
        EXPECT_EQ(s->size(), bytes.size());
        // Across view borders, the short last view, the last byte.
        for (uint64_t pos : {uint64_t(0), uint64_t(1u << 20) - 3, uint64_t(3u << 20) - 1, uint64_t(bytes.size()) - 9}) {
            Bytes got = readAll(*s, pos, 9);
            EXPECT_TRUE(std::equal(got.begin(), got.end(), bytes.begin() + pos)) << pos;
        }
        Bytes whole = readAll(*s, 0, bytes.size());
        EXPECT_EQ(whole, bytes);
        // The start is valid here and only the second byte lies outside, so the end of the range
        // has to be checked too.
        EXPECT_FALSE(s->read(bytes.size() - 1, 2, whole.data()));
        // A length of zero does not excuse a start past the end.
        EXPECT_FALSE(s->read(bytes.size() + 1, 0, whole.data()));
    }
    EXPECT_FALSE(CFileSource::open(dir.path("absent.bin").c_str()));
    EXPECT_FALSE(CMappedFileSource::open(dir.path("absent.bin").c_str()));
}

TEST_F(FileSources, ASparseFilePastFourGibIsReadAtItsOffsets) {
    const std::string path = dir.path("sparse.bin");
    // Cut to 32 bits this offset would be 1 GiB + 3, which lies in the gap and reads as zeros, so
    // a lost high half shows up as missing letters.
    const uint64_t beyond = (5ull << 30) + 3;
    {
        HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        LARGE_INTEGER at;
        at.QuadPart = LONGLONG(beyond);
        DWORD wrote = 0;
        // Seeking past the end and writing there extends the file, and the gap reads as zeros.
        bool ok = SetFilePointerEx(f, at, nullptr, FILE_BEGIN) && WriteFile(f, "VELMOR", 6, &wrote, nullptr);
        CloseHandle(f);
        if (!ok) GTEST_SKIP() << "cannot make a 5 GiB sparse file here";
    }
    auto byRead = CFileSource::open(path.c_str());
    auto byMap = CMappedFileSource::open(path.c_str());
    ASSERT_TRUE(byRead && byMap);
    for (const IByteSource* s : {static_cast<const IByteSource*>(byRead.get()), static_cast<const IByteSource*>(byMap.get())}) {
        EXPECT_EQ(s->size(), beyond + 6);
        EXPECT_EQ(readAll(*s, beyond - 2, 8), (Bytes{0, 0, 'V', 'E', 'L', 'M', 'O', 'R'}));
        EXPECT_EQ(readAll(*s, 4ull << 30, 4), (Bytes{0, 0, 0, 0}));
    }
    // The piece store over it: an edit past 4 GiB, read back across it.
    CPieceStore store;
    ASSERT_EQ(store.open(byRead), 1);
    // The insert splits the word after "VEL", leaving eight bytes from beyond to the new end. With
    // the zero before them that makes the 9 bytes read below, although 10 are asked for.
    ASSERT_EQ(store.insert(beyond + 3, 2, "--"), 1);
    Bytes got(10);
    ASSERT_EQ(store.read(beyond - 1, 10, got.data()), 9u);  // to the end
    got.resize(9);
    EXPECT_EQ(got, (Bytes{0, 'V', 'E', 'L', '-', '-', 'M', 'O', 'R'}));
    // Shows that the short count came from the end of the document and not from a failed read.
    EXPECT_FALSE(store.takeReadError());
    // The store reads through the same source, so the test's pointers and the store all let go
    // before the file is deleted; a view still mapped would make the delete fail.
    byRead.reset();
    byMap.reset();
    store.reset();
    EXPECT_TRUE(DeleteFileA(path.c_str()));
}

TEST_F(FileSources, AFileHeldWithoutWriteSharingCannotBeWrittenByAnotherProgram) {
    const std::string path = dir.write("held.bin", harness::pattern(4096));
    {
        auto held = CFileSource::open(path.c_str(), FILE_SHARE_READ);
        ASSERT_TRUE(held);
        // This handle shares both reading and writing, so the refusal can only come from the
        // sharing the source was opened with.
        HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
        if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
        // Readers are welcome.
        HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(reader, INVALID_HANDLE_VALUE);
        if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
    }
    // Let go with the source: now it can be written and removed.
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE);
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
}

}  // namespace
