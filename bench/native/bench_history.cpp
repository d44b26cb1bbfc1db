// What the edit history costs, against a baseline in the same run: undoing
// and redoing a Replace All of one million hits in a 64 MiB document (a file
// read whole), against a memcpy of 64 MiB, the order of the memcpy and the
// undo/redo alternating round by round.
//   build/native/bench_history [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "document/Document.h"

namespace {

using Clock = std::chrono::steady_clock;

double usSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

// One contender's timings in microseconds, one entry per round. The statistics sort a copy, so the
// samples stay in the order they were taken.
struct Series {
    const char* name;
    std::vector<double> us;
    double median() {
        std::vector<double> v = us;
        std::sort(v.begin(), v.end());
        // Needs at least one sample. With an even count this is the upper of the two middle
        // values: of 4 sorted samples, the third.
        return v[v.size() / 2];
    }
    void print() {
        std::vector<double> v = us;
        std::sort(v.begin(), v.end());
        std::printf("  %-34s min %10.3f  median %10.3f  max %10.3f us\n", name, v.front(), v[v.size() / 2], v.back());
    }
};

void undoReplaceAll(int rounds) {
    constexpr uint32_t kSize = 64u << 20;
    constexpr uint32_t kHits = 1000000;
    // Rounded down, so the last hit starts at 999999 * 67 = 66999933 and its 4 bytes still end
    // inside the 67108864 of the document.
    const uint32_t stride = kSize / kHits;  // 67 bytes
    auto bytes = std::make_shared<CMemorySource>(size_t(kSize));
    std::memset(bytes->data(), 'x', kSize);
    std::vector<uint32_t> at(kHits);
    for (uint32_t i = 0; i < kHits; ++i) {
        at[i] = i * stride;
        std::memcpy(bytes->data() + at[i], "abcd", 4);
    }
    CDocument doc;
    // The replacement is the document's latest edit, so the first undo in the loop takes back
    // exactly this step.
    if (!doc.open(bytes) || !doc.replaceRanges(at.data(), kHits, 4, "ABCDE", 5)) {
        std::printf("replace all failed\n");
        return;
    }
    std::printf("undo of a Replace All of %u hits (4 -> 5 bytes) in 64 MiB, %llu bytes counted by the history:\n",
                kHits, static_cast<unsigned long long>(doc.history().addedBytes()));
    std::vector<uint8_t> from(kSize, 1), to(kSize, 2);
    Series a{"memcpy of 64 MiB"}, b{"undo"}, c{"redo"};
    for (int r = 0; r < rounds; ++r) {
        for (int side = 0; side < 2; ++side) {
            // Even rounds copy first, odd rounds undo and redo first. Redo directly follows undo,
            // so each round leaves the document replaced again for the next.
            if ((side == 0) == (r % 2 == 0)) {
                auto t0 = Clock::now();
                std::memcpy(to.data(), from.data(), kSize);
                a.us.push_back(usSince(t0));
                // Outside the timed part: uses the copy's result and changes its next input, so
                // that the compiler cannot drop the memcpy.
                from[r % kSize] ^= to[(r * 7) % kSize];
            } else {
                auto t0 = Clock::now();
                if (!doc.undo()) std::printf("undo failed\n");
                b.us.push_back(usSince(t0));
                t0 = Clock::now();
                if (!doc.redo()) std::printf("redo failed\n");
                c.us.push_back(usSince(t0));
            }
        }
    }
    // Each hit grew by one byte, so the last one has moved by the 999999 hits before it, from
    // 66999933 to 67999932.
    if (doc.size() != uint64_t(kSize) + kHits || doc.byteAt(at[kHits - 1] + kHits - 1) != 'A') {
        std::printf("undo and redo did not give the replaced document back\n");
        return;
    }
    a.print();
    b.print();
    c.print();
    std::printf("  undo / memcpy (medians): %.3g, redo / memcpy: %.3g\n", b.median() / a.median(),
                c.median() / a.median());
}

}  // namespace

int main(int argc, char** argv) {
    // At least 3 rounds, also when atoi gives 0 for text that is no number, so the series are
    // never empty.
    int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    undoReplaceAll(rounds);
    return 0;
}
