// Times full repaints of the view (redraw: invalidate + synchronous paint)
// for a 256 MiB and a 1 KiB document in the same run. A paint draws only the
// visible rows, so both should cost the same: the ratio is expected near 1.
//
//   bench_paint.exe [paints]      (default 2000)
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "shell/HexWindow.h"
#include "support/BenchSupport.h"

namespace {

// Seconds for `paints` repaints, scrolling one row between them so that
// every paint shows other bytes (at the document's middle for large ones).
double timePaints(int paints) {
    CHexWindow& e = *theEditor;
    const int rows = int(e.scrollbar.getScrollMax());
    const int start = rows > 2000 ? rows / 2 : 0;
    return timeRuns(paints, [&](int i) {
        const int pos = start + (rows > 2000 ? i % 1000 : 0);
        e.scrollbar.setScrollPos(pos);
        e.topOffset = uint32_t(e.scrollbar.getScrollPos()) * e.bytesPerLine;
        e.redraw();
    });
}

}  // namespace

int main(int argc, char** argv) {
    const int paints = argc > 1 ? std::atoi(argv[1]) : 2000;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (!startBenchEditor()) return 1;

    int status = 0;
    const uint32_t big = 256u << 20, small = 1024;
    if (!fillDocument(big)) {
        std::printf("could not allocate 256 MiB\n");
        status = 1;
    } else {
        timePaints(50);  // warm up: buffer, font
        const double large = timePaints(paints);
        fillDocument(small);
        timePaints(50);
        const double little = timePaints(paints);
        std::printf("character column at x %u, rows %u px high, %u bytes per row, %u visible rows\n", theEditor->charColumnX,
                    theEditor->lineHeight, theEditor->bytesPerLine, theEditor->visibleLines());
        std::printf("%d paints of 256 MiB: %.3f s (%.1f us each)\n", paints, large, large * 1e6 / paints);
        std::printf("%d paints of 1 KiB:   %.3f s (%.1f us each)\n", paints, little, little * 1e6 / paints);
        std::printf("ratio 256 MiB / 1 KiB: %.3f\n", large / little);
    }
    stopBenchEditor();
    return status;
}
