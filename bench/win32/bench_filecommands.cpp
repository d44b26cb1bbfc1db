// Insert File and Save Selection as against their bare baselines, in the
// same run, interleaved:
//   - Insert File of a file into the middle of the document, against the same
//     work done bare: one realloc of the document's block, one memmove of its
//     tail and the file read straight into the gap that opened (no buffer of
//     its own);
//   - Save Selection of a block of the document, against one WriteFile of the
//     same bytes into a new file.
//
//   bench_filecommands.exe [MiB of document, default 256] [MiB of file/selection, default 64] [runs, default 11]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "document/FileCommands.h"
#include "shell/HexWindow.h"
#include "support/BenchSupport.h"

namespace {

bool writeFile(const std::string& path, uint32_t size) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    std::vector<uint8_t> block(1u << 20);
    bool ok = true;
    for (uint32_t done = 0; ok && done < size; done += uint32_t(block.size())) {
        for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i * 7 + done / block.size());
        DWORD n = DWORD(std::min<uint32_t>(size - done, uint32_t(block.size()))), written = 0;
        ok = WriteFile(f, block.data(), n, &written, nullptr) && written == n;
    }
    CloseHandle(f);
    return ok;
}

// The baseline of an insert: the document's block grows by n (realloc), the
// tail moves up by n, and the file is read into the gap of n bytes at at.
// The block is a fresh one of the document's bytes, as a loaded document's
// is (the Velmor side starts from such a store too).
double bareInsert(const uint8_t* bytes, uint32_t length, uint32_t at, const std::string& path, uint32_t n) {
    uint8_t* document = static_cast<uint8_t*>(std::malloc(size_t(length) + 1));
    if (!document) return -1;
    std::memcpy(document, bytes, size_t(length) + 1);
    const double t0 = now();
    uint8_t* grown = static_cast<uint8_t*>(std::realloc(document, size_t(length) + 1 + n));
    if (!grown) {
        std::free(document);
        return -1;
    }
    document = grown;
    std::memmove(document + at + n, document + at, length + 1 - at);
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    DWORD got = 0;
    bool ok = f != INVALID_HANDLE_VALUE && ReadFile(f, document + at, n, &got, nullptr) && got == n;
    CloseHandle(f);
    const double t = now() - t0;
    std::free(document);
    return ok ? t : -1;
}

double velmorInsert(uint32_t length, uint32_t at, const std::string& path, uint32_t n) {
    CHexWindow& e = *theEditor;
    // A fresh block of exactly the document's size, as the baseline's: the
    // insert must grow it.
    if (!fillDocument(length)) return -1;
    e.caretOffset = int32_t(at);
    const double t0 = now();
    int ok = insertFileAtCaret(e, path.c_str());
    const double t = now() - t0;
    pump();
    return ok ? t : -1;
}

double bareWrite(const std::string& path, const uint8_t* data, uint32_t n) {
    DeleteFileA(path.c_str());
    const double t0 = now();
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    DWORD written = 0;
    bool ok = WriteFile(f, data, n, &written, nullptr) && written == n;
    CloseHandle(f);
    const double t = now() - t0;
    return ok ? t : -1;
}

double velmorSaveSelection(const std::string& path, uint32_t from, uint32_t n) {
    DeleteFileA(path.c_str());
    theEditor->setSelection(from + n - 1, from);
    const double t0 = now();
    int ok = saveSelectionTo(*theEditor, path.c_str());
    const double t = now() - t0;
    pump();
    return ok ? t : -1;
}

struct Figures {
    std::vector<double> runs;
    void add(double t) { runs.push_back(t); }
    double min() const { return *std::min_element(runs.begin(), runs.end()); }
    double median() const {
        std::vector<double> v = runs;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    double max() const { return *std::max_element(runs.begin(), runs.end()); }
};

void report(const char* what, const Figures& velmor, const Figures& bare, const char* baseline) {
    std::printf("%s\n", what);
    std::printf("  Velmor   min %7.1f  median %7.1f  max %7.1f ms\n", velmor.min() * 1e3, velmor.median() * 1e3,
                velmor.max() * 1e3);
    std::printf("  %-8s min %7.1f  median %7.1f  max %7.1f ms\n", baseline, bare.min() * 1e3, bare.median() * 1e3,
                bare.max() * 1e3);
    std::printf("  ratio    min %.2f  median %.2f\n", velmor.min() / bare.min(), velmor.median() / bare.median());
}

}  // namespace

int main(int argc, char** argv) {
    const uint32_t documentMiB = argc > 1 ? uint32_t(std::atoi(argv[1])) : 256;
    const uint32_t fileMiB = argc > 2 ? uint32_t(std::atoi(argv[2])) : 64;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 11;
    const uint32_t length = documentMiB << 20, n = fileMiB << 20;
    if (!startBenchEditor()) return 1;
    char folder[MAX_PATH];
    GetTempPathA(sizeof(folder), folder);
    const std::string base = std::string(folder) + "velmor-bench-filecommands-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(base.c_str(), nullptr);
    const std::string source = base + "\\insert.bin", ours = base + "\\selection.bin", theirs = base + "\\bare.bin";
    if (!writeFile(source, n) || !fillDocument(length)) {
        std::printf("could not set up %u MiB + %u MiB\n", documentMiB, fileMiB);
        stopBenchEditor();
        return 1;
    }
    uint8_t* copy = static_cast<uint8_t*>(std::malloc(size_t(length) + 1));
    if (!copy) return 1;
    theEditor->document.read(0, size_t(length), copy);
    copy[length] = 0;

    Figures insertVelmor, insertBare, saveVelmor, saveBare;
    const uint32_t at = length / 2;
    for (int i = 0; i < runs; ++i) {
        double a, b;  // the order alternating run by run
        if (i % 2 == 0) {
            a = velmorInsert(length, at, source, n);
            b = bareInsert(copy, length, at, source, n);
        } else {
            b = bareInsert(copy, length, at, source, n);
            a = velmorInsert(length, at, source, n);
        }
        if (a < 0 || b < 0) {
            std::printf("insert run %d failed\n", i);
            break;
        }
        insertVelmor.add(a);
        insertBare.add(b);
        double c = velmorSaveSelection(ours, at, n), d = bareWrite(theirs, copy + at, n);
        if (c < 0 || d < 0) {
            std::printf("save run %d failed\n", i);
            break;
        }
        saveVelmor.add(c);
        saveBare.add(d);
    }
    std::printf("%u MiB document, %u MiB file or selection, %d runs each, interleaved, the inserts alternating\n",
                documentMiB, fileMiB, runs);
    if (!insertVelmor.runs.empty()) {
        report("Insert File in the middle", insertVelmor, insertBare, "bare");
        std::printf("    (bare: realloc + tail memmove + ReadFile into the gap)\n");
        report("Save Selection as", saveVelmor, saveBare, "bare");
        std::printf("    (bare: one WriteFile of the same bytes into a new file)\n");
    }
    std::free(copy);
    DeleteFileA(source.c_str());
    DeleteFileA(ours.c_str());
    DeleteFileA(theirs.c_str());
    RemoveDirectoryA(base.c_str());
    stopBenchEditor();
    return 0;
}
