// Reading back the pixels the view painted, and saving them as a BMP file.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace harness {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top-down

    bool valid() const { return width > 0 && height > 0; }
    // The pixel as a COLORREF (0x00BBGGRR), or CLR_INVALID outside.
    COLORREF at(int x, int y) const;
    bool dark(int x, int y) const;  // luminance below one half
    // Number of pixels of this colour in [left, right) x [top, bottom).
    int count(COLORREF colour, int left, int top, int right, int bottom) const;
    int countDark(int left, int top, int right, int bottom) const;
    bool save(const std::string& path) const;  // 24-bit BMP
};

// The view's off-screen bitmap as the last paint left it.
Image captureBackBuffer();
// A rectangle of a window's client area, read from its DC.
Image captureClient(HWND wnd, const RECT& area);

// $VELMOR_BUILD/<relative> (folders created), or the relative path itself.
std::string buildPath(const std::string& relative);

}  // namespace harness
