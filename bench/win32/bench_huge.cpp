// Files of any size against a 1 KiB one, under Wine. The benchmark makes a
// file of 4 GiB + 100 bytes of random bytes, a 16 GiB sparse file, a 256 MiB
// file and a 1 KiB one in a folder of its own and removes them at the end.
// Every figure is a ratio against a floor in the same run; the sides
// alternate (Interleave.h: each round runs every side once, in turn, after
// one warm-up round), min/median/max are printed.
//
//   1. Open: Velmor.exe started with each file as a whole process (the
//      order rotating through the six orders of the three files), timed
//      until its title names the file and it is idle with nothing left to
//      paint (support/ProcessStart.h), against the start with the 1 KiB file.
//      The started program's working set is read from outside after the
//      open and after Ctrl+End (its WM_COMMAND).
//   2. Working set of this process (the editor inside it) before and after
//      opening 4 GiB, after Ctrl+End and after a search through all of it.
//   3. A one-byte insert at offset 0, typed (8 WM_CHARs through the frame,
//      each storing the byte and repainting the view), 4 GiB against 1 KiB.
//   4. Search of an absent 4-byte pattern through the 4 GiB document (the
//      system's file cache warm) against a bare ReadFile loop of the same
//      file into one reused 1 MiB buffer.
//   5. Save after one overwritten byte, 4 GiB against 1 KiB; save after a
//      one-byte insert at offset 0 of 4 GiB against CopyFile of the file.
//   6. Cut of 64 MiB from 256 MiB in an undo step, its undo, and a move of
//      100 MiB by 56 MiB, each with the view's repaint, against the same
//      cut to scale of the 1 KiB document (the Cut command's clipboard text
//      is not part of it: that is one block of text by its nature).
//
//   bench_huge.exe [rounds, default 5] [folder, - for the temp folder] [parts to run, default 123456]
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../common/Interleave.h"
#include "resources/resource.h"
#include "shell/HexWindow.h"
#include "tools/Search.h"
#include "support/BenchSupport.h"
#include "support/ProcessStart.h"

namespace {

constexpr uint64_t KiB = 1ull << 10, MiB = 1ull << 20, GiB = 1ull << 30;
// The pattern searched for. The random file never holds 'V' followed by
// 'e' (makeRandomFile mends every such pair), so it is absent while 'V'
// comes as often as any byte and keeps the search's filter as busy as a
// real absent pattern does.
const uint8_t kAbsent[4] = {'V', 'e', 'l', 'm'};

bool makeRandomFile(const std::string& path, uint64_t size) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    std::vector<uint64_t> chunk(2u << 20);  // 16 MiB
    uint64_t x = 0x9E3779B97F4A7C15ull;
    uint8_t last = 0;
    bool ok = true;
    for (uint64_t done = 0; ok && done < size; done += chunk.size() * 8) {
        for (uint64_t& w : chunk) {
            x ^= x << 13, x ^= x >> 7, x ^= x << 17;
            w = x;
        }
        uint8_t* b = reinterpret_cast<uint8_t*>(chunk.data());
        const size_t n = size_t(std::min<uint64_t>(chunk.size() * 8, size - done));
        if (last == 'V' && b[0] == 'e') b[0] = 'f';
        for (uint8_t* v = b; (v = static_cast<uint8_t*>(std::memchr(v, 'V', n - 1 - (v - b)))) != nullptr; ++v)
            if (v[1] == 'e') v[1] = 'f';
        last = b[n - 1];
        DWORD wrote = 0;
        ok = WriteFile(f, b, DWORD(n), &wrote, nullptr) && wrote == n;
    }
    // On disk before anything is timed: a save's flush would write it out.
    ok = ok && FlushFileBuffers(f);
    CloseHandle(f);
    return ok;
}


uint64_t fileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA a = {};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &a)) return 0;
    return (uint64_t(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
}

std::string nameOf(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

double mibOf(SIZE_T bytes) { return double(bytes) / double(MiB); }

PROCESS_MEMORY_COUNTERS memoryOf(HANDLE process) {
    PROCESS_MEMORY_COUNTERS c = {};
    c.cb = sizeof(c);
    if (!GetProcessMemoryInfo(process, &c, sizeof(c))) c.cb = 0;
    return c;
}

void printMemory(const char* when, HANDLE process) {
    const PROCESS_MEMORY_COUNTERS c = memoryOf(process);
    if (!c.cb) {
        std::printf("  %-44s (not readable: error %lu)\n", when, GetLastError());
        return;
    }
    std::printf("  %-44s working set %7.1f MiB  private %7.1f MiB  peak working set %7.1f MiB\n", when,
                mibOf(c.WorkingSetSize), mibOf(c.PagefileUsage), mibOf(c.PeakWorkingSetSize));
}

// 1: whole processes opening each file.
bool timeOpens(const std::vector<std::string>& files, int rounds) {
    const std::string velmor = "\"" + besideMe("..\\Velmor.exe") + "\" \"";
    // Options present: no first-run notice in the way.
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Velmor\\Options", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) == ERROR_SUCCESS)
        RegCloseKey(key);
    std::vector<Contender> sides;
    bool ok = true;
    for (const std::string& file : files)
        sides.push_back({"open " + nameOf(file), [&ok, velmor, file] {
                             if (timeStart(velmor + file + "\"", "CWindow Class", nameOf(file)) < 0) ok = false;
                         }, nullptr, {}});
    // interleave() runs the sides in one order; rotate it round by round.
    static const int kOrders[6][3] = {{0, 1, 2}, {2, 1, 0}, {1, 2, 0}, {0, 2, 1}, {2, 0, 1}, {1, 0, 2}};
    for (Contender& c : sides) c.run();  // warm-up
    for (int r = 0; r < rounds * 2; ++r)
        for (int i : kOrders[r % 6]) {
            const double t0 = benchNow();
            sides[i].run();
            sides[i].seconds.push_back(benchNow() - t0);
        }
    report("1. open as a whole process, until the title names the file and nothing is left to paint", sides, 0);
    // The working set of a started program, from outside.
    for (const std::string& file : files) {
        StartedProgram p = startProgram(velmor + file + "\"", "CWindow Class", nameOf(file));
        if (p.seconds < 0) ok = false;
        std::string when = "Velmor.exe after opening " + nameOf(file);
        printMemory(when.c_str(), p.process.hProcess);
        PostMessageA(p.window, WM_COMMAND, IDM_GOTO_BOTTOM, 0);
        if (!waitIdle(p, nameOf(file))) ok = false;
        printMemory("  and after Ctrl+End", p.process.hProcess);
        if (!closeProgram(p)) ok = false;
    }
    return ok;
}

// Opens path as the document; false (and a line saying so) when the
// document is not that file afterwards.
bool gLoadsFailed = false;
void load(const std::string& path) {
    CHexWindow& e = *theEditor;
    e.loadFile(path.c_str(), 0, 0, 0);
    e.caretOffset = 0;
    pump();
    if (e.document.modified || e.document.size() != fileSize(path) || _stricmp(e.document.fileName, path.c_str())) {
        std::printf("  the load of %s gave %s, %llu bytes, modified %u\n", path.c_str(), e.document.fileName,
                    (unsigned long long)e.document.size(), e.document.modified);
        gLoadsFailed = true;
    }
}

// Ctrl+S: false when the document is still modified after it.
bool gSavesFailed = false;
void save() {
    SendMessageA(theEditor->hwnd, WM_COMMAND, IDM_SAVE, 0);
    if (theEditor->document.modified) {
        std::printf("  a save left the document modified: %s, %llu bytes\n", theEditor->document.fileName,
                    (unsigned long long)theEditor->document.size());
        gSavesFailed = true;
    }
}

uint64_t searchAll() {
    return searchDocument(theEditor->document, 0, true, sizeof(kAbsent), kAbsent, true);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const bool defaultFolder = argc <= 2 || std::string(argv[2]) == "-";
    const std::string only = argc > 3 ? argv[3] : "123456";
    auto part = [&only](char c) { return only.find(c) != std::string::npos; };
    std::string folder = defaultFolder ? temp : argv[2];
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    const std::string dir = folder + "\\velmor-huge-" + std::to_string(GetCurrentProcessId());
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    CreateDirectoryA(dir.c_str(), nullptr);
    const std::string small = dir + "\\small-1k.bin", big = dir + "\\random-4g.bin", sparse = dir + "\\sparse-16g.bin",
                      middle = dir + "\\middle-256m.bin", copy = dir + "\\copy.bin";
    const uint64_t bigSize = 4 * GiB + 100;
    int status = 0;
    double t0 = benchNow();
    if (!writePatternFile(small, KiB, false, true) || !writePatternFile(sparse, 16 * GiB, true, true) ||
        !writePatternFile(middle, 256 * MiB, false, true) || !makeRandomFile(big, bigSize)) {
        std::printf("cannot make the files in %s\n", dir.c_str());
        status = 1;
    }
    std::printf("bench_huge: %d rounds, files in %s made in %.1f s\n", rounds, dir.c_str(), benchNow() - t0);
    if (status == 0 && part('1') && !timeOpens({small, big, sparse}, rounds)) {
        std::printf("a start failed\n");
        status = 1;
    }
    if (status == 0 && startBenchEditor()) {
        CHexWindow& e = *theEditor;
        if (part('2')) {
            std::printf("2. working set of this process with the editor in it (page cache budget %zu MiB + %zu KiB"
                        " read-ahead)\n",
                        size_t(CPageCache::kDefaultBudget / MiB), size_t(CPageCache::kRunBytes / 1024));
            printMemory("editor started, empty document", GetCurrentProcess());
            load(big);
            printMemory("after opening 4 GiB", GetCurrentProcess());
            SendMessageA(e.hwnd, WM_COMMAND, IDM_GOTO_BOTTOM, 0);
            pump();
            printMemory("after Ctrl+End", GetCurrentProcess());
            const bool atEnd = uint64_t(e.caretOffset) + 1 >= e.document.size();
            const uint64_t hit = searchAll();
            printMemory("after a search through all of it", GetCurrentProcess());
            if (!e.document.heldOpen() || e.document.size() != bigSize || !atEnd || hit != kNoHit) {
                std::printf("  the 4 GiB document is wrong: held %d, size %llu, caret at the end %d, hit %llu\n",
                            int(e.document.heldOpen()), (unsigned long long)e.document.size(), int(atEnd),
                            (unsigned long long)hit);
                status = 1;
            }
        }

        if (part('3')) {
            e.caretInCharColumn = 1;
            e.overwriteMode = 0;
            auto typing = [&](const char* name, const std::string& file) {
                return Contender{name, [&e] {
                                     for (int i = 0; i < 8; ++i) {
                                         e.caretOffset = 0;
                                         SendMessageA(e.hwnd, WM_CHAR, WPARAM('a' + i), 1);
                                     }
                                 },
                                 [file] { load(file); }, {}};
            };
            std::vector<Contender> type{typing("8 characters typed at 0, 1 KiB", small),
                                        typing("8 characters typed at 0, 4 GiB", big)};
            interleave(type, rounds * 4);
            report("3. insert mode, one character at offset 0 (store + paint), 8 per run", type, 0);
            if (e.document.size() != bigSize + 8) status = 1;
        }

        if (part('4')) {
            load(big);
            std::vector<uint8_t> buffer(MiB);
            HANDLE file = CreateFileA(big.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
            volatile uint32_t sink = 0;
            bool absent = true, readAll = true;
            CSearcher searcher(kAbsent, sizeof(kAbsent), true);
            std::vector<Contender> search{
                {"bare ReadFile loop, 1 MiB buffer",
                 [&] {
                     LARGE_INTEGER zero = {};
                     SetFilePointerEx(file, zero, nullptr, FILE_BEGIN);
                     DWORD got = 0;
                     uint64_t total = 0;
                     while (ReadFile(file, buffer.data(), DWORD(buffer.size()), &got, nullptr) && got) {
                         sink = buffer[got - 1];
                         total += got;
                     }
                     readAll = readAll && total == bigSize;
                 },
                 nullptr,
                 {}},
                {"search for an absent pattern",
                 [&] { absent = absent && searchAll() == kNoHit && !e.document.takeReadError(); }, nullptr, {}},
                // Where the search's time goes: the reads alone, and the
                // search alone over bytes in memory.
                {"  its reads: a span walk of it",
                 [&] {
                     uint64_t total = 0;
                     e.document.forEachSpan(0, bigSize, [&](const uint8_t* d, size_t n) {
                         sink = d[n - 1];
                         total += n;
                         return true;
                     });
                     readAll = readAll && total == bigSize;
                 },
                 nullptr,
                 {}},
                {"  its search: 1 MiB in memory x 4096", [&] {
                     for (int i = 0; i < 4096; ++i)
                         absent = absent && searcher.forward(buffer.data(), uint32_t(buffer.size()), 0) == kNotFound;
                 }, nullptr, {}}};
            interleave(search, rounds);
            CloseHandle(file);
            report("4. search through 4 GiB + 100 bytes, the file in the system's cache", search, 0, double(bigSize));
            if (!absent || !readAll) {
                std::printf("  the search found the pattern or could not read (%d), the read loop read less (%d)\n",
                            int(!absent), int(!readAll));
                status = 1;
            }
        }

        if (part('5')) {
            uint8_t value = 0;
            auto overwriteAndSave = [&](const char* name, const std::string& path) {
                return Contender{name, [] { save(); },
                                 [&e, &value, path] {
                                     load(path);
                                     CDocumentStep step(e.document);
                                     e.document.writeByte(e.document.size() / 2, ++value);
                                 },
                                 {}};
            };
            std::vector<Contender> saves{overwriteAndSave("save of one overwritten byte, 1 KiB", small),
                                         overwriteAndSave("save of one overwritten byte, 4 GiB", big)};
            interleave(saves, rounds * 2);
            report("5a. save after overwriting one byte in the middle", saves, 0);
            if (gSavesFailed || fileSize(big) != bigSize) {
                std::printf("  the 4 GiB file has %llu bytes\n", (unsigned long long)fileSize(big));
                status = 1;
            }

            std::vector<Contender> grow{
                {"CopyFile of the 4 GiB file", [&] { CopyFileA(big.c_str(), copy.c_str(), FALSE); },
                 [&] {
                     e.resetDocument();
                     DeleteFileA(copy.c_str());
                 },
                 {}},
                {"save after a one-byte insert at 0", [] { save(); },
                 [&] {
                     DeleteFileA(copy.c_str());
                     load(big);
                     CDocumentStep step(e.document);
                     e.document.insertByte(0, 'x');
                 },
                 {}}};
            const uint64_t before = fileSize(big);
            interleave(grow, rounds);
            report("5b. save after a one-byte insert at offset 0 of 4 GiB", grow, 0);
            DeleteFileA(copy.c_str());
            if (gSavesFailed || fileSize(big) != before + uint64_t(rounds) + 1) {
                std::printf("  the saves did not grow the file by one byte each: %llu bytes, %llu before\n",
                            (unsigned long long)fileSize(big), (unsigned long long)before);
                status = 1;
            }
        }

        if (part('6')) {
            // A cut in its own undo step and the view's repaint after it.
            auto cut = [&e](uint64_t at, uint64_t n) {
                {
                    CDocumentStep step(e.document);
                    e.document.remove(at, n);
                }
                e.paintPending();
            };
            auto move = [&e](uint64_t first, uint64_t middle, uint64_t last) {
                {
                    CDocumentStep step(e.document);
                    e.document.rotate(first, middle, last);
                }
                e.paintPending();
            };
            auto undo = [&e] {
                SendMessageA(e.hwnd, WM_COMMAND, IDM_UNDO, 0);
                e.paintPending();
            };
            const uint64_t m = 256 * MiB;
            std::vector<Contender> edits{
                {"cut 256 B at 256 of 1 KiB", [&] { cut(256, 256); }, [&] { load(small); }, {}},
                {"cut 64 MiB at 64 MiB of 256 MiB", [&] { cut(64 * MiB, 64 * MiB); }, [&] { load(middle); }, {}},
            };
            interleave(edits, rounds * 4);
            report("6a. cut with its undo record, and the repaint", edits, 0);
            if (e.document.size() != m - 64 * MiB) status = 1;
            std::vector<Contender> undos{
                {"undo of the cut, 1 KiB", undo, [&] { load(small), cut(256, 256); }, {}},
                {"undo of the cut, 256 MiB", undo, [&] { load(middle), cut(64 * MiB, 64 * MiB); }, {}},
            };
            interleave(undos, rounds * 4);
            report("6b. undo of the cut, and the repaint", undos, 0);
            if (e.document.size() != m || e.document.canUndo()) status = 1;
            std::vector<Contender> moves{
                {"move 400 B by 224 B, 1 KiB", [&] { move(40, 440, 664); }, [&] { load(small); }, {}},
                {"move 100 MiB by 56 MiB, 256 MiB", [&] { move(10 * MiB, 110 * MiB, 166 * MiB); },
                 [&] { load(middle); }, {}},
            };
            interleave(moves, rounds * 4);
            report("6c. block move in an undo step, and the repaint", moves, 0);
            if (e.document.size() != m || !e.document.canUndo()) status = 1;
        }
        e.resetDocument();
        stopBenchEditor();
    } else if (status == 0) {
        status = 1;
    }
    for (const std::string& f : {small, big, sparse, middle, copy}) DeleteFileA(f.c_str());
    RemoveDirectoryA(dir.c_str());
    if (gLoadsFailed) status = 1;
    if (status) std::printf("bench_huge: a check failed\n");
    return status;
}
