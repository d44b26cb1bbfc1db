#include "base/Dpi.h"

namespace {

// Looked up once: Windows 10 1607 and later have both.
template <typename F>
F user32Function(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), name)));
}

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);

unsigned screenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? unsigned(dpi) : kBaseDpi;
}

}  // namespace

unsigned windowDpi(HWND window) {
    static const GetDpiForWindowFn forWindow = user32Function<GetDpiForWindowFn>("GetDpiForWindow");
    if (forWindow && window) {
        const UINT dpi = forWindow(window);
        if (dpi > 0) return dpi;
    }
    return screenDpi();
}

bool statusFontForDpi(LOGFONTA& font, unsigned dpi) {
    static const SystemParametersInfoForDpiFn forDpi =
        user32Function<SystemParametersInfoForDpiFn>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) return false;
    font = metrics.lfStatusFont;
    NONCLIENTMETRICSW wide = {};
    wide.cbSize = sizeof(wide);
    if (forDpi && forDpi(SPI_GETNONCLIENTMETRICS, sizeof(wide), &wide, 0, dpi)) {
        font.lfHeight = wide.lfStatusFont.lfHeight;  // the face name stays the ANSI one
        font.lfWidth = wide.lfStatusFont.lfWidth;
    } else {
        font.lfHeight = MulDiv(font.lfHeight, int(dpi), int(screenDpi()));
    }
    return true;
}
