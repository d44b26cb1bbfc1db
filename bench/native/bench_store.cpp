// Single-byte insert and remove at offset 0 of a 256 MiB document (a file
// read whole: one piece of its bytes in memory), each a step of its own,
// against a bare memmove of the same size that alternates its direction as
// the edits do (up for an insert, down for a remove): what the same edit
// costs in one block of memory. The two sides take turns round by round;
// min, median and max of the time per edit are printed.
//   build/native/bench_store [rounds, default 15] [edits per round, default 8]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "document/Document.h"

namespace {

constexpr uint32_t kSize = 256u << 20;

double seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Range {
    double min, median, max;
};

Range rangeOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return {v.front(), n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.back()};
}

volatile uint8_t sink;

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    const int edits = argc > 2 ? (std::atoi(argv[2]) + 1) / 2 * 2 : 8;  // even: the size comes back
    if (rounds < 1 || edits < 2) return 2;
    auto* block = static_cast<uint8_t*>(std::malloc(kSize + 1));
    auto bytes = std::make_shared<CMemorySource>(size_t(kSize));
    if (!block || !bytes->data()) {
        std::printf("could not allocate 2 x 256 MiB\n");
        return 1;
    }
    std::memset(block, 0x5A, kSize + 1);
    std::memset(bytes->data(), 0x5A, kSize);
    CDocument document;
    if (!document.open(bytes)) return 1;
    std::vector<double> bare, edit, ratio;
    for (int round = 0; round < rounds; ++round) {
        double b = 0, e = 0;
        for (int side = 0; side < 2; ++side) {
            double t0 = seconds();
            if ((side == 0) == (round % 2 == 0)) {
                for (int i = 0; i < edits; ++i) {
                    if (i % 2 == 0) std::memmove(block + 1, block, kSize);
                    else std::memmove(block, block + 1, kSize);
                    sink = block[i & 1023];
                }
                b = (seconds() - t0) / edits;
            } else {
                for (int i = 0; i < edits; ++i) {
                    if (i % 2 == 0) document.insertByte(0, 0x41);
                    else document.remove(0, 1);
                    sink = document.byteAt(i & 1023);
                }
                e = (seconds() - t0) / edits;
            }
        }
        bare.push_back(b);
        edit.push_back(e);
        ratio.push_back(e / b);
    }
    if (document.size() != kSize || document.byteAt(0) != 0x5A) {
        std::printf("the edits did not give the document back\n");
        return 1;
    }
    Range rb = rangeOf(bare), re = rangeOf(edit), rr = rangeOf(ratio);
    std::printf("256 MiB, %d rounds of %d edits (%zu steps recorded), us per edit:\n", rounds, edits,
                document.history().undoCount());
    std::printf("  memmove up/down        min %10.2f  median %10.2f  max %10.2f\n", rb.min * 1e6, rb.median * 1e6,
                rb.max * 1e6);
    std::printf("  insertByte/remove      min %10.2f  median %10.2f  max %10.2f\n", re.min * 1e6, re.median * 1e6,
                re.max * 1e6);
    std::printf("  ratio edit / memmove   min %10.3g  median %10.3g  max %10.3g\n", rr.min, rr.median, rr.max);
    std::free(block);
    return 0;
}
