// What the edit history costs, against a baseline in the same run, rounds
// interleaved:
//   1. a one-byte insert (and the remove that restores the size) at offset 0
//      of 256 MiB, recorded, against the same edits unrecorded;
//   2. undoing and redoing a Replace All of one million hits in 64 MiB,
//      against a memcpy of 64 MiB: once with hits that hold the same bytes
//      (match case on) and once with hits that differ (match case off: the
//      pattern in every mix of upper and lower case), the order of the
//      memcpy and the undo/redo alternating round by round.
//   build/native/bench_history [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "document/ByteStore.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Series {
    const char* name;
    std::vector<double> ms;
    double median() {
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    void print() {
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        std::printf("  %-34s min %8.3f  median %8.3f  max %8.3f ms\n", name, v.front(), v[v.size() / 2], v.back());
    }
};

void fillStore(CByteStore& s, uint32_t docSize, uint8_t value) {
    CByteStore::Unrecorded quiet(s);
    s.create(docSize + 1);
    s.overwriteFilled(0, docSize, [&](uint8_t* at) {
        std::memset(at, value, docSize);
        return true;
    });
}

// Edits per timed sample: each one moves 256 MiB.
constexpr int kEdits = 8;

double timeEdits(CByteStore& s) {
    auto t0 = Clock::now();
    for (int i = 0; i < kEdits; ++i) {
        if (i % 2 == 0) s.insertByte(0, 0x41);
        else s.remove(0, 1);
    }
    return msSince(t0) / kEdits;
}

void insertAtFront(int rounds) {
    constexpr uint32_t kSize = 256u << 20;
    CByteStore plain, recorded;
    fillStore(plain, kSize, 0x5A);
    fillStore(recorded, kSize, 0x5A);
    Series a{"insert/remove, unrecorded"}, b{"insert/remove, recorded"};
    for (int r = 0; r < rounds; ++r) {
        // Alternate which side goes first.
        if (r % 2) b.ms.push_back(timeEdits(recorded));
        {
            CByteStore::Unrecorded quiet(plain);
            a.ms.push_back(timeEdits(plain));
        }
        if (r % 2 == 0) b.ms.push_back(timeEdits(recorded));
    }
    std::printf("one-byte insert/remove at offset 0 of 256 MiB (%u steps recorded):\n",
                recorded.history().undoCount());
    a.print();
    b.print();
    std::printf("  recorded / unrecorded (medians): %.3f\n", b.median() / a.median());
}

void undoReplaceAll(int rounds, bool hitsDiffer) {
    constexpr uint32_t kSize = 64u << 20;
    constexpr uint32_t kHits = 1000000;
    const uint32_t stride = kSize / kHits;  // 67 bytes
    CByteStore s;
    fillStore(s, kSize, 'x');
    std::vector<uint32_t> at(kHits);
    for (uint32_t i = 0; i < kHits; ++i) at[i] = i * stride;
    {
        CByteStore::Unrecorded quiet(s);
        for (uint32_t i = 0; i < kHits; ++i) {
            // With match case off the hits are "abcd" in the 16 mixes of case.
            char hit[4] = {'a', 'b', 'c', 'd'};
            if (hitsDiffer)
                for (int k = 0; k < 4; ++k)
                    if (i >> k & 1) hit[k] = char(hit[k] - 'a' + 'A');
            s.write(at[i], 4, hit);
        }
    }
    s.replaceRanges(at.data(), kHits, 4, "ABCDE", 5);
    std::printf("undo of a Replace All of %u hits (4 -> 5 bytes) in 64 MiB, %s, %llu bytes of history:\n", kHits,
                hitsDiffer ? "hits that differ (match case off)" : "hits alike (match case on)",
                static_cast<unsigned long long>(s.history().bytes()));
    std::vector<uint8_t> from(kSize, 1), to(kSize, 2);
    Series a{"memcpy of 64 MiB"}, b{"undo"}, c{"redo"};
    for (int r = 0; r < rounds; ++r) {
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == (r % 2 == 0)) {
                auto t0 = Clock::now();
                std::memcpy(to.data(), from.data(), kSize);
                a.ms.push_back(msSince(t0));
                from[r % kSize] ^= to[(r * 7) % kSize];
            } else {
                auto t0 = Clock::now();
                if (!s.undo()) std::printf("undo failed\n");
                b.ms.push_back(msSince(t0));
                t0 = Clock::now();
                if (!s.redo()) std::printf("redo failed\n");
                c.ms.push_back(msSince(t0));
            }
        }
    }
    a.print();
    b.print();
    c.print();
    std::printf("  undo / memcpy (medians): %.3f, redo / memcpy: %.3f\n", b.median() / a.median(),
                c.median() / a.median());
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    insertAtFront(rounds);
    undoReplaceAll(rounds, false);
    undoReplaceAll(rounds, true);
    return 0;
}
