// Typing one character at offset 0 of a 64 MiB document in insert mode
// (WM_CHAR through the frame's window procedure into onChar) against its
// floor measured in the same run: a bare memmove of the 64 MiB one byte up
// plus one repaint of the view. Typing costs one store insert and one paint,
// so the ratio is expected within 2.
//
//   bench_typing.exe [characters]      (default 60)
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

double now() {
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(f.QuadPart);
}

// Seconds for n characters typed at offset 0, the caret put back each time.
double timeTyping(int n) {
    CHexWindow& e = *theEditor;
    const double t0 = now();
    for (int i = 0; i < n; ++i) {
        e.caretOffset = 0;
        SendMessageA(e.hwnd, WM_CHAR, WPARAM('a' + i % 26), 1);
    }
    const double t1 = now();
    pump();
    return t1 - t0;
}

// Seconds for n bare one-byte shifts of the whole buffer plus one repaint each.
double timeFloor(int n, uint8_t* buffer, uint32_t length) {
    CHexWindow& e = *theEditor;
    const double t0 = now();
    for (int i = 0; i < n; ++i) {
        std::memmove(buffer + 1, buffer, length);
        buffer[0] = uint8_t('a' + i % 26);
        e.redraw();
    }
    const double t1 = now();
    pump();
    return t1 - t0;
}

// The parts on their own: store inserts, paints and layout passes.
double timeInserts(int n) {
    CHexWindow& e = *theEditor;
    const double t0 = now();
    for (int i = 0; i < n; ++i) e.store.insertByte(0, uint8_t(i));
    return now() - t0;
}

double timeLayouts(int n) {
    CHexWindow& e = *theEditor;
    const double t0 = now();
    for (int i = 0; i < n; ++i) e.updateLayout();
    const double t1 = now();
    pump();
    return t1 - t0;
}

double timePaints(int n) {
    CHexWindow& e = *theEditor;
    const double t0 = now();
    for (int i = 0; i < n; ++i) e.redraw();
    const double t1 = now();
    pump();
    return t1 - t0;
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 60;
    optionsLocation.root = HKEY_CURRENT_USER;
    std::snprintf(optionsLocation.path, sizeof(optionsLocation.path), "Software\\VelmorBench\\%lu\\Options",
                  GetCurrentProcessId());
    // An existing (empty) options key: defaults, and no first-run notice.
    HKEY options = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, optionsLocation.path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &options,
                        nullptr) == ERROR_SUCCESS)
        RegCloseKey(options);
    if (!startEditor(GetModuleHandleA(nullptr)) || !createFrameWindow()) return 1;
    showFrame();
    pump();

    int status = 0;
    const uint32_t length = 64u << 20;
    CHexWindow& e = *theEditor;
    uint8_t* floorBuffer = static_cast<uint8_t*>(std::malloc(length + 1 + n));
    if (!floorBuffer || !e.store.create(length + 1)) {
        std::printf("could not allocate 2 x 64 MiB\n");
        status = 1;
    } else {
        for (uint32_t i = 0; i < length; ++i) e.store.data()[i] = uint8_t(i * 131u + (i >> 9));
        std::memcpy(floorBuffer, e.store.data(), length + 1);
        e.caretOffset = 0;
        e.caretInCharColumn = 1;
        e.overwriteMode = 0;
        e.updateLayout();
        e.redraw();
        pump();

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
    char key[128];
    std::snprintf(key, sizeof(key), "Software\\VelmorBench\\%lu", GetCurrentProcessId());
    stopEditor();
    SHDeleteKeyA(HKEY_CURRENT_USER, key);
    return status;
}
