// What the piece store's edits cost at any size, against the same edit of a
// 1 KiB document in the same run, and what reading a file through the page
// cache costs against a bare read loop; rounds interleaved, min/median/max:
//   1. a one-byte insert at offset 0 of 4 GiB against 1 KiB;
//   2. a cut of 64 MiB from 256 MiB (with its undo record), its undo, and a
//      move of 100 MiB by 56 MiB, each against the same cut to scale
//      (1/4 of the document at 1/4 of it, 100/256 moved by 56/256) of 1 KiB;
//   3. a span walk of 4 GiB through the page cache against a read loop of
//      the same source into one reused buffer, reading as much per call as
//      the cache reads ahead (kRunBytes);
//   4. a Replace All of a million hits (4 bytes by 5) in 64 MiB and its
//      undo, against a memcpy of the 64 MiB (the floor of any pass that
//      moves the document's bytes).
// The sources compute their bytes (copies from a 1 MiB block), so no disk
// is involved and the documents take no memory.
//   build/native/bench_pieces [rounds]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "../common/Interleave.h"
#include "document/PieceStore.h"

namespace {

constexpr uint64_t KiB = 1ull << 10, MiB = 1ull << 20, GiB = 1ull << 30;

// A source of any size whose bytes repeat a 1 MiB block: a read is a memcpy.
class CPatternSource : public IByteSource {
public:
    explicit CPatternSource(uint64_t n) : n_(n), block_(MiB) {
        for (size_t i = 0; i < block_.size(); ++i) block_[i] = uint8_t(i * 131 + (i >> 9));
    }
    uint64_t size() const override { return n_; }
    bool read(uint64_t pos, size_t len, uint8_t* d) const override {
        if (pos > n_ || len > n_ - pos) return false;
        while (len) {
            const size_t at = size_t(pos % MiB), n = std::min<size_t>(len, MiB - at);
            std::memcpy(d, block_.data() + at, n);
            d += n, pos += n, len -= n;
        }
        return true;
    }

private:
    uint64_t n_;
    std::vector<uint8_t> block_;
};

std::unique_ptr<CPieceStore> storeOf(uint64_t size) {
    auto s = std::make_unique<CPieceStore>();
    s->open(std::make_shared<CPatternSource>(size));
    return s;
}

// A contender that times one store operation; prepare undoes the last one
// (untimed) so every round starts from the same document.
Contender edit(const char* name, CPieceStore& s, std::function<void(CPieceStore&)> op) {
    return {name, [&s, op] { op(s); }, [&s] {
                while (s.canUndo()) s.undo();
            }, {}};
}

Contender undoOf(const char* name, CPieceStore& s, std::function<void(CPieceStore&)> op) {
    return {name, [&s] { s.undo(); }, [&s, op] {
                while (s.canUndo()) s.undo();
                op(s);
            }, {}};
}

volatile uint64_t gSink;

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 301;
    std::printf("bench_pieces: %d rounds, times per operation\n", rounds);

    {
        auto big = storeOf(4 * GiB), small = storeOf(KiB);
        auto insert = [](CPieceStore& s) { s.insertByte(0, 'x'); };
        std::vector<Contender> c{edit("insert 1 byte at 0, 1 KiB", *small, insert),
                                 edit("insert 1 byte at 0, 4 GiB", *big, insert)};
        interleave(c, rounds);
        reportMicro("1. one-byte insert at offset 0", c);
    }
    {
        auto big = storeOf(256 * MiB), small = storeOf(KiB);
        auto cutBig = [](CPieceStore& s) { s.remove(64 * MiB, 64 * MiB); };
        auto cutSmall = [](CPieceStore& s) { s.remove(256, 256); };
        auto moveBig = [](CPieceStore& s) { s.rotate(10 * MiB, 110 * MiB, 166 * MiB); };
        auto moveSmall = [](CPieceStore& s) { s.rotate(40, 440, 664); };
        std::vector<Contender> c{edit("cut 256 B of 1 KiB", *small, cutSmall),
                                 edit("cut 64 MiB of 256 MiB", *big, cutBig)};
        interleave(c, rounds);
        reportMicro("2a. cut with its undo record", c);
        {
            // Memory of one cut and its record in a fresh document.
            auto fresh = storeOf(256 * MiB);
            const size_t nodes = pieces::liveNodes();
            cutBig(*fresh);
            std::printf("  the cut and its record: %zu new nodes of %zu bytes, %llu bytes added\n",
                        pieces::liveNodes() - nodes, sizeof(pieces::Node),
                        (unsigned long long)fresh->history().addedBytes());
        }
        std::vector<Contender> u{undoOf("undo of the cut, 1 KiB", *small, cutSmall),
                                 undoOf("undo of the cut, 256 MiB", *big, cutBig)};
        interleave(u, rounds);
        reportMicro("2b. undo of the cut", u);
        std::vector<Contender> m{edit("move 400 B by 224 B, 1 KiB", *small, moveSmall),
                                 edit("move 100 MiB by 56 MiB, 256 MiB", *big, moveBig)};
        interleave(m, rounds);
        reportMicro("2c. block move", m);
    }
    {
        const uint64_t n = 4 * GiB;
        auto source = std::make_shared<CPatternSource>(n);
        CPieceStore s;
        s.open(source);
        // The floor reads as much per call as the cache reads ahead.
        const size_t page = CPageCache::kRunBytes;
        std::vector<uint8_t> buffer(page);
        // Both sides look at the first word of every span of bytes they get.
        std::vector<Contender> c{
            {"bare read loop into one buffer",
             [&] {
                 uint64_t sum = 0;
                 for (uint64_t pos = 0; pos < n; pos += page) {
                     source->read(pos, size_t(std::min<uint64_t>(page, n - pos)), buffer.data());
                     uint64_t w;
                     std::memcpy(&w, buffer.data(), 8);
                     sum += w;
                 }
                 gSink = sum;
             },
             nullptr,
             {}},
            {"span walk through the page cache",
             [&] {
                 uint64_t sum = 0;
                 s.forEachSpan(0, n, [&](const uint8_t* d, size_t len) {
                     uint64_t w = 0;
                     std::memcpy(&w, d, std::min<size_t>(len, 8));
                     sum += w;
                     return true;
                 });
                 gSink = sum;
             },
             nullptr,
             {}}};
        const int walks = rounds > 7 ? 7 : rounds;
        interleave(c, walks);
        report("3. walk of 4 GiB", c, 0, double(n));
        std::printf("  page cache: %zu KiB pages, %zu MiB budget, %zu KiB held\n", CPageCache::kDefaultPageSize >> 10,
                    size_t(CPageCache::kDefaultBudget >> 20), s.fileCache()->bytesHeld() >> 10);
    }
    {
        const uint32_t n = 64u << 20, hits = 1000000;
        std::vector<uint64_t> at64(hits);
        for (uint32_t i = 0; i < hits; ++i) at64[i] = uint64_t(i) * (n / hits);
        auto pieceDoc = storeOf(n);
        std::vector<uint8_t> from(n, 1), to(n, 2);
        const char* with = "VELMO";
        auto copyFloor = [&](const char* name) {
            return Contender{name, [&] { std::memcpy(to.data(), from.data(), n); }, nullptr, {}};
        };
        std::vector<Contender> c{
            copyFloor("memcpy of 64 MiB"),
            {"piece store", [&] { pieceDoc->replaceRanges(at64.data(), hits, 4, with, 5); },
             [&] {
                 while (pieceDoc->canUndo()) pieceDoc->undo();
             },
             {}}};
        interleave(c, rounds > 7 ? 7 : rounds);
        report("4a. replace all, a million hits in 64 MiB", c, 0);
        std::vector<Contender> u{
            copyFloor("memcpy of 64 MiB"),
            {"undo, piece store", [&] { pieceDoc->undo(); },
             [&] {
                 while (pieceDoc->canUndo()) pieceDoc->undo();
                 pieceDoc->replaceRanges(at64.data(), hits, 4, with, 5);
             },
             {}}};
        interleave(u, rounds > 7 ? 7 : rounds);
        reportMicro("4b. undo of it", u);
        while (pieceDoc->canUndo()) pieceDoc->undo();
        pieceDoc->clearHistory();
        const size_t nodes = pieces::liveNodes();
        pieceDoc->replaceRanges(at64.data(), hits, 4, with, 5);
        std::printf("  the piece store after it: %zu pieces, %zu new nodes of %zu bytes\n", pieceDoc->pieceCount(),
                    pieces::liveNodes() - nodes, sizeof(pieces::Node));
    }
    return 0;
}
