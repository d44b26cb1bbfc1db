// Loading and saving against bare ReadFile/WriteFile loops, a grown block's
// write-back against a plain copy of the file, peak memory, and (with
// --huge) a 1.5 GiB file opened, edited and saved.
//
//   bench_files.exe [MiB to load/save, default 256] [--huge]
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

bool writeFile(const std::string& path, uint64_t size, bool sparse) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    if (sparse) {
        LARGE_INTEGER end;
        end.QuadPart = LONGLONG(size);
        ok = SetFilePointerEx(f, end, nullptr, FILE_BEGIN) && SetEndOfFile(f);
    } else {
        const DWORD block = 1u << 20;
        uint8_t* buffer = static_cast<uint8_t*>(std::malloc(block));
        for (DWORD i = 0; i < block; ++i) buffer[i] = uint8_t(i * 131u + (i >> 11));
        for (uint64_t done = 0; ok && done < size; done += block) {
            DWORD n = DWORD(size - done < block ? size - done : block);
            DWORD written = 0;
            buffer[0] = uint8_t(done >> 20);
            ok = WriteFile(f, buffer, n, &written, nullptr) && written == n;
        }
        std::free(buffer);
    }
    CloseHandle(f);
    return ok;
}

// The baseline of a load: a ReadFile loop in 64 KiB chunks into a fresh,
// already allocated buffer of the file's size.
double bareRead(const std::string& path, uint32_t size) {
    uint8_t* buffer = static_cast<uint8_t*>(VirtualAlloc(nullptr, size + 1, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!buffer) return -1;
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    double t0 = now();
    for (uint32_t done = 0; done < size; done += kChunk) {
        DWORD got = 0;
        ReadFile(f, buffer + done, size - done < kChunk ? size - done : kChunk, &got, nullptr);
    }
    double t = now() - t0;
    CloseHandle(f);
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

double best(double a, double b) { return a < 0 ? b : (b < a ? b : a); }

void huge(const std::string& dir) {
    const uint64_t size = 1536ull << 20;
    std::string path = dir + "\\huge.bin";
    std::printf("\n1.5 GiB file (sparse on disk, zeros):\n");
    if (!writeFile(path, size, true)) {
        std::printf("  could not create it: error %lu\n", GetLastError());
        return;
    }
    double t = velmorLoad(path);
    pump();
    uint32_t got = theEditor->store.getSize();
    std::printf("  load: %.2f s, store size %lu (%s)\n", t, (unsigned long)got,
                got == uint32_t(size) + 1 ? "whole file" : "NOT loaded");
    if (got == uint32_t(size) + 1) {
        theEditor->store.writeByte(uint32_t(size) - 1, 0x5A);  // edit the last byte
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
                    theEditor->modified, (long long)sz.QuadPart, b,
                    (!theEditor->modified && sz.QuadPart == LONGLONG(size) && b == 0x5A) ? "saved" : "NOT saved");
        std::printf("  peak pagefile %.1f MiB (before save %.1f), peak working set %.1f MiB\n",
                    mib(after.PeakPagefileUsage), mib(before.PeakPagefileUsage), mib(after.PeakWorkingSetSize));
    }
    theEditor->resetDocument();
    DeleteFileA(path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    uint32_t megabytes = 256;
    bool withHuge = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--huge") == 0) withHuge = true;
        else megabytes = uint32_t(std::atoi(argv[i]));
    }
    if (!startBenchEditor()) return 1;

    char temp[MAX_PATH];
    GetTempPathA(sizeof(temp), temp);
    std::string dir = std::string(temp) + "velmor-bench-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(dir.c_str(), nullptr);
    const uint32_t size = megabytes << 20;
    std::string source = dir + "\\source.bin", bare = dir + "\\bare.bin", saved = dir + "\\saved.bin";
    if (!writeFile(source, size, false)) {
        std::printf("could not write the %u MiB file\n", megabytes);
        RemoveDirectoryA(dir.c_str());
        stopBenchEditor();
        return 1;
    }

    // Load: three rounds each, the best of each side.
    PROCESS_MEMORY_COUNTERS start = memory();
    double loadBare = -1, loadVelmor = -1;
    for (int round = 0; round < 5; ++round) {
        // Alternating which goes first, so that neither profits from order.
        if (round % 2) loadBare = best(loadBare, bareRead(source, size));
        loadVelmor = best(loadVelmor, velmorLoad(source));
        pump();
        if (round % 2 == 0) loadBare = best(loadBare, bareRead(source, size));
    }
    PROCESS_MEMORY_COUNTERS loaded = memory();
    std::string tiny = dir + "\\tiny.bin";
    writeFile(tiny, 1, false);
    double fixed = -1;
    for (int round = 0; round < 3; ++round) fixed = best(fixed, velmorLoad(tiny));
    velmorLoad(source);
    bool whole = theEditor->store.getSize() == size + 1;
    std::printf("load %u MiB: bare ReadFile %.3f s (%.0f MiB/s), loadFile %.3f s (%.0f MiB/s)%s\n", megabytes,
                loadBare, megabytes / loadBare, loadVelmor, megabytes / loadVelmor, whole ? "" : " NOT LOADED");
    std::printf("  ratio loadFile speed / bare speed: %.2f (goal >= 0.8); loadFile of a 1-byte file %.3f s\n",
                loadBare / loadVelmor, fixed);

    // Save the loaded document.
    double saveBare = -1, saveVelmor = -1;
    for (int round = 0; round < 3; ++round) {
        saveBare = best(saveBare, bareWrite(bare, theEditor->store.data(), size));
        DeleteFileA(bare.c_str());
        saveVelmor = best(saveVelmor, velmorSave(saved));
        DeleteFileA(saved.c_str());
    }
    PROCESS_MEMORY_COUNTERS afterSave = memory();
    std::printf("save %u MiB: bare WriteFile %.3f s (%.0f MiB/s), saveFile %.3f s (%.0f MiB/s)\n", megabytes,
                saveBare, megabytes / saveBare, saveVelmor, megabytes / saveVelmor);
    std::printf("  ratio saveFile speed / bare speed: %.2f (goal >= 0.8)\n", saveBare / saveVelmor);
    std::printf("memory: at start pagefile %.1f MiB; after loads peak pagefile %.1f MiB, peak working set %.1f MiB;"
                " after saves peak pagefile %.1f MiB, peak working set %.1f MiB (document %u MiB)\n",
                mib(start.PagefileUsage), mib(loaded.PeakPagefileUsage), mib(loaded.PeakWorkingSetSize),
                mib(afterSave.PeakPagefileUsage), mib(afterSave.PeakWorkingSetSize), megabytes);
    theEditor->resetDocument();
    DeleteFileA(source.c_str());
    DeleteFileA(tiny.c_str());

    // A 16-byte block at offset 0 of a 64 MiB file grows by 100 bytes.
    const uint32_t blockFile = 64u << 20;
    std::string blocks = dir + "\\blocks.bin", copy = dir + "\\copy.bin";
    writeFile(blocks, blockFile, false);
    double copyTime = -1, growTime = -1;
    bool right = true;
    for (int round = 0; round < 3; ++round) {
        double t0 = now();
        CopyFileA(blocks.c_str(), copy.c_str(), FALSE);
        copyTime = best(copyTime, now() - t0);
        DeleteFileA(copy.c_str());
        writeFile(blocks, blockFile, false);
        velmorLoad(blocks, 0, 16, 1);
        uint8_t grow[100];
        std::memset(grow, 0xAB, sizeof(grow));
        theEditor->store.insert(0, 100, grow);
        growTime = best(growTime, velmorSave(blocks));
        HANDLE f = CreateFileA(blocks.c_str(), 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        right = right && GetFileSize(f, nullptr) == blockFile + 100;
        CloseHandle(f);
    }
    std::printf("grow a 16-byte block by 100 at offset 0 of 64 MiB: CopyFile %.3f s, write-back %.3f s%s\n",
                copyTime, growTime, right ? "" : " WRONG SIZE");
    std::printf("  ratio write-back / copy: %.2f (goal <= 3)\n", growTime / copyTime);
    theEditor->resetDocument();
    DeleteFileA(blocks.c_str());

    if (withHuge) huge(dir);

    RemoveDirectoryA(dir.c_str());
    stopBenchEditor();
    return 0;
}
