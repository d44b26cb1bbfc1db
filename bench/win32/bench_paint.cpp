// Times full repaints of the view (redraw: invalidate + synchronous paint)
// for a 256 MiB and a 1 KiB document against the floor of such a paint: a
// trivial window of the view's size, beside the frame, that paints the same
// rows of offsets, hex digits and characters of the same bytes in the same
// font into a kept off-screen bitmap and copies it with one BitBlt
// (trivial/TrivialRows.h), invalidated and painted alike. All three sides do
// the same number of paints, scrolling one row between them through the same
// row positions (as many as the small document has); they take turns round
// by round, the order rotating; min, median and max are printed. Only the
// repaints are timed: the editor's scroll bar, which moves its thumb between
// them, repaints itself at each move, and that cost is printed on its own.
//
//   bench_paint.exe [paints per round, default 400] [rounds, default 7]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "shell/HexWindow.h"
#include "support/BenchSupport.h"
#include "support/TrivialPaint.h"

namespace {

// Seconds per paint of the trivial window, as timePaints.
double timeTrivialPaints(HWND t, int paints, int positions) {
    double seconds = 0;
    for (int i = 0; i < paints; ++i) {
        trivialRows.top = uint32_t(i % positions) * trivialRows.perRow;
        seconds += timeRuns(1, [&](int) { repaintTrivial(t); });
    }
    return seconds / paints;
}

// Seconds per paint for `paints` repaints, scrolling one row between them
// through `positions` rows from the document's middle on.
double timePaints(int paints, int positions) {
    CHexWindow& e = *theEditor;
    const int rows = int(e.scrollbar.getScrollMax());
    const int start = rows > 2 * positions ? rows / 2 : 0;
    double seconds = 0;
    for (int i = 0; i < paints; ++i) {
        e.scrollbar.setScrollPos(start + i % positions);
        e.topOffset = uint32_t(e.scrollbar.getScrollPos()) * e.bytesPerLine;
        seconds += timeRuns(1, [&](int) { e.redraw(); });
    }
    return seconds / paints;
}

// Seconds per move of the scroll bar's thumb by one row (what a scroll adds
// to the repaint of the view).
double timeThumbMoves(int moves, int positions) {
    CHexWindow& e = *theEditor;
    return timeRuns(moves, [&](int i) { e.scrollbar.setScrollPos(i % positions); }) / moves;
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
    // The trivial side shows the small document's bytes, as the editor does.
    std::vector<unsigned char> smallBytes(small);
    theEditor->document.read(0, small, smallBytes.data());
    trivialRows.bytes = smallBytes.data();
    trivialRows.size = small;
    HWND trivial = makeTrivialWindow();
    pump();
    std::vector<double> large, little, floor, ratioLarge, ratioLittle;
    for (int round = 0; round < rounds && status == 0; ++round) {
        double l = 0, s = 0, f = 0;
        for (int turn = 0; turn < 3 && status == 0; ++turn) {
            const int side = (turn + round) % 3;
            if (side == 2) {
                timeTrivialPaints(trivial, 20, positions);
                f = timeTrivialPaints(trivial, paints, positions);
                continue;
            }
            if (!fillDocument(side == 0 ? big : small)) {
                std::printf("could not allocate 256 MiB\n");
                status = 1;
                break;
            }
            timePaints(20, positions);  // warm up: buffer, font
            (side == 0 ? l : s) = timePaints(paints, positions);
        }
        large.push_back(l);
        little.push_back(s);
        floor.push_back(f);
        ratioLarge.push_back(l / f);
        ratioLittle.push_back(s / f);
    }
    if (status == 0) {
        std::printf("character column at x %u, rows %u px high, %u bytes per row, %u visible rows;"
                    " the trivial window painted %u rows\n",
                    theEditor->charColumnX, theEditor->lineHeight, theEditor->bytesPerLine, theEditor->visibleLines(),
                    trivialRows.rowsPainted);
        std::printf("%d rounds of %d paints over %d row positions, us per paint:\n", rounds, paints, positions);
        printRange("256 MiB", rangeOf(large), 1e6, "us");
        printRange("1 KiB", rangeOf(little), 1e6, "us");
        printRange("trivial double-buffered rows (floor)", rangeOf(floor), 1e6, "us");
        printRange("ratio 256 MiB / floor (goal <= 1.3)", rangeOf(ratioLarge), 1.0, "");
        printRange("ratio 1 KiB / floor (goal <= 1.3)", rangeOf(ratioLittle), 1.0, "");
        std::printf("moving the scroll bar's thumb one row (not in the figures above): %.0f us\n",
                    timeThumbMoves(paints, positions) * 1e6);
    }
    DestroyWindow(trivial);
    stopBenchEditor();
    return status;
}
