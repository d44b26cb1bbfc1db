/*
 * Runs the real editor inside the benchmark's own process and gives the benchmarks their clock,
 * test data and printed results. startBenchEditor comes first, because fillDocument works on the
 * editor behind theEditor without checking that there is one. Start and stop derive the same
 * registry key from the process id, so benchmarks running side by side keep separate options.
 */
#include "support/BenchSupport.h"

#include <windows.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdio>

#include "settings/OptionsKey.h"
#include "shell/HexWindow.h"
#include "shell/Startup.h"

namespace {

// HKCU\Software\VelmorBench\<process id>: the options key and its parent.
void benchKey(char* text, size_t size) {
    std::snprintf(text, size, "Software\\VelmorBench\\%lu", GetCurrentProcessId());
}

}  // namespace

bool startBenchEditor() {
    char base[128];
    benchKey(base, sizeof(base));
    optionsLocation.root = HKEY_CURRENT_USER;
    std::snprintf(optionsLocation.path, sizeof(optionsLocation.path), "%s\\Options", base);
    HKEY key = nullptr;
    // Creates missing parent keys too, and closes the handle at once because only the key's
    // existence matters. This precedes startEditor, so the key is there when the editor starts.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, optionsLocation.path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) == ERROR_SUCCESS)
        RegCloseKey(key);
    if (!startEditor(GetModuleHandleA(nullptr)) || !createFrameWindow()) return false;
    showFrame();
    pump();
    return true;
}

void stopBenchEditor() {
    char base[128];
    benchKey(base, sizeof(base));
    stopEditor();
    // Removes the process's key with its Options subkey, after stopEditor so that nothing the
    // editor does while stopping can outlive the deletion.
    SHDeleteKeyA(HKEY_CURRENT_USER, base);
}

void pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

double now() {
    static LARGE_INTEGER f = [] {
        LARGE_INTEGER x;
        QueryPerformanceFrequency(&x);
        return x;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(f.QuadPart);
}

bool fillDocument(uint32_t length) {
    CHexWindow& e = *theEditor;
    // Bytes in memory, as a file read whole: one piece, no history.
    std::shared_ptr<CMemorySource> bytes;
    try {
        bytes = std::make_shared<CMemorySource>(size_t(length));
    } catch (const std::bad_alloc&) {
        return false;
    }
    uint8_t* data = bytes->data();
    // Without the shifted term the pattern would repeat every 256 bytes. With it, byte 0 is 0 and
    // byte 512 is 1.
    for (uint32_t i = 0; i < length; ++i) data[i] = uint8_t(i * 131u + (i >> 9));
    if (!e.document.open(std::move(bytes))) return false;
    e.caretOffset = 0;
    e.topOffset = 0;
    e.updateLayout();
    e.redraw();
    pump();
    return true;
}

TimeRange rangeOf(std::vector<double> values) {
    if (values.empty()) return {0, 0, 0};
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    // An even count averages the two middle values: 4, 1, 3, 2 sorts to 1, 2, 3, 4 and gives 2.5.
    double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {values.front(), median, values.back()};
}

void printRange(const char* label, const TimeRange& r, double scale, const char* unit) {
    std::printf("  %-40s min %8.3f  median %8.3f  max %8.3f %s\n", label, r.min * scale, r.median * scale,
                r.max * scale, unit);
}

bool writePatternFile(const std::string& path, uint64_t size, bool sparse, bool flush) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    if (sparse) {
        LARGE_INTEGER end;
        end.QuadPart = LONGLONG(size);
        ok = SetFilePointerEx(f, end, nullptr, FILE_BEGIN) && SetEndOfFile(f);
    } else {
        std::vector<uint8_t> block(1u << 20);
        for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i * 131u + (i >> 11));
        for (uint64_t done = 0; ok && done < size; done += block.size()) {
            // The last block may be short: 2.5 MiB is written as 1, 1 and 0.5 MiB.
            const DWORD n = DWORD(std::min<uint64_t>(block.size(), size - done));
            DWORD wrote = 0;
            // The block's number modulo 256, so block 3 starts with 3 and block 256 with 0 again.
            block[0] = uint8_t(done >> 20);
            ok = WriteFile(f, block.data(), n, &wrote, nullptr) && wrote == n;
        }
    }
    if (flush) ok = ok && FlushFileBuffers(f);
    CloseHandle(f);
    return ok;
}
