// Typing one character at offset 0 of a 64 MiB document in insert mode
// (WM_CHAR through the frame's window procedure into onChar) against its
// floor measured in the same run: a bare memmove of the 64 MiB one byte up
// plus one repaint of the view. Typing costs one store insert and one paint,
// so the ratio is expected within 2.
//
//   bench_typing.exe [characters]      (default 60)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// The parts on their own: store inserts, paints and layout passes.
double timeInserts(int n) {
    CHexWindow& e = *theEditor;
    return timeRuns(n, [&](int i) { e.store.insertByte(0, uint8_t(i)); });
}

double timeLayouts(int n) {
    return timeRuns(n, [](int) { theEditor->updateLayout(); });
}

double timePaints(int n) {
    return timeRuns(n, [](int) { theEditor->redraw(); });
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 60;
    if (!startBenchEditor()) return 1;

    int status = 0;
    const uint32_t length = 64u << 20;
    CHexWindow& e = *theEditor;
    uint8_t* floorBuffer = static_cast<uint8_t*>(std::malloc(length + 1 + n));
    e.caretInCharColumn = 1;
    e.overwriteMode = 0;
    if (!floorBuffer || !fillDocument(length)) {
        std::printf("could not allocate 2 x 64 MiB\n");
        status = 1;
    } else {
        std::memcpy(floorBuffer, e.store.data(), length + 1);

        timeTyping(3);  // warm up: pages, font, back buffer
        timeFloor(3, floorBuffer, length);
        const double typing = timeTyping(n);
        const double floor = timeFloor(n, floorBuffer, length);
        const bool grew = e.store.getSize() == length + 1 + uint32_t(n) + 3;
        const double inserts = timeInserts(n);
        const double paints = timePaints(n);
        const double layouts = timeLayouts(n);
        std::printf("%d characters typed at offset 0 of 64 MiB: %.3f s (%.2f ms each)%s\n", n, typing,
                    typing * 1e3 / n, grew ? "" : " -- the document did not grow by one byte per character!");
        std::printf("%d x (memmove 64 MiB + one paint):       %.3f s (%.2f ms each)\n", n, floor, floor * 1e3 / n);
        std::printf("parts: store insert %.2f ms, paint %.2f ms, updateLayout %.2f ms each\n", inserts * 1e3 / n,
                    paints * 1e3 / n, layouts * 1e3 / n);
        std::printf("ratio typing / floor: %.3f\n", typing / floor);
        if (!grew) status = 1;
    }
    std::free(floorBuffer);
    stopBenchEditor();
    return status;
}
