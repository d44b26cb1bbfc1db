#include "harness/Capture.h"

#include <cstdio>
#include <cstdlib>

#include "shell/HexWindow.h"

namespace harness {
namespace {

// Width and height are set last, after GetDIBits has delivered the full number of rows, so any
// failure leaves the Image invalid. The bitmap must not be selected into a DC while its bits are
// read.
Image fromBitmap(HDC dc, HBITMAP bitmap, int width, int height) {
    Image image;
    if (!bitmap || width <= 0 || height <= 0) return image;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    image.pixels.assign(size_t(width) * size_t(height), 0);
    if (GetDIBits(dc, bitmap, 0, UINT(height), image.pixels.data(), &info, DIB_RGB_COLORS) != height) {
        image.pixels.clear();
        return image;
    }
    // The top byte of a 32-bit DIB pixel is undefined, so it is cleared to keep comparisons exact.
    for (auto& p : image.pixels) p &= 0x00FFFFFFu;
    image.width = width;
    image.height = height;
    return image;
}

}  // namespace

COLORREF Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
    uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

bool Image::dark(int x, int y) const {
    COLORREF c = at(x, y);
    if (c == CLR_INVALID) return false;
    // The weights add up to 1000, so the limit equals grey level 128. Pure red gives 76245 and is
    // dark, pure green gives 149685 and is not.
    return GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114 < 128000;
}

// Points outside the image read as CLR_INVALID, so a rectangle may overhang the edges without
// adding to the count of a real colour.
int Image::count(COLORREF colour, int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += at(x, y) == colour;
    return n;
}

int Image::countDark(int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += dark(x, y);
    return n;
}

bool Image::save(const std::string& path) const {
    if (!valid()) return false;
    // BMP rows are padded to a multiple of four bytes: width 5 needs 15 bytes and takes 16.
    const int rowBytes = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER head = {};
    head.biSize = sizeof(head);
    head.biWidth = width;
    head.biHeight = height;  // bottom-up rows follow
    head.biPlanes = 1;
    head.biBitCount = 24;
    head.biSizeImage = DWORD(rowBytes * height);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(head);
    file.bfSize = file.bfOffBits + head.biSizeImage;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fwrite(&file, sizeof(file), 1, f);
    std::fwrite(&head, sizeof(head), 1, f);
    std::vector<uint8_t> row(size_t(rowBytes), 0);
    // The positive biHeight promises the bottom row first, while pixels starts at the top, so rows
    // are walked backwards. Within a pixel the file wants blue, green, red.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
            row[size_t(x) * 3] = uint8_t(p);
            row[size_t(x) * 3 + 1] = uint8_t(p >> 8);
            row[size_t(x) * 3 + 2] = uint8_t(p >> 16);
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    return std::fclose(f) == 0;
}

Image captureBackBuffer() {
    if (!theEditor || !theEditor->backBitmap) return {};
    BITMAP info = {};
    if (!GetObjectA(theEditor->backBitmap, sizeof(info), &info)) return {};
    // The bitmap stays selected into the editor's back DC: copied out of
    // that DC first (GetDIBits wants a bitmap no DC holds).
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP copy = CreateCompatibleBitmap(screen, info.bmWidth, info.bmHeight);
    HGDIOBJ kept = SelectObject(memory, copy);
    BitBlt(memory, 0, 0, info.bmWidth, info.bmHeight, theEditor->backDC, 0, 0, SRCCOPY);
    SelectObject(memory, kept);
    Image image = fromBitmap(screen, copy, info.bmWidth, info.bmHeight);
    DeleteObject(copy);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return image;
}

Image captureClient(HWND wnd, const RECT& area) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    HDC dc = GetDC(wnd);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ kept = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, dc, area.left, area.top, SRCCOPY);
    // The bitmap is deselected before fromBitmap, because GetDIBits requires that, and before
    // DeleteObject.
    SelectObject(memory, kept);
    Image image = fromBitmap(dc, bitmap, width, height);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(wnd, dc);
    return image;
}

std::string buildPath(const std::string& relative) {
    const char* root = std::getenv("VELMOR_BUILD");
    if (!root || !*root) return relative;
    std::string path = root;
    for (char& c : path)
        if (c == '/') c = '\\';
    // A Unix path from CTest: reach it through Wine's Z: drive.
    if (!path.empty() && path[0] == '\\') path = "Z:" + path;
    std::string rel = relative;
    for (char& c : rel)
        if (c == '/') c = '\\';
    // Creates the folders one level at a time, as CreateDirectoryA makes no parents: "a\b\c.bmp"
    // creates a, then a\b. A folder that exists already just makes the call fail, which is
    // harmless.
    size_t start = 0;
    while (true) {
        size_t slash = rel.find('\\', start);
        if (slash == std::string::npos) break;
        CreateDirectoryA((path + "\\" + rel.substr(0, slash)).c_str(), nullptr);
        start = slash + 1;
    }
    return path + "\\" + rel;
}

}  // namespace harness
