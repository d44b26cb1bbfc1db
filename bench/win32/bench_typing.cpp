// Typing one character at offset 0 of a 64 MiB document in insert mode
// (WM_CHAR through the frame's window procedure into onChar) against its
// floor measured in the same run: a bare memmove of the 64 MiB one byte up
// plus one repaint of the view. Both sides move the whole document once and
// paint once per character; the two are interleaved in rounds so that drift
// of the machine hits both alike. Then the parts of a keystroke are timed on
// their own, and what they do not account for is printed as the remainder
// (mostly the paint running on caches the 64 MiB move has just swept; the
// floor pays that too).
//
//   bench_typing.exe [rounds] [characters per round]     (default 15 x 8)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "shell/HexWindow.h"
#include "support/BenchSupport.h"

namespace {

// Seconds for n characters typed at offset 0, the caret put back each time.
double timeTyping(int n) {
    CHexWindow& e = *theEditor;
    return timeRuns(n, [&](int i) {
        e.caretOffset = 0;
        SendMessageA(e.hwnd, WM_CHAR, WPARAM('a' + i % 26), 1);
    });
}

// Seconds for n bare one-byte shifts of the whole buffer plus one repaint each.
double timeFloor(int n, uint8_t* buffer, uint32_t length) {
    CHexWindow& e = *theEditor;
    return timeRuns(n, [&](int i) {
        std::memmove(buffer + 1, buffer, length);
        buffer[0] = uint8_t('a' + i % 26);
        e.redraw();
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
        std::memcpy(floorBuffer, e.store.data(), length + 1);

        timeTyping(3);  // warm up: pages, font, back buffer
        timeFloor(3, floorBuffer, length);
        const uint32_t before = e.store.getSize();
        std::vector<double> typing, floor, ratio;
        for (int r = 0; r < rounds; ++r) {
            const double t = timeTyping(perRound) / perRound;
            const double f = timeFloor(perRound, floorBuffer, length) / perRound;
            typing.push_back(t);
            floor.push_back(f);
            ratio.push_back(t / f);
        }
        const bool grew = e.store.getSize() == before + uint32_t(total);

        // The parts of one keystroke, each on its own, interleaved the same way.
        std::vector<double> inserts, paints, scrollRanges, toolbars, carets, titles, statuses;
        for (int r = 0; r < rounds; ++r) {
            inserts.push_back(timeRuns(perRound, [&](int i) { e.store.insertByte(0, uint8_t(i)); }) / perRound);
            paints.push_back(timeRuns(perRound, [&](int) { e.redraw(); }) / perRound);
            scrollRanges.push_back(timeRuns(perRound, [&](int) { e.updateScrollRange(); }) / perRound);
            toolbars.push_back(timeRuns(perRound, [&](int) { e.updateToolbarButtons(); }) / perRound);
            carets.push_back(timeRuns(perRound, [&](int) { e.placeCaret(1); }) / perRound);
            titles.push_back(timeRuns(perRound, [&](int) { e.markModified(); }) / perRound);
            // The size part changes with every character: give it again.
            statuses.push_back(timeRuns(perRound, [&](int) {
                                   e.statusTexts[1].clear();
                                   e.updateStatusbar();
                               }) / perRound);
        }

        std::printf("%d rounds of %d characters typed at offset 0 of 64 MiB%s\n", rounds, perRound,
                    grew ? "" : " -- the document did not grow by one byte per character!");
        printSpread("typing one character", spreadOf(typing), 1e3, "ms");
        printSpread("memmove 64 MiB + one paint", spreadOf(floor), 1e3, "ms");
        const Spread r = spreadOf(ratio);
        std::printf("ratio typing / floor:              min %8.3f  median %8.3f  max %8.3f\n", r.min, r.median,
                    r.max);

        const Spread in = spreadOf(inserts), pa = spreadOf(paints), sc = spreadOf(scrollRanges),
                     tb = spreadOf(toolbars), ca = spreadOf(carets), ti = spreadOf(titles),
                     st = spreadOf(statuses);
        std::printf("parts (median, ms): store insert %.3f, paint %.3f, scroll range %.3f, toolbar %.3f,"
                    " caret %.3f, title mark %.3f, status part %.3f\n",
                    in.median * 1e3, pa.median * 1e3, sc.median * 1e3, tb.median * 1e3, ca.median * 1e3,
                    ti.median * 1e3, st.median * 1e3);
        const double parts = in.median + pa.median + sc.median + tb.median + ca.median + ti.median + st.median;
        const double typed = spreadOf(typing).median;
        std::printf("remainder the parts do not account for: %.3f ms of %.3f ms (%.1f %%)\n",
                    (typed - parts) * 1e3, typed * 1e3, 100.0 * (typed - parts) / typed);
        if (!grew) status = 1;
    }
    std::free(floorBuffer);
    stopBenchEditor();
    return status;
}
