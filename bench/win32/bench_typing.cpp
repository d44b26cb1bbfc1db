// Typing one character at offset 0 of a 64 MiB document in insert mode
// (WM_CHAR through the frame's window procedure into onChar) against its
// floor measured in the same run: a one-block store's bare operation, a memmove of
// the document's own size one byte up in a buffer of its own, plus one
// repaint of a trivial double-buffered window painting the same rows of those
// bytes in the same font (support/TrivialPaint.h). Both sides move the whole
// document once and paint once per character; they are interleaved in
// rounds, the order alternating, so that drift of the machine hits both
// alike. The same move with the editor's own repaint is printed beside (it
// is not a floor: it holds the program's paint and status bar).
//
// Then the parts of a keystroke are timed one by one in the order onChar
// runs them, every character going through all of them (the store insert in
// an undo step of its own, the toolbar, the title mark, the scroll range,
// the caret, the repaint). So each part runs in the state a keystroke leaves
// it in: the repaint on caches the 64 MiB move has just swept and with the
// status bar's size part to give again, the scroll range changing once per
// line the document grows by. What they leave over (the message, the undo
// run's book-keeping, the clock) is printed as the remainder.
//
// Last, the same typing with the data inspector pane shown against it hidden,
// in alternating rounds: after each keystroke's paint the pane marks its rows
// for the list's next repaint, which comes once the keys pause (40 ms), and
// is timed on its own.
//
//   bench_typing.exe [rounds] [characters per round]     (default 15 x 8)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "shell/HexWindow.h"
#include "shell/Panes.h"
#include "tools/InspectorPane.h"
#include "support/BenchSupport.h"
#include "support/TrivialPaint.h"

namespace {

// Seconds for n characters typed at offset 0, the caret put back each time.
double timeTyping(int n) {
    CHexWindow& e = *theEditor;
    return timeRuns(n, [&](int i) {
        e.caretOffset = 0;
        SendMessageA(e.hwnd, WM_CHAR, WPARAM('a' + i % 26), 1);
    });
}

// Seconds for n one-byte shifts of a copy of the document's bytes plus the
// editor's repaint each. The document's pieces move no bytes at an insert,
// so only this copy moves as a one-block store's bytes would; the view
// repaints the document's rows, the same ones each time.
uint8_t* gMovedBytes = nullptr;
uint32_t gMovedLength = 0;
double timeMoveAndRepaint(int n) {
    CHexWindow& e = *theEditor;
    return timeRuns(n, [&](int i) {
        std::memmove(gMovedBytes + 1, gMovedBytes, size_t(gMovedLength - 1));
        gMovedBytes[0] = uint8_t('a' + i % 26);
        e.redraw();
    });
}

// The floor: the same move in a buffer of the document's size, and one
// repaint of the trivial window showing that buffer's rows.
double timeFloor(int n, HWND trivial, uint8_t* buffer, uint32_t length) {
    return timeRuns(n, [&](int i) {
        std::memmove(buffer + 1, buffer, length);
        buffer[0] = uint8_t('a' + i % 26);
        repaintTrivial(trivial);
    });
}

struct Spread {
    double min, median, max;
};

Spread spreadOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

void printSpread(const char* what, const Spread& s, double scale, const char* unit) {
    std::printf("%-34s min %8.3f  median %8.3f  max %8.3f %s\n", what, s.min * scale, s.median * scale,
                s.max * scale, unit);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const int perRound = argc > 2 ? std::max(1, std::atoi(argv[2])) : 8;
    if (!startBenchEditor()) return 1;

    int status = 0;
    const uint32_t length = 64u << 20;
    CHexWindow& e = *theEditor;
    const int total = rounds * perRound;
    uint8_t* floorBuffer = static_cast<uint8_t*>(std::malloc(length + 1 + size_t(total) + 16));
    e.caretInCharColumn = 1;
    e.overwriteMode = 0;
    if (!floorBuffer || !fillDocument(length)) {
        std::printf("could not allocate 2 x 64 MiB\n");
        status = 1;
    } else {
        e.document.read(0, length, floorBuffer);
        floorBuffer[length] = 0;
        gMovedBytes = floorBuffer;
        gMovedLength = length;

        trivialRows.bytes = floorBuffer;
        trivialRows.size = length;
        trivialRows.top = 0;
        HWND trivial = makeTrivialWindow();
        timeTyping(3);  // warm up: pages, font, back buffer
        timeFloor(3, trivial, floorBuffer, length);
        timeMoveAndRepaint(3);
        const uint32_t before = e.document.getSize();
        std::vector<double> typing, floor, own, ratio, ratioOwn;
        for (int r = 0; r < rounds; ++r) {
            double t = 0, f = 0;
            for (int side = 0; side < 2; ++side) {
                if ((side == 0) == (r % 2 == 0)) t = timeTyping(perRound) / perRound;
                else f = timeFloor(perRound, trivial, floorBuffer, length) / perRound;
            }
            typing.push_back(t);
            floor.push_back(f);
            ratio.push_back(t / f);
            own.push_back(timeMoveAndRepaint(perRound) / perRound);
            ratioOwn.push_back(t / own.back());
        }
        DestroyWindow(trivial);
        const bool grew = e.document.getSize() == before + uint32_t(total);

        // The parts of one keystroke, each timed on its own, in onChar's order.
        enum { kInsert, kToolbar, kTitle, kScrollRange, kCaret, kPaint, kParts };
        std::vector<double> parts[kParts];
        for (int r = 0; r < rounds; ++r) {
            double sums[kParts] = {};
            for (int i = 0; i < perRound; ++i) {
                double t[kParts + 1];
                e.caretOffset = 0;
                t[0] = now();
                {
                    CDocumentStep step(e.document);
                    e.document.insertByte(0, uint8_t('a' + i % 26));
                }
                ++e.caretOffset;
                t[1] = now();
                e.updateToolbarButtons(true);
                t[2] = now();
                e.markModified();
                t[3] = now();
                e.updateScrollRange();
                t[4] = now();
                e.placeCaret(1);
                t[5] = now();
                e.redraw();
                t[6] = now();
                for (int k = 0; k < kParts; ++k) sums[k] += t[k + 1] - t[k];
            }
            pump();
            for (int k = 0; k < kParts; ++k) parts[k].push_back(sums[k] / perRound);
        }
        const bool grewAgain = e.document.getSize() == before + 2 * uint32_t(total);

        // The data inspector pane shown against hidden, alternately.
        std::vector<double> hidden, shown, paneRatio;
        const bool paneWasShown = e.inspectorVisible == 1;
        for (int r = 0; r < rounds; ++r) {
            if (e.inspectorVisible == 1) dataInspectorCommand(e, 0);
            pump();
            const double h = timeTyping(perRound) / perRound;
            dataInspectorCommand(e, 0);
            pump();
            const double o = timeTyping(perRound) / perRound;
            hidden.push_back(h);
            shown.push_back(o);
            paneRatio.push_back(o / h);
        }
        // What each pause in the typing costs the shown pane afterwards: the
        // rows read and the list repainted once.
        std::vector<double> refresh;
        for (int r = 0; r < rounds && e.inspector; ++r) {
            timeTyping(1);
            e.redraw();
            e.inspector->follow();
            const double t0 = now();
            RedrawWindow(e.inspector->list(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            refresh.push_back(now() - t0);
        }
        const bool paneWorked = e.inspectorVisible == 1 && !refresh.empty();
        if ((e.inspectorVisible == 1) != paneWasShown) dataInspectorCommand(e, 0);

        std::printf("%d rounds of %d characters typed at offset 0 of 64 MiB%s\n", rounds, perRound,
                    grew ? "" : " -- the document did not grow by one byte per character!");
        printSpread("typing one character", spreadOf(typing), 1e3, "ms");
        printSpread("memmove 64 MiB + trivial paint", spreadOf(floor), 1e3, "ms");
        printSpread("  (memmove + Velmor's own repaint)", spreadOf(own), 1e3, "ms");
        const Spread r = spreadOf(ratio);
        std::printf("ratio typing / floor:              min %8.3f  median %8.3f  max %8.3f\n", r.min, r.median,
                    r.max);
        const Spread re = spreadOf(ratioOwn);
        std::printf("  (typing / memmove + own repaint: min %8.3f  median %8.3f  max %8.3f)\n", re.min, re.median,
                    re.max);

        double medians[kParts], sum = 0;
        for (int k = 0; k < kParts; ++k) sum += medians[k] = spreadOf(parts[k]).median;
        std::printf("parts (median, ms): store insert %.3f, toolbar %.3f, title mark %.3f, scroll range %.3f,"
                    " caret %.3f, paint with the status bar %.3f\n",
                    medians[kInsert] * 1e3, medians[kToolbar] * 1e3, medians[kTitle] * 1e3,
                    medians[kScrollRange] * 1e3, medians[kCaret] * 1e3, medians[kPaint] * 1e3);
        const double typed = spreadOf(typing).median;
        std::printf("remainder the parts do not account for: %.3f ms of %.3f ms (%.1f %%)\n", (typed - sum) * 1e3,
                    typed * 1e3, 100.0 * (typed - sum) / typed);
        printSpread("typing, inspector pane hidden", spreadOf(hidden), 1e3, "ms");
        printSpread("typing, inspector pane shown", spreadOf(shown), 1e3, "ms");
        if (!refresh.empty()) printSpread("  the pane's repaint after a pause", spreadOf(refresh), 1e3, "ms");
        const Spread pr = spreadOf(paneRatio);
        std::printf("ratio pane shown / hidden:          min %8.3f  median %8.3f  max %8.3f%s\n", pr.min, pr.median,
                    pr.max, paneWorked ? "" : " -- the pane could not be shown!");
        if (!paneWorked) status = 1;
        if (!grewAgain) std::printf("the parts did not grow the document by one byte per character!\n");
        if (!grew || !grewAgain) status = 1;
    }
    std::free(floorBuffer);
    stopBenchEditor();
    return status;
}
