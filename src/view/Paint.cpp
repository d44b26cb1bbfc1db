// Painting the view into the off-screen bitmap.
#include "shell/HexWindow.h"

#include "shell/Panes.h"
#include "view/DiffCells.h"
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

// The back buffer keeps its bitmap and the view font selected from its
// making to its end (selecting them anew at every paint costs under Wine
// about as much as drawing a tenth of the rows). BeginPaint and EndPaint
// hide and show the caret themselves.
void CHexWindow::onPaint() {
    PAINTSTRUCT ps;
    HDC paintDC = BeginPaint(hwnd, &ps);

    // Only the view's area: the docked panes paint themselves.
    const RECT area = viewArea();
    const int toolbarH = toolbar.toolbarHeight();
    RECT viewRect = {0, 0, area.right - scrollbar.scrollBarWidth(), area.bottom - area.top};

    if (backBufferStale == 1 && viewRect.right > 0 && viewRect.bottom > 0) {
        // A layout marks the buffer stale; one of the view's size stays (a
        // load, a resize of the frame that keeps the view's size).
        BITMAP held = {};
        const bool fits = backDC.get() && backBitmap.get() && GetObjectA(backBitmap, sizeof(held), &held) &&
                          held.bmWidth == viewRect.right && held.bmHeight == viewRect.bottom;
        if (!fits) {
            backDC.reset(CreateCompatibleDC(paintDC));
            backBitmap.reset(CreateCompatibleBitmap(paintDC, viewRect.right, viewRect.bottom));
            if (backDC.get() && backBitmap.get()) SelectObject(backDC, backBitmap);
            fontStale = 1;  // the font belongs to the DC just replaced
        }
        backBufferStale = 0;
    }

    if (backDC.get() && backBitmap.get() && backBufferStale == 0) {
        if (fontStale == 1) {
            SelectObject(backDC, GetStockObject(SYSTEM_FIXED_FONT));  // the old font out before it goes
            viewFont.create(backDC, fontPointSize, characterSet, dpi);
            if (viewFont.font) SelectObject(backDC, viewFont.font);
            SetBkMode(backDC, TRANSPARENT);
            fontStale = 0;
        }
        SetTextColor(backDC, fontColor);
        {
            CGdiObject<HBRUSH> background(CreateSolidBrush(backgroundColor));
            FillRect(backDC, &viewRect, background);
        }
        const uint64_t size = document.slotCount();
        const uint32_t count = uint32_t(std::min<uint64_t>(visibleLines(), view::totalLines(size, bytesPerLine)));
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
    } else {
        updateStatusbar();
        placeCaret(0);
    }
    EndPaint(hwnd, &ps);
    followInPanes(*this);
}

// Draws visible row `row` into the back buffer: offset, hex digits,
// characters, the selection band, bookmark frames and the caret's mark.
// Returns 0 when the row starts on the end slot (a row holding only "__",
// the last row there can be), so that onPaint stops there; 1 otherwise,
// also for a row past the end, which draws nothing.
int CHexWindow::drawRow(HDC dc, unsigned row, HBRUSH selectionBrush, HBRUSH bookmarkBrush) {
    const uint64_t size = document.slotCount();
    const view::Geometry g = geometryOf(*this);
    const unsigned bpl = g.bytesPerLine;
    const int y = view::kTopMargin + int(row) * g.lineHeight;
    const uint64_t start = uint64_t(topOffset) + uint64_t(row) * bpl;
    if (start >= size) return 1;
    const uint64_t lineStart = start;
    auto hx = [&](unsigned i) { return int(g.hexColumnX + i * g.hexCellWidth); };
    auto cx = [&](unsigned i) { return int(g.charColumnX + i * g.charWidth); };

    char text[view::kRowTextSize];
    size_t n = view::formatOffset(text, showFileOffsets == 1 ? lineStart + document.partialOffset : lineStart);
    TextOutA(dc, 4, y, text, int(n));

    const int result = lineStart >= size - 1 ? 0 : 1;

    // The document's bytes of this row; the end slot gets no digits.
    const uint32_t bytesInRow = lineStart < size - 1 ? uint32_t(std::min<uint64_t>(bpl, size - 1 - lineStart)) : 0;
    uint8_t rowBytes[kMaxBytesPerLine];
    const size_t got = document.read(lineStart, bytesInRow, rowBytes);
    char hex[view::kRowTextSize], chars[view::kRowTextSize];
    const size_t hexLength = view::formatRowHex(hex, got ? rowBytes : nullptr, got);
    const size_t charLength = view::formatRowChars(chars, got ? rowBytes : nullptr, got);
    if (compareWith) {  // Compare: the bytes that differ from the other file's
        uint8_t otherBytes[kMaxBytesPerLine];
        const size_t other = compareWith->read(lineStart, bpl, otherBytes);
        CGdiObject<HBRUSH> brush(CreateSolidBrush(view::kDifferenceColor));
        view::fillDifferences(dc, g, y, rowBytes, got, otherBytes, other, brush);
    }
    if (hexLength) TextOutA(dc, g.hexColumnX, y, hex, int(hexLength));
    if (charLength) TextOutA(dc, g.charColumnX, y, chars, int(charLength));

    if (selectionActive == 1) {
        view::Band band = view::selectionBand(g, lineStart, size, selectionAnchor, uint64_t(selectionEnd));
        if (band.any && selectionBrush) {
            fill(dc, band.hexLeft, y, band.hexRight, y + g.lineHeight, selectionBrush);
            fill(dc, band.charLeft, y, band.charRight, y + g.lineHeight, selectionBrush);
            SetTextColor(dc, selectionFontColor);
            TextOutA(dc, hx(band.first), y, hex + 3 * band.first, int(3 * (band.last - band.first + 1)));
            TextOutA(dc, cx(band.first), y, chars + band.first, int(band.last - band.first + 1));
            SetTextColor(dc, fontColor);
        }
    }

    const unsigned marks = std::min<unsigned>(bookmarkCount, kBookmarkMax);
    if (marks && bookmarkBrush) {
        for (unsigned m = 0; m < marks; ++m) {
            const uint64_t at = bookmarks[m].offset;
            if (at < lineStart || at - lineStart >= bytesInRow) continue;
            const unsigned i = unsigned(at - lineStart);
            frame(dc, hx(i), y, hx(i) + 2 * g.charWidth, y + g.lineHeight, bookmarkBrush);
            frame(dc, cx(i), y, cx(i) + g.charWidth, y + g.lineHeight, bookmarkBrush);
        }
    }

    // The system caret blinks in the column being typed in; the same byte's
    // cell in the other column is inverted, so the caret can be found in
    // both. With a selection the band marks the place instead. The end slot
    // shows "__" in the hex column and ends the row.
    for (unsigned i = 0; i < bpl; ++i) {
        const uint64_t position = lineStart + i;
        if (selectionActive == 0 && position == uint64_t(caretOffset)) {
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

    return result;
}

// Paints before returning, where invalidate alone leaves the painting to the next WM_PAINT.
void CHexWindow::redraw() {
    invalidate();
    paintPending();
}

void CHexWindow::invalidate() {
    if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
    if (paneBeside) InvalidateRect(paneBeside, nullptr, FALSE);  // Compare's second view follows the view
}

void CHexWindow::paintPending() {
    if (hwnd) UpdateWindow(hwnd);
    if (paneBeside) UpdateWindow(paneBeside);
}
