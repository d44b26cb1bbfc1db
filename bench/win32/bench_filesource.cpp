// Which way to read the opened file into the piece store: ReadFile into the
// page cache's frames, or mapped views read in place. Made under Wine with a
// file of random bytes (4 GiB by default, made by the benchmark and removed
// after), warm in the system's cache, rounds interleaved, min/median/max:
//   1. a sequential scan of the whole file (every 4 KiB page is looked at)
//      through the page cache (pages of 4, 16 and 64 KiB, read ahead by
//      1 MiB) and through mapped views of 4 MiB, against a bare ReadFile
//      loop into one reused 1 MiB buffer;
//   2. random access: 4096 reads of 16 bytes at random offsets, each a miss
//      (the cache emptied before each round, a fresh mapping), against the
//      same 4096 bare ReadFile calls of 16 bytes.
//   bench_filesource.exe [GiB] [rounds] [folder]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "../common/Interleave.h"
#include "document/FileSource.h"
#include "document/PieceStore.h"

namespace {

volatile uint64_t gSink;

bool makeFile(const std::string& path, uint64_t size) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    std::vector<uint32_t> chunk(4u << 20);  // 16 MiB
    uint64_t x = 0x9E3779B97F4A7C15ull;
    bool ok = true;
    for (uint64_t done = 0; ok && done < size; done += chunk.size() * 4) {
        for (uint32_t& w : chunk) {
            x ^= x << 13, x ^= x >> 7, x ^= x << 17;
            w = uint32_t(x);
        }
        DWORD n = DWORD(std::min<uint64_t>(chunk.size() * 4, size - done)), wrote = 0;
        ok = WriteFile(f, chunk.data(), n, &wrote, nullptr) && wrote == n;
    }
    CloseHandle(f);
    return ok;
}

// Looks at one word of every 4 KiB of a span, as a scan of all bytes would
// touch every page.
struct Touch {
    uint64_t sum = 0;
    void operator()(const uint8_t* d, size_t n) {
        for (size_t i = 0; i < n; i += 4096) sum += d[i];
        sum += d[n - 1];
    }
};

}  // namespace

int main(int argc, char** argv) {
    const uint64_t gib = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 4;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = argc > 3 ? argv[3] : temp;
    const std::string path = folder + "\\velmor_bench_filesource.bin";
    const uint64_t size = (gib << 30) + 100;
    std::printf("bench_filesource: %s, %llu bytes, %d rounds\n", path.c_str(), (unsigned long long)size, rounds);
    std::fflush(stdout);
    if (!makeFile(path, size)) {
        std::printf("cannot make the file\n");
        return 1;
    }
    {
        auto byRead = CFileSource::open(path.c_str());
        auto byMap = CMappedFileSource::open(path.c_str(), FILE_SHARE_READ, 4u << 20, 8);
        if (!byRead || !byMap) return 1;
        std::vector<uint8_t> buffer(1u << 20);

        auto storeOf = [&](size_t page, size_t budget) {
            auto s = std::make_unique<CPieceStore>();
            s->open(byRead, {page, budget});
            return s;
        };
        auto pages4k = storeOf(4u << 10, 32u << 20), pages16k = storeOf(16u << 10, 32u << 20),
             pages64k = storeOf(64u << 10, 32u << 20);
        auto walk = [&](CPieceStore& s) {
            Touch t;
            s.forEachSpan(0, s.size(), [&](const uint8_t* d, size_t n) { return t(d, n), true; });
            gSink = t.sum;
        };
        std::vector<Contender> scan{
            {"bare ReadFile loop, 1 MiB buffer",
             [&] {
                 Touch t;
                 for (uint64_t pos = 0; pos < size; pos += buffer.size()) {
                     size_t n = size_t(std::min<uint64_t>(buffer.size(), size - pos));
                     byRead->read(pos, n, buffer.data());
                     t(buffer.data(), n);
                 }
                 gSink = t.sum;
             },
             nullptr,
             {}},
            {"ReadFile, page cache, 4 KiB pages", [&] { walk(*pages4k); }, nullptr, {}},
            {"ReadFile, page cache, 16 KiB pages", [&] { walk(*pages16k); }, nullptr, {}},
            {"ReadFile, page cache, 64 KiB pages", [&] { walk(*pages64k); }, nullptr, {}},
            {"mapped views of 4 MiB",
             [&] {
                 Touch t;
                 byMap->visit(0, size, [](void* c, const uint8_t* d, size_t n) { return (*static_cast<Touch*>(c))(d, n), true; }, &t);
                 gSink = t.sum;
             },
             nullptr,
             {}},
        };
        interleave(scan, rounds);
        report("1. sequential scan", scan, 0, double(size));

        std::mt19937_64 rng(11);
        std::vector<uint64_t> offsets(4096);
        for (uint64_t& o : offsets) o = rng() % (size - 16);
        auto store4k = storeOf(4096, 32u << 20), store16k = storeOf(16u << 10, 32u << 20),
             store64k = storeOf(64u << 10, 32u << 20);
        auto randomIn = [&](CPieceStore& s) {
            // Fresh pages each round: the same offsets would all be hits.
            s.fileCache()->invalidate();
            uint8_t b[16];
            uint64_t sum = 0;
            for (uint64_t o : offsets) sum += s.read(o, 16, b) + b[7];
            gSink = sum;
        };
        std::vector<Contender> random{
            {"bare ReadFile of 16 bytes",
             [&] {
                 uint8_t b[16];
                 uint64_t sum = 0;
                 for (uint64_t o : offsets) sum += byRead->read(o, 16, b) + b[7];
                 gSink = sum;
             },
             nullptr,
             {}},
            {"ReadFile, page cache, 4 KiB pages", [&] { randomIn(*store4k); }, nullptr, {}},
            {"ReadFile, page cache, 16 KiB pages", [&] { randomIn(*store16k); }, nullptr, {}},
            {"ReadFile, page cache, 64 KiB pages", [&] { randomIn(*store64k); }, nullptr, {}},
            {"mapped views of 64 KiB",
             [&] {
                 // A fresh source each round, like the invalidated caches.
                 auto m = CMappedFileSource::open(path.c_str(), FILE_SHARE_READ, 64u << 10, 512);
                 uint8_t b[16];
                 uint64_t sum = 0;
                 for (uint64_t o : offsets) sum += m->read(o, 16, b) + b[7];
                 gSink = sum;
             },
             nullptr,
             {}},
        };
        interleave(random, rounds * 3);
        report("2. random reads of 16 bytes (4096 of them)", random, 0);
    }
    DeleteFileA(path.c_str());
    return 0;
}
