// Times full repaints of the view (redraw: invalidate + synchronous paint)
// for a 256 MiB and a 1 KiB document in the same run. A paint draws only the
// visible rows, so both should cost the same: the ratio is expected near 1.
//
//   bench_paint.exe [paints]      (default 2000)
#include <windows.h>
#include <shlwapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "settings/OptionsKey.h"
#include "shell/HexWindow.h"
#include "shell/Startup.h"

namespace {

void pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

bool fill(uint32_t length) {
    CHexWindow& e = *theEditor;
    if (!e.store.create(length + 1)) return false;
    uint8_t* data = e.store.data();
    for (uint32_t i = 0; i < length; ++i) data[i] = uint8_t(i * 131u + (i >> 9));
    e.caretOffset = 0;
    e.topOffset = 0;
    e.updateLayout();
    e.redraw();
    pump();
    return true;
}

// Seconds for `paints` repaints, scrolling one row between them so that
// every paint shows other bytes (at the document's middle for large ones).
double timePaints(int paints) {
    CHexWindow& e = *theEditor;
    const int rows = int(e.scrollbar.getScrollMax());
    const int start = rows > 2000 ? rows / 2 : 0;
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t0);
    for (int i = 0; i < paints; ++i) {
        const int pos = start + (rows > 2000 ? i % 1000 : 0);
        e.scrollbar.setScrollPos(pos);
        e.topOffset = uint32_t(e.scrollbar.getScrollPos()) * e.bytesPerLine;
        e.redraw();
    }
    QueryPerformanceCounter(&t1);
    pump();
    return double(t1.QuadPart - t0.QuadPart) / double(f.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
    const int paints = argc > 1 ? std::atoi(argv[1]) : 2000;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    optionsLocation.root = HKEY_CURRENT_USER;
    std::snprintf(optionsLocation.path, sizeof(optionsLocation.path), "Software\\VelmorBench\\%lu\\Options",
                  GetCurrentProcessId());
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, optionsLocation.path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) == ERROR_SUCCESS)
        RegCloseKey(key);
    if (!startEditor(GetModuleHandleA(nullptr)) || !createFrameWindow()) return 1;
    showFrame();
    pump();

    int status = 0;
    const uint32_t big = 256u << 20, small = 1024;
    if (!fill(big)) {
        std::printf("could not allocate 256 MiB\n");
        status = 1;
    } else {
        timePaints(50);  // warm up: buffer, font
        const double large = timePaints(paints);
        fill(small);
        timePaints(50);
        const double little = timePaints(paints);
        std::printf("character column at x %u, rows %u px high, %u bytes per row, %u visible rows\n", theEditor->charColumnX,
                    theEditor->lineHeight, theEditor->bytesPerLine, theEditor->visibleLines());
        std::printf("%d paints of 256 MiB: %.3f s (%.1f us each)\n", paints, large, large * 1e6 / paints);
        std::printf("%d paints of 1 KiB:   %.3f s (%.1f us each)\n", paints, little, little * 1e6 / paints);
        std::printf("ratio 256 MiB / 1 KiB: %.3f\n", large / little);
    }
    char base[128];
    std::snprintf(base, sizeof(base), "Software\\VelmorBench\\%lu", GetCurrentProcessId());
    stopEditor();
    SHDeleteKeyA(HKEY_CURRENT_USER, base);
    return status;
}
