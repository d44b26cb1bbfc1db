// The floor of a hex view's paint: rows of offsets, hex digits and characters
// drawn with nothing but GDI into an off-screen bitmap, which one BitBlt puts
// on the window. The font is made as the editor makes its view font (a fixed
// pitch font of the given points at the given DPI, the default character set);
// font, memory DC and bitmap are made once and kept, as a careful program
// keeps them. Used by bench_trivial_window.exe (which shows a file's first
// rows with it) and, inside their own process, by bench_paint and
// bench_typing. Header only: the trivial window links USER32 and GDI32 alone.
#pragma once

#include <windows.h>

#include <cstdint>

class TrivialRows {
public:
    TrivialRows() = default;
    TrivialRows(const TrivialRows&) = delete;
    TrivialRows& operator=(const TrivialRows&) = delete;
    ~TrivialRows() { release(); }

    // What to show: size bytes at bytes, the rows from top on, perRow bytes a row.
    const unsigned char* bytes = nullptr;
    uint32_t size = 0;
    uint32_t top = 0;
    unsigned perRow = 16;

    // The font for points at dpi on window's DC; measures it and places the
    // columns as the editor does (offset at 4, hex after ten cells, the
    // characters after the hex cells and two cells more).
    void makeFont(HWND window, unsigned points, unsigned dpi) {
        release();
        font = CreateFontA(-MulDiv(int(points), int(dpi), 72), 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH,
                           nullptr);
        HDC dc = GetDC(window);
        HGDIOBJ kept = SelectObject(dc, font);
        TEXTMETRICA tm = {};
        GetTextMetricsA(dc, &tm);
        SelectObject(dc, kept);
        ReleaseDC(window, dc);
        lineHeight = tm.tmHeight + tm.tmExternalLeading;
        cell = tm.tmAveCharWidth;
        hexX = 4 + 10 * cell;
        charX = hexX + int(perRow) * 3 * cell + 2 * cell;
    }
    // Places the columns where the editor has them (after makeFont).
    void placeColumns(int rowHeight, int hexColumn, int charColumn) {
        lineHeight = rowHeight;
        hexX = hexColumn;
        charX = charColumn;
    }

    // WM_PAINT: every row that fits the client area, then one BitBlt.
    void paint(HWND window) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT client;
        GetClientRect(window, &client);
        if (!back || client.right != width || client.bottom != height) {
            if (bitmap) DeleteObject(bitmap);
            if (back) DeleteDC(back);
            back = CreateCompatibleDC(dc);
            bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
            SelectObject(back, bitmap);
            SelectObject(back, font);
            SetBkMode(back, TRANSPARENT);
            width = client.right;
            height = client.bottom;
        }
        FillRect(back, &client, HBRUSH(GetStockObject(WHITE_BRUSH)));
        static const char digits[] = "0123456789abcdef";
        rowsPainted = 0;
        for (int y = 4; y + lineHeight <= height && lineHeight > 0; y += lineHeight) {
            const uint32_t start = top + uint32_t((y - 4) / lineHeight) * perRow;
            if (start >= size) break;
            char offset[9], hex[3 * 256], chars[256];
            for (int i = 0; i < 8; ++i) offset[i] = digits[(start >> (28 - 4 * i)) & 15];
            TextOutA(back, 4, y, offset + 1, 7);
            unsigned n = 0;
            for (; n < perRow && start + n < size; ++n) {
                const unsigned char b = bytes[start + n];
                hex[3 * n] = digits[b >> 4];
                hex[3 * n + 1] = digits[b & 15];
                hex[3 * n + 2] = ' ';
                chars[n] = b >= 0x20 && b < 0x7F ? char(b) : '.';
            }
            TextOutA(back, hexX, y, hex, int(3 * n));
            TextOutA(back, charX, y, chars, int(n));
            ++rowsPainted;
        }
        BitBlt(dc, 0, 0, width, height, back, 0, 0, SRCCOPY);
        EndPaint(window, &ps);
    }

    int rowHeight() const { return lineHeight; }
    // The rows the last paint drew.
    unsigned rowsPainted = 0;

private:
    void release() {
        if (back) DeleteDC(back);
        if (bitmap) DeleteObject(bitmap);
        if (font) DeleteObject(font);
        back = nullptr;
        bitmap = nullptr;
        font = nullptr;
        width = height = 0;
    }

    HFONT font = nullptr;
    HDC back = nullptr;
    HBITMAP bitmap = nullptr;
    int width = 0, height = 0;
    int lineHeight = 0, cell = 0, hexX = 0, charX = 0;
};
