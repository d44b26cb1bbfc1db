// Loading and saving against bare ReadFile/WriteFile loops, a grown block's
// write-back against a plain copy of the file, the real peak working set,
// and (with --huge) a 1.5 GiB file opened, edited and saved. The two sides
// of each figure alternate round by round; min, median and max are printed.
//
//   bench_files.exe [MiB ...] [--rounds N] [--huge]     (default: 256 1024, 5 rounds)
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shell/HexWindow.h"
#include "support/BenchSupport.h"

namespace {

constexpr DWORD kChunk = 65536;

double mib(SIZE_T bytes) { return double(bytes) / (1024.0 * 1024.0); }

PROCESS_MEMORY_COUNTERS memory() {
    PROCESS_MEMORY_COUNTERS c = {};
    c.cb = sizeof(c);
    GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof(c));
    return c;
}


// The baseline of a load, timed whole as loadFile is: open the file,
// allocate a fresh buffer of its size, read it in 64 KiB chunks, close. The
// buffer is freed outside the timing, as the document before a load is.
double bareRead(const std::string& path, uint32_t size) {
    double t0 = now();
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    uint8_t* buffer = static_cast<uint8_t*>(VirtualAlloc(nullptr, size + 1, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!buffer || f == INVALID_HANDLE_VALUE) {
        if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
        return -1;
    }
    for (uint32_t done = 0; done < size; done += kChunk) {
        DWORD got = 0;
        ReadFile(f, buffer + done, size - done < kChunk ? size - done : kChunk, &got, nullptr);
    }
    CloseHandle(f);
    double t = now() - t0;
    VirtualFree(buffer, 0, MEM_RELEASE);
    return t;
}

double velmorLoad(const std::string& path, uint32_t offset = 0, uint32_t length = 0, int partial = 0) {
    char name[kPathSize];
    std::snprintf(name, sizeof(name), "%s", path.c_str());
    // The previous document is released outside the timing, as the
    // baseline's buffer is.
    theEditor->resetDocument();
    double t0 = now();
    theEditor->loadFile(name, offset, length, partial);
    return now() - t0;
}

// The baseline of a save: one WriteFile of the same bytes into a new file.
double bareWrite(const std::string& path, const uint8_t* data, uint32_t size) {
    double t0 = now();
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    DWORD written = 0;
    WriteFile(f, data, size, &written, nullptr);
    CloseHandle(f);
    return now() - t0;
}

double velmorSave(const std::string& path) {
    double t0 = now();
    theEditor->saveFile(path.c_str());
    return now() - t0;
}

void huge(const std::string& dir) {
    const uint64_t size = 1536ull << 20;
    std::string path = dir + "\\huge.bin";
    std::printf("\n1.5 GiB file (sparse on disk, zeros):\n");
    if (!writePatternFile(path, size, true)) {
        std::printf("  could not create it: error %lu\n", GetLastError());
        return;
    }
    double t = velmorLoad(path);
    pump();
    uint32_t got = theEditor->document.getSize();
    std::printf("  load: %.2f s, store size %lu (%s)\n", t, (unsigned long)got,
                got == uint32_t(size) + 1 ? "whole file" : "NOT loaded");
    if (got == uint32_t(size) + 1) {
        theEditor->document.writeByte(uint32_t(size) - 1, 0x5A);  // edit the last byte
        theEditor->markModified();
        PROCESS_MEMORY_COUNTERS before = memory();
        t = velmorSave(path);
        PROCESS_MEMORY_COUNTERS after = memory();
        HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        LARGE_INTEGER sz = {};
        GetFileSizeEx(f, &sz);
        LARGE_INTEGER last;
        last.QuadPart = LONGLONG(size) - 1;
        SetFilePointerEx(f, last, nullptr, FILE_BEGIN);
        uint8_t b = 0;
        DWORD n = 0;
        ReadFile(f, &b, 1, &n, nullptr);
        CloseHandle(f);
        std::printf("  save: %.2f s, modified flag %u, file %lld bytes, last byte 0x%02X (%s)\n", t,
                    theEditor->document.modified, (long long)sz.QuadPart, b,
                    (!theEditor->document.modified && sz.QuadPart == LONGLONG(size) && b == 0x5A) ? "saved" : "NOT saved");
        std::printf("  peak working set %.1f MiB (before the save %.1f MiB)\n", mib(after.PeakWorkingSetSize),
                    mib(before.PeakWorkingSetSize));
    }
    theEditor->resetDocument();
    DeleteFileA(path.c_str());
}


// Loads and saves a file of megabytes MiB, each side against its bare
// baseline, in alternating order.
void loadAndSave(const std::string& dir, uint32_t megabytes, int rounds) {
    const uint32_t size = megabytes << 20;
    std::string source = dir + "\\source.bin", bare = dir + "\\bare.bin", saved = dir + "\\saved.bin";
    if (!writePatternFile(source, size, false)) {
        std::printf("could not write the %u MiB file\n", megabytes);
        return;
    }
    std::vector<double> bareLoads, velmorLoads, loadRatios;
    for (int round = 0; round < rounds; ++round) {
        // Only one of the two buffers lives at a time: the document is
        // released before the baseline reads, the baseline's buffer is freed
        // before loadFile runs.
        double b = -1, v = -1;
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == (round % 2 == 0)) {
                theEditor->resetDocument();
                b = bareRead(source, size);
            } else {
                v = velmorLoad(source);
                pump();
            }
        }
        bareLoads.push_back(b);
        velmorLoads.push_back(v);
        loadRatios.push_back(b / v);
    }
    if (theEditor->document.getSize() != size + 1) velmorLoad(source);
    bool whole = theEditor->document.getSize() == size + 1;
    std::printf("load %u MiB, %d rounds%s:\n", megabytes, rounds, whole ? "" : " (NOT LOADED)");
    printRange("bare open + allocate + ReadFile loop", rangeOf(bareLoads));
    printRange("loadFile", rangeOf(velmorLoads));
    printRange("speed ratio loadFile / bare (goal >= 0.9)", rangeOf(loadRatios), 1.0, "");

    // The floor writes the same bytes from one block of memory. A large
    // document is held, not in memory: its bytes are read from the file as
    // they are written. Each save is of the document opened from the
    // source (a save makes the written file the document's, and the next
    // save of an unchanged document onto it would write nothing).
    std::vector<uint8_t> bytes(size);
    if (theEditor->document.read(0, size, bytes.data()) != size) std::printf("could not read the document\n");
    std::vector<double> bareSaves, velmorSaves, saveRatios;
    for (int round = 0; round < rounds; ++round) {
        double b = -1, v = -1;
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == (round % 2 == 0)) {
                b = bareWrite(bare, bytes.data(), size);
                DeleteFileA(bare.c_str());
            } else {
                velmorLoad(source);
                pump();
                v = velmorSave(saved);
                const bool written = theEditor->document.getSize() == size + 1 && !theEditor->document.modified;
                theEditor->resetDocument();
                WIN32_FILE_ATTRIBUTE_DATA data = {};
                if (!written || !GetFileAttributesExA(saved.c_str(), GetFileExInfoStandard, &data) ||
                    data.nFileSizeLow != size)
                    std::printf("  the save did not write %u bytes\n", size);
                DeleteFileA(saved.c_str());
            }
        }
        bareSaves.push_back(b);
        velmorSaves.push_back(v);
        saveRatios.push_back(b / v);
    }
    std::printf("save %u MiB into a new file, %d rounds:\n", megabytes, rounds);
    printRange("bare create + WriteFile + close", rangeOf(bareSaves));
    printRange("saveFile", rangeOf(velmorSaves));
    printRange("speed ratio saveFile / bare (goal >= 0.8)", rangeOf(saveRatios), 1.0, "");

    PROCESS_MEMORY_COUNTERS peak = memory();
    // Under Wine this is the process's resident high-water mark: run once
    // under /usr/bin/time -v, its "Maximum resident set size" agreed.
    std::printf("  peak working set so far %.1f MiB (document %u MiB)\n", mib(peak.PeakWorkingSetSize), megabytes);
    theEditor->resetDocument();
    DeleteFileA(source.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<uint32_t> sizes;
    int rounds = 5;
    bool withHuge = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--huge") == 0) withHuge = true;
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) rounds = std::atoi(argv[++i]);
        else sizes.push_back(uint32_t(std::atoi(argv[i])));
    }
    if (sizes.empty()) sizes = {256, 1024};
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (!startBenchEditor()) return 1;

    char temp[MAX_PATH];
    GetTempPathA(sizeof(temp), temp);
    std::string dir = std::string(temp) + "velmor-bench-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(dir.c_str(), nullptr);

    std::string tiny = dir + "\\tiny.bin";
    writePatternFile(tiny, 1, false);
    std::vector<double> fixed;
    for (int round = 0; round < rounds; ++round) fixed.push_back(velmorLoad(tiny));
    std::printf("loadFile of a 1-byte file:\n");
    printRange("loadFile", rangeOf(fixed), 1e3, "ms");
    DeleteFileA(tiny.c_str());

    for (size_t i = 0; i < sizes.size(); ++i) loadAndSave(dir, sizes[i], rounds);

    // A 16-byte block at offset 0 of a 64 MiB file grows by 100 bytes.
    const uint32_t blockFile = 64u << 20;
    std::string blocks = dir + "\\blocks.bin", copy = dir + "\\copy.bin";
    std::vector<double> copies, grows, growRatios;
    bool right = true;
    for (int round = 0; round < rounds; ++round) {
        writePatternFile(blocks, blockFile, false);
        double c = -1, g = -1;
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == (round % 2 == 0)) {
                double t0 = now();
                CopyFileA(blocks.c_str(), copy.c_str(), FALSE);
                c = now() - t0;
                DeleteFileA(copy.c_str());
            } else {
                velmorLoad(blocks, 0, 16, 1);
                uint8_t grow[100];
                std::memset(grow, 0xAB, sizeof(grow));
                theEditor->document.insert(0, 100, grow);
                g = velmorSave(blocks);
                HANDLE f = CreateFileA(blocks.c_str(), 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
                right = right && GetFileSize(f, nullptr) == blockFile + 100;
                CloseHandle(f);
            }
        }
        copies.push_back(c);
        grows.push_back(g);
        growRatios.push_back(g / c);
    }
    std::printf("grow a 16-byte block by 100 at offset 0 of 64 MiB, %d rounds%s:\n", rounds,
                right ? "" : " (WRONG SIZE)");
    printRange("CopyFile of the file", rangeOf(copies));
    printRange("write-back", rangeOf(grows));
    printRange("ratio write-back / copy (goal <= 3)", rangeOf(growRatios), 1.0, "");
    theEditor->resetDocument();
    DeleteFileA(blocks.c_str());

    if (withHuge) huge(dir);

    RemoveDirectoryA(dir.c_str());
    stopBenchEditor();
    return 0;
}
