// Checksums under Wine. Two uses:
//
//   bench_checksums.exe --once FILE
//     reads FILE in chunks of 1 MiB and feeds each to the system's SHA-256
//     (CNG) as the Checksums dialog does, then prints
//     "sha256 seconds S" (opening, reading and hashing, timed in here) and
//     "sha256 DIGEST". bench/checksums_vs_sha256sum.sh alternates this, as a
//     whole process, with sha256sum of the same file.
//
//   bench_checksums.exe FILE [rounds]
//     where the time goes, each side alternating round by round: a bare
//     ReadFile loop over FILE (the floor), the same loop feeding SHA-256,
//     and feeding all five checksums in one pass; then each checksum alone
//     over 256 MiB already in memory (the hashing alone, no reading).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../common/Interleave.h"
#include "base/Spans.h"
#include "tools/Checksums.h"
#include "tools/ChecksumsCng.h"

using namespace checksums;

namespace {

constexpr DWORD kRead = 1 << 20;
volatile uint32_t sink;

// Reads path in chunks and hands each to hashers through the one-pass
// driver; false when the file cannot be read.
bool hashFile(const char* path, const std::vector<CHasher*>& hashers, std::vector<uint8_t>& buffer) {
    HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                           nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD got = 0;
    bool ok = true;
    while ((ok = ReadFile(f, buffer.data(), kRead, &got, nullptr) != 0) && got > 0) {
        CMemorySpans chunk(buffer.data(), got);
        hashRange(chunk, 0, got, hashers);
    }
    CloseHandle(f);
    return ok;
}

std::vector<CHasher*> pointers(const std::vector<std::unique_ptr<CHasher>>& set) {
    std::vector<CHasher*> p;
    for (auto& h : set) p.push_back(h.get());
    return p;
}

int once(const char* path) {
    std::vector<uint8_t> buffer(kRead);
    double t0 = benchNow();
    std::unique_ptr<CHasher> sha = makeSystemHasher(Digest::Sha256);
    if (!hashFile(path, {sha.get()}, buffer)) return 2;
    std::string digest = digestText(sha->finish());
    double seconds = benchNow() - t0;
    std::printf("sha256 seconds %.4f\nsha256 %s\n", seconds, digest.c_str());
    return digest.empty() ? 2 : 0;
}

int breakdown(const char* path, int rounds) {
    std::vector<uint8_t> buffer(kRead);
    LARGE_INTEGER size = {};
    HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return 2;
    GetFileSizeEx(f, &size);
    CloseHandle(f);
    std::vector<Contender> file = {
        {"ReadFile loop (floor)", [&] { hashFile(path, {}, buffer); }, nullptr, {}},
        {"read + SHA-256", [&] {
             std::unique_ptr<CHasher> sha = makeSystemHasher(Digest::Sha256);
             hashFile(path, {sha.get()}, buffer);
             sha->finish();
         }, nullptr, {}},
        {"read + all five, one pass", [&] {
             auto set = makeChecksumSet();
             hashFile(path, pointers(set), buffer);
             for (auto& h : set) h->finish();
         }, nullptr, {}},
    };
    interleave(file, rounds);
    report(("File of " + std::to_string(size.QuadPart >> 20) + " MiB").c_str(), file, 0, double(size.QuadPart));

    // The hashing alone, over bytes already in memory.
    const size_t n = size_t(256) << 20;
    std::vector<uint8_t> memory(n);
    uint32_t x = 1;
    for (auto& b : memory) b = uint8_t((x = x * 1103515245u + 12345u) >> 16);
    CMemorySpans spans(memory);
    auto alone = [&](int which) {
        return [&, which] {
            auto set = makeChecksumSet();
            hashRange(spans, 0, n, {set[size_t(which)].get()});
            set[size_t(which)]->finish();
        };
    };
    std::vector<Contender> inMemory = {
        {"reading the bytes (floor)", [&] {
             // An XOR fold of 32-bit words: the bytes read once, no work.
             uint32_t fold = 0, word;
             for (size_t i = 0; i + 4 <= n; i += 4) {
                 std::memcpy(&word, memory.data() + i, 4);
                 fold ^= word;
             }
             sink = fold;
         }, nullptr, {}},
        {"CRC-32 alone", alone(0), nullptr, {}},
        {"MD5 alone", alone(1), nullptr, {}},
        {"SHA-1 alone", alone(2), nullptr, {}},
        {"SHA-256 alone", alone(3), nullptr, {}},
        {"SHA-512 alone", alone(4), nullptr, {}},
    };
    interleave(inMemory, rounds);
    report("256 MiB in memory", inMemory, 0, double(n));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) return once(argv[2]);
    if (argc < 2) {
        std::fprintf(stderr, "bench_checksums.exe --once FILE | FILE [rounds]\n");
        return 2;
    }
    return breakdown(argv[1], argc > 2 ? std::atoi(argv[2]) : 3);
}
