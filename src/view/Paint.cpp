// Painting the view into the off-screen bitmap.
#include "shell/HexWindow.h"

#include "shell/Panes.h"
#include "view/EditorGeometry.h"
#include "view/RowText.h"

#include <algorithm>

namespace {

void fill(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
    RECT r = {left, top, right, bottom};
    FillRect(dc, &r, brush);
}

void frame(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
    RECT r = {left, top, right, bottom};
    FrameRect(dc, &r, brush);
}

void invert(HDC dc, int left, int top, int right, int bottom) {
    RECT r = {left, top, right, bottom};
    InvertRect(dc, &r);
}

}  // namespace

void CHexWindow::onPaint() {
    PAINTSTRUCT ps;
    HDC paintDC = BeginPaint(hwnd, &ps);
    HideCaret(hwnd);

    RECT client = {0, 0, 0, 0};
    GetClientRect(hwnd, &client);
    const int toolbarH = toolbar.toolbarHeight();
    RECT viewRect = {0, 0, client.right - rightPaneWidth(*this) - scrollbar.scrollBarWidth(),
                     client.bottom - statusbar.statusBarHeight() - toolbarH};

    if (backBufferStale == 1 && viewRect.right > 0 && viewRect.bottom > 0) {
        backDC.reset(CreateCompatibleDC(paintDC));
        backBitmap.reset(CreateCompatibleBitmap(paintDC, viewRect.right, viewRect.bottom));
        backBufferStale = 0;
        fontStale = 1;  // the font belongs to the DC just replaced
    }

    if (backDC.get() && backBitmap.get() && backBufferStale == 0) {
        HGDIOBJ keptBitmap = SelectObject(backDC, backBitmap);
        {
            CGdiObject<HBRUSH> background(CreateSolidBrush(backgroundColor));
            FillRect(backDC, &viewRect, background);
        }
        const uint32_t size = document.slotCount();
        const uint32_t count = std::min<uint32_t>(visibleLines(), view::totalLines(size, bytesPerLine));
        CGdiObject<HBRUSH> selectionBrush(selectionActive == 1 ? CreateSolidBrush(selectionColor) : nullptr);
        CGdiObject<HBRUSH> bookmarkBrush(bookmarkCount ? CreateSolidBrush(bookmarkColor) : nullptr);
        for (uint32_t row = 0; row < count; ++row)
            if (!drawRow(backDC, row, selectionBrush, bookmarkBrush)) break;

        const view::Geometry g = geometryOf(*this);
        {
            CGdiObject<HBRUSH> separator(CreateSolidBrush(separatorColor));
            frame(backDC, view::hexSeparatorX(g), 0, view::hexSeparatorX(g) + 3, viewRect.bottom, separator);
            frame(backDC, view::charSeparatorX(g), 0, view::charSeparatorX(g) + 3, viewRect.bottom, separator);
        }
        {
            CGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, separatorColor));
            HGDIOBJ keptPen = SelectObject(backDC, pen.get());
            for (int x : view::groupLineXs(g)) {
                MoveToEx(backDC, x, -1, nullptr);
                LineTo(backDC, x, viewRect.bottom);
            }
            SelectObject(backDC, keptPen);
        }
        DrawEdge(backDC, &viewRect, EDGE_SUNKEN, BF_RECT);
        BitBlt(paintDC, 0, toolbarH, viewRect.right, viewRect.bottom, backDC, 0, 0, SRCCOPY);

        updateStatusbar();
        placeCaret(0);
        ShowCaret(hwnd);
        SelectObject(backDC, keptBitmap);
    } else {
        updateStatusbar();
        placeCaret(0);
        ShowCaret(hwnd);
    }
    EndPaint(hwnd, &ps);
    followInPanes(*this);
}

int CHexWindow::drawRow(HDC dc, unsigned row, HBRUSH selectionBrush, HBRUSH bookmarkBrush) {
    const uint32_t size = document.slotCount();
    const view::Geometry g = geometryOf(*this);
    const unsigned bpl = g.bytesPerLine;
    const int y = view::kTopMargin + int(row) * g.lineHeight;
    const uint64_t start = uint64_t(topOffset) + uint64_t(row) * bpl;
    if (start >= size) return 1;
    const uint32_t lineStart = uint32_t(start);
    auto hx = [&](unsigned i) { return int(g.hexColumnX + i * g.hexCellWidth); };
    auto cx = [&](unsigned i) { return int(g.charColumnX + i * g.charWidth); };

    if (fontStale == 1) {
        viewFont.create(dc, fontPointSize, characterSet, dpi);
        SetBkMode(dc, TRANSPARENT);
        fontStale = 0;
    }
    SetTextColor(dc, fontColor);
    HGDIOBJ keptFont = viewFont.font ? SelectObject(dc, viewFont.font) : nullptr;

    char text[view::kRowTextSize];
    size_t n = view::formatOffset(text, showFileOffsets == 1 ? lineStart + document.partialOffset : lineStart);
    TextOutA(dc, 4, y, text, int(n));

    const int result = lineStart >= size - 1 ? 0 : 1;

    // The document's bytes of this row; the end slot gets no digits.
    const uint32_t bytesInRow = lineStart < size - 1 ? std::min<uint32_t>(bpl, size - 1 - lineStart) : 0;
    uint8_t rowBytes[kMaxBytesPerLine];
    const size_t got = document.read(lineStart, bytesInRow, rowBytes);
    char hex[view::kRowTextSize], chars[view::kRowTextSize];
    const size_t hexLength = view::formatRowHex(hex, got ? rowBytes : nullptr, got);
    const size_t charLength = view::formatRowChars(chars, got ? rowBytes : nullptr, got);
    if (hexLength) TextOutA(dc, g.hexColumnX, y, hex, int(hexLength));
    if (charLength) TextOutA(dc, g.charColumnX, y, chars, int(charLength));

    if (selectionActive == 1) {
        view::Band band = view::selectionBand(g, lineStart, size, selectionAnchor, uint32_t(selectionEnd));
        if (band.any && selectionBrush) {
            fill(dc, band.hexLeft, y, band.hexRight, y + g.lineHeight, selectionBrush);
            fill(dc, band.charLeft, y, band.charRight, y + g.lineHeight, selectionBrush);
            SetTextColor(dc, selectionFontColor);
            TextOutA(dc, hx(band.first), y, hex + 3 * band.first, int(3 * (band.last - band.first + 1)));
            TextOutA(dc, cx(band.first), y, chars + band.first, int(band.last - band.first + 1));
        }
    }
    SetTextColor(dc, fontColor);

    const unsigned marks = std::min<unsigned>(bookmarkCount, kBookmarkMax);
    if (marks && bookmarkBrush) {
        for (unsigned m = 0; m < marks; ++m) {
            const uint32_t at = bookmarks[m].offset;
            if (at < lineStart || at - lineStart >= bytesInRow) continue;
            const unsigned i = at - lineStart;
            frame(dc, hx(i), y, hx(i) + 2 * g.charWidth, y + g.lineHeight, bookmarkBrush);
            frame(dc, cx(i), y, cx(i) + g.charWidth, y + g.lineHeight, bookmarkBrush);
        }
    }

    for (unsigned i = 0; i < bpl; ++i) {
        const uint64_t position = uint64_t(lineStart) + i;
        if (selectionActive == 0 && position == uint32_t(caretOffset)) {
            if (caretInCharColumn == 1) {
                invert(dc, hx(i), y, hx(i) + g.charWidth, y + g.lineHeight);
                invert(dc, hx(i) + g.charWidth, y, hx(i) + 2 * g.charWidth, y + g.lineHeight);
            } else {
                invert(dc, cx(i), y, cx(i) + g.charWidth, y + g.lineHeight);
            }
        }
        if (position >= size - 1) {
            TextOutA(dc, hx(i), y, "__", 2);
            break;
        }
    }

    if (keptFont) SelectObject(dc, keptFont);
    return result;
}

void CHexWindow::redraw() {
    invalidate();
    paintPending();
}

void CHexWindow::invalidate() {
    if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
}

void CHexWindow::paintPending() {
    if (hwnd) UpdateWindow(hwnd);
}
