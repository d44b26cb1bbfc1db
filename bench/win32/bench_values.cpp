// The value tools' bulk work against the bare memory operation of the same
// bytes, in the same run, interleaved and repeated (min / median / max):
//
//   bench_values.exe store [MiB, default 256]
//     a block move (one store rotation, at once and in chunks with a
//     progress callback) against a memmove of the span; the program's own
//     copy (values::copyBlock) against a memmove of the tail plus a memcpy of
//     the block; Enter Decimal's repeat fill (values::writeRepeated) against
//     memset; Append (values::appendFilled) against a memset of the bytes
//     appended. Every pair alternates its order round by round; short
//     operations run in batches so that no sample is below the clock.
//   bench_values.exe hexdump FILE OUT [runs, default 1]
//     the hexdump export of FILE's bytes at 16 bytes per line into OUT, as
//     the export writes it; prints "export seconds" per run, for
//     bench/hexdump_vs_xxd.sh to set against xxd in the same run. Also the
//     formatting alone and a plain WriteFile of a text of the same size.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/FileWriting.h"
#include "tools/Hexdump.h"
#include "tools/HexdumpFile.h"
#include "tools/MoveCopyPlan.h"
#include "tools/ValueFills.h"
#include "support/BenchSupport.h"

namespace {

struct Stats {
    std::vector<double> runs;
    double min() const { return *std::min_element(runs.begin(), runs.end()); }
    double median() const {
        std::vector<double> s = runs;
        std::sort(s.begin(), s.end());
        return s[s.size() / 2];
    }
    double max() const { return *std::max_element(runs.begin(), runs.end()); }
};

double timed(const std::function<void()>& work) {
    const double t0 = now();
    work();
    return now() - t0;
}

// The shortest a timed sample may last: a thousand times the performance
// counter's tick at the least, and never under 1 ms.
double minimumSample() {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return std::max(1e-3, 1000.0 / double(f.QuadPart));
}

// Runs the two sides in turns, the order alternating round by round, rounds
// times each, and prints both (per run) and the ratio of the medians. Each
// sample repeats its side batch times, batch being the least power of two
// that makes the bare side's sample last minimumSample(), so that no figure
// is below the clock.
void compare(const char* name, int rounds, const std::function<void()>& ours, const std::function<void()>& bare) {
    int batch = 1;
    auto sample = [&batch](const std::function<void()>& work) {
        const double t0 = now();
        for (int i = 0; i < batch; ++i) work();
        return (now() - t0) / batch;
    };
    while (batch < (1 << 20) && sample(bare) * batch < minimumSample()) batch *= 2;
    Stats a, b;
    for (int i = 0; i < rounds; ++i) {
        if (i % 2 == 0) {
            a.runs.push_back(sample(ours));
            b.runs.push_back(sample(bare));
        } else {
            b.runs.push_back(sample(bare));
            a.runs.push_back(sample(ours));
        }
    }
    std::printf("%-35s velmor %9.3f / %9.3f / %9.3f us   bare %9.3f / %9.3f / %9.3f us   ratio %.2f  (x%d)\n",
                name, a.min() * 1e6, a.median() * 1e6, a.max() * 1e6, b.min() * 1e6, b.median() * 1e6,
                b.max() * 1e6, a.median() / b.median(), batch);
}

// Takes an inserted block off again as the baseline's own memmove does: with
// no undo record, which would copy the block into fresh memory and time that
// instead of the insert.
void undoCopy(CDocument& store, uint32_t at, uint32_t count) {
    CDocument::Unrecorded bare(store);
    store.remove(at, count);
}

int storeBench(uint32_t mib) {
    const uint32_t length = mib << 20;
    CDocument store;
    if (!store.create(length + 1)) {
        std::printf("no memory for %u MiB\n", mib);
        return 1;
    }
    std::vector<uint8_t> fill(1 << 20);
    for (size_t i = 0; i < fill.size(); ++i) fill[i] = uint8_t(i * 7 + (i >> 9));
    for (uint32_t at = 0; at < length; at += uint32_t(fill.size()))
        store.write(at, std::min<uint32_t>(uint32_t(fill.size()), length - at), fill.data());
    uint8_t* bare = static_cast<uint8_t*>(std::malloc(size_t(length) + (64u << 20)));
    if (!bare) {
        std::printf("no memory for the baseline\n");
        return 1;
    }
    std::memset(bare, 1, size_t(length) + (64u << 20));
    const int rounds = 15;
    std::printf("%d rounds a pair, the order alternating; per run: min / median / max; (xN): runs per sample\n", rounds);

    struct Move {
        const char* name;
        uint32_t a, len, target;
    };
    // Each against a memmove of its whole span.
    const Move moves[] = {
        {"move 1 byte at 0 down by 1", 0, 1, 1},
        {"move 4 KiB at 0 to 100 MiB", 0, 4096, std::min<uint32_t>(100u << 20, length - 4096)},
        {"move 1 MiB at 200 MiB to 0", std::min<uint32_t>(200u << 20, length - (1u << 20)), 1u << 20, 0},
        {"move half by half", 0, length / 2, length / 2},
        {"move 100 MiB by 56 MiB", 0, 100u << 20, std::min<uint32_t>(56u << 20, length - (100u << 20))},
    };
    for (const Move& m : moves) {
        const movecopy::Rotation r = movecopy::moveRotation(m.a, m.len, m.target);
        const uint32_t span = r.last - r.first;
        compare(m.name, rounds, [&] { store.rotate(r.first, r.middle, r.last); },
                [&] { std::memmove(bare + r.first + 1, bare + r.first, span); });
    }
    // The same moves in chunks, asking a callback after each one as the
    // Move/Copy dialog's progress does (it only counts here).
    for (const Move& m : moves) {
        const movecopy::Rotation r = movecopy::moveRotation(m.a, m.len, m.target);
        const uint32_t span = r.last - r.first;
        if (span < CDocument::Store::kRotateChunk) continue;
        unsigned calls = 0;
        const std::string name = std::string(m.name) + ", chunked";
        compare(name.c_str(), rounds,
                [&] { store.rotate(r.first, r.middle, r.last, [&](uint32_t, uint32_t) { return ++calls != 0; }); },
                [&] { std::memmove(bare + r.first + 1, bare + r.first, span); });
    }

    // A copy: the program's own copy (one insert filled from the store
    // itself), against the tail's memmove and the block's memcpy (room
    // reserved by the first round).
    const uint32_t block = 16u << 20;
    compare("copy 16 MiB at 0 to 128 MiB", 9,
            [&] {
                values::copyBlock(store, 0, block, 128u << 20);
                undoCopy(store, 128u << 20, block);
            },
            [&] {
                std::memmove(bare + (128u << 20) + block, bare + (128u << 20), length - (128u << 20));
                std::memcpy(bare + (128u << 20), bare, block);
                std::memmove(bare + (128u << 20), bare + (128u << 20) + block, length - (128u << 20));
            });

    // Enter Decimal's repeat: a double word pattern over the whole document.
    const uint8_t pattern[4] = {1, 2, 3, 4};
    compare("repeat a dword over the document", rounds,
            [&] { values::writeRepeated(store, 0, pattern, 4, length / 4); },
            [&] { std::memset(bare, 0x5A, length); });

    // Append: 64 MiB of one value after the end, then taken off again.
    const uint32_t appended = 64u << 20;
    compare("append 64 MiB", 9,
            [&] {
                const uint32_t end = store.getSize() - 1;
                values::appendFilled(store, appended, 0xAB);
                undoCopy(store, end, appended);
            },
            [&] { std::memset(bare + length, 0xAB, appended); });
    std::free(bare);
    return 0;
}

std::vector<uint8_t> readWhole(const char* path) {
    std::vector<uint8_t> bytes;
    HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return bytes;
    LARGE_INTEGER size;
    GetFileSizeEx(f, &size);
    bytes.resize(size_t(size.QuadPart));
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        DWORD want = DWORD(std::min<size_t>(bytes.size() - done, 16u << 20));
        if (!ReadFile(f, bytes.data() + done, want, &got, nullptr) || got == 0) break;
        done += got;
    }
    CloseHandle(f);
    bytes.resize(done);
    return bytes;
}

int hexdumpBench(const char* input, const char* output, int runs) {
    std::vector<uint8_t> data = readWhole(input);
    if (data.empty()) {
        std::printf("cannot read %s\n", input);
        return 1;
    }
    const CMemorySpans spans(data);
    hexdump::Range range{&spans, 0, uint32_t(data.size() - 1), 16, 0, hexdump::Layout::Default};
    const uint64_t size = hexdump::textSize(range);
    for (int i = 0; i < runs; ++i) {
        double t = timed([&] {
            if (writeHexdumpFile(output, range, nullptr) != ExportResult::Written) std::printf("export failed\n");
        });
        std::printf("export seconds %.4f\n", t);
    }
    // The formatting alone, into one reused chunk.
    std::vector<char> chunk(1 << 20);
    double format = timed([&] {
        hexdump::CFormatter f(range);
        while (f.next(chunk.data(), chunk.size())) {
        }
    });
    // A plain write of a text of the same size, in the same chunks.
    double write = timed([&] {
        HANDLE f = CreateFileA(output, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        for (uint64_t done = 0; done < size; done += chunk.size()) {
            DWORD n = DWORD(std::min<uint64_t>(chunk.size(), size - done)), written = 0;
            WriteFile(f, chunk.data(), n, &written, nullptr);
        }
        CloseHandle(f);
    });
    std::printf("text %llu bytes; formatting alone %.4f s (%.0f MB/s of input); plain write of the text %.4f s\n",
                (unsigned long long)size, format, double(data.size()) / format / 1e6, write);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "store";
    if (mode == "hexdump" && argc > 3) return hexdumpBench(argv[2], argv[3], argc > 4 ? std::atoi(argv[4]) : 1);
    if (mode == "store") return storeBench(argc > 2 ? uint32_t(std::atoi(argv[2])) : 256u);
    std::printf("usage: bench_values.exe store [MiB] | hexdump FILE OUT [runs]\n");
    return 2;
}
