// Times full repaints of the view (redraw: invalidate + synchronous paint)
// for a 256 MiB and a 1 KiB document in the same run. A paint draws only the
// visible rows, so both should cost the same: the ratio is expected near 1.
// Both sides do the same work: the same number of paints, scrolling through
// the same number of row positions (as many as the small document has). The
// sides take turns round by round; min, median and max are printed.
//
//   bench_paint.exe [paints per round, default 400] [rounds, default 7]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "shell/HexWindow.h"
#include "support/BenchSupport.h"

namespace {

// Seconds per paint for `paints` repaints, scrolling one row between them
// through `positions` rows from the document's middle on.
double timePaints(int paints, int positions) {
    CHexWindow& e = *theEditor;
    const int rows = int(e.scrollbar.getScrollMax());
    const int start = rows > 2 * positions ? rows / 2 : 0;
    return timeRuns(paints, [&](int i) {
        e.scrollbar.setScrollPos(start + i % positions);
        e.topOffset = uint32_t(e.scrollbar.getScrollPos()) * e.bytesPerLine;
        e.redraw();
    }) / paints;
}

}  // namespace

int main(int argc, char** argv) {
    const int paints = argc > 1 ? std::atoi(argv[1]) : 400;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (!startBenchEditor()) return 1;

    int status = 0;
    const uint32_t big = 256u << 20, small = 1024;
    fillDocument(small);
    const int positions = int(theEditor->scrollbar.getScrollMax()) + 1;
    std::vector<double> large, little, ratio;
    for (int round = 0; round < rounds && status == 0; ++round) {
        double l = 0, s = 0;
        for (int side = 0; side < 2; ++side) {
            bool bigSide = (side == 0) == (round % 2 == 0);
            if (!fillDocument(bigSide ? big : small)) {
                std::printf("could not allocate 256 MiB\n");
                status = 1;
                break;
            }
            timePaints(20, positions);  // warm up: buffer, font
            (bigSide ? l : s) = timePaints(paints, positions);
        }
        large.push_back(l);
        little.push_back(s);
        ratio.push_back(l / s);
    }
    if (status == 0) {
        std::printf("character column at x %u, rows %u px high, %u bytes per row, %u visible rows\n",
                    theEditor->charColumnX, theEditor->lineHeight, theEditor->bytesPerLine, theEditor->visibleLines());
        std::printf("%d rounds of %d paints over %d row positions, us per paint:\n", rounds, paints, positions);
        printRange("256 MiB", rangeOf(large), 1e6, "us");
        printRange("1 KiB", rangeOf(little), 1e6, "us");
        printRange("ratio 256 MiB / 1 KiB", rangeOf(ratio), 1.0, "");
    }
    stopBenchEditor();
    return status;
}
