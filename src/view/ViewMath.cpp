/*
 * Does the view's arithmetic on plain numbers, with no window calls. geometryFor derives what
 * follows from the font, layoutColumns settles the bytes per row and the character column, and the
 * hit tests, caret and selection band work from the resulting Geometry. ScrollMap converts between
 * rows and scroll bar positions. Store sizes count an end slot after the document's bytes, so the
 * last byte is at storeSize - 2.
 */
#include "view/ViewMath.h"

#include <algorithm>

namespace view {

uint16_t clampBytesPerLine(unsigned value) {
    if (value < 1) return 1;
    if (value > kMaxBytesPerLine) return kMaxBytesPerLine;
    return uint16_t(value);
}

// Zero font figures become 1, so that later divisions by them hold. With 8 digits and a width of 8
// the hex column starts at 80 and each cell is 24 wide.
Geometry geometryFor(uint16_t charWidth, uint16_t lineHeight, unsigned offsetDigits) {
    Geometry g;
    g.charWidth = charWidth ? charWidth : 1;
    g.lineHeight = lineHeight ? lineHeight : 1;
    g.hexColumnX = uint16_t((offsetDigits + 2) * g.charWidth);
    g.hexCellWidth = uint16_t(3 * g.charWidth);
    return g;
}

Columns layoutColumns(unsigned clientWidth, uint16_t charWidth, uint16_t scrollBarWidth,
                      bool autoAdjust, uint16_t bytesPerLine, unsigned offsetDigits) {
    const unsigned c = charWidth ? charWidth : 1;
    const unsigned cell = 3 * c;
    const uint16_t hexColumnX = uint16_t((offsetDigits + 2) * c);
    // A width of 0 (minimised) lays out as a width of 1, not as 65535.
    const uint16_t w = uint16_t(clientWidth == 0 ? 0 : clientWidth > 65536 ? 65535 : clientWidth - 1);
    const unsigned q = w / cell, r = w % cell;

    unsigned bpl = bytesPerLine;
    // Two thirds of the whole cells is only a first guess; the loop below corrects it once the
    // character column is known.
    if (autoAdjust) bpl = (q * (cell - c)) / cell;
    bpl = clampBytesPerLine(bpl);

    // Computed signed: a width too small for the row would otherwise wrap
    // round to an x far off to the right and hide the character column.
    const int x = int(w) - int(r) - int(c * bpl) - int(scrollBarWidth);
    const uint16_t charX = x <= 110 ? 110 : uint16_t(x);

    // The hex column must end before the character column. Client width 801, characters 8 wide, 8
    // digits and a 17 pixel scroll bar: the guess is 22 bytes and charX 599, but the hex column
    // would end at 608, so 21 bytes remain (584). charX stays as computed for 22.
    if (autoAdjust) {
        while (hexColumnX + cell * bpl >= charX && bpl > 1) --bpl;
    }
    return {uint16_t(bpl), charX};
}

// A partial row counts as a row. With 16 bytes per row, 32 document bytes make 33 slots and so 3
// rows, the third holding the end slot.
uint64_t totalLines(uint64_t storeSize, uint16_t bytesPerLine) {
    const uint64_t b = bytesPerLine ? bytesPerLine : 1;
    return storeSize / b + (storeSize % b ? 1 : 0);
}

uint16_t visibleLinesFor(int clientHeight, int statusBarHeight, int toolbarHeight, uint16_t lineHeight) {
    int h = clientHeight - statusBarHeight - toolbarHeight - kTopMargin;
    if (h < 0 || lineHeight == 0) return 0;
    return uint16_t(h / lineHeight);
}

// Unlike visibleLinesFor this leaves kTopMargin in and never returns 0, so the two counts can
// differ.
int scrollPageFor(int height, int toolbarHeight, int statusBarHeight, uint16_t lineHeight) {
    int page = lineHeight ? (height - toolbarHeight - statusBarHeight) / int(lineHeight) : 1;
    return page < 1 ? 1 : page;
}

int64_t scrollTarget(unsigned code, int pos, unsigned visible, int trackPos, int maxPos) {
    switch (code) {
    case 0: return int64_t(pos) - 1;            // SB_LINEUP
    case 1: return int64_t(pos) + 1;            // SB_LINEDOWN
    case 2: return int64_t(pos) - visible;      // SB_PAGEUP
    case 3: return int64_t(pos) + visible;      // SB_PAGEDOWN
    case 5: return trackPos;                    // SB_THUMBTRACK
    case 6: return 0;                           // SB_TOP
    case 7: return maxPos;                      // SB_BOTTOM
    default: return pos;                        // SB_THUMBPOSITION, SB_ENDSCROLL, …
    }
}

// The last position puts the page's end on nMax: nMax 100 and nPage 20 give 81.
int clampScrollPos(int64_t pos, int nMax, int nPage) {
    if (pos <= 0) return 0;
    int64_t last = std::max<int64_t>(0, int64_t(nMax) - nPage + 1);
    return int(std::min(pos, last));
}

// The target may be negative or beyond maxTop; it has to go through ScrollMap::clampTop before
// use.
int64_t scrollRowTarget(unsigned code, uint64_t row, unsigned visible, uint64_t trackRow, uint64_t maxTop) {
    const int64_t r = int64_t(row);
    switch (code) {
    case 0: return r - 1;                 // SB_LINEUP
    case 1: return r + 1;                 // SB_LINEDOWN
    case 2: return r - int64_t(visible);  // SB_PAGEUP
    case 3: return r + int64_t(visible);  // SB_PAGEDOWN
    case 5: return int64_t(trackRow);     // SB_THUMBTRACK
    case 6: return 0;                     // SB_TOP
    case 7: return int64_t(maxTop);       // SB_BOTTOM
    default: return r;                    // SB_THUMBPOSITION, SB_ENDSCROLL, …
    }
}

ScrollMap::ScrollMap(uint64_t rows, unsigned page) : rows_(rows) {
    if (!scaled()) {
        barMax_ = int(rows);
        barPage_ = page;
        // The control keeps its page within the range (at most nMax + 1).
        const uint64_t kept = std::min<uint64_t>(page, rows + 1);
        // 100 rows and a page of 20 give a last top row of 81, one row further than needed to show
        // the end. A page longer than the rows gives 0.
        maxTop_ = rows - (kept ? kept - 1 : 0);
        maxPos_ = int(maxTop_);
        return;
    }
    barMax_ = kScaledMax;
    // The thumb as long as the view is against the rows; at least one position.
    const uint64_t share = uint64_t(page) * (uint64_t(kScaledMax) + 1) / rows;
    barPage_ = unsigned(share ? share : 1);
    maxPos_ = kScaledMax - int(barPage_) + 1;
    maxTop_ = page > rows ? 0 : rows - (page ? page - 1 : 0);
}

uint64_t ScrollMap::clampTop(int64_t row) const {
    if (row <= 0) return 0;
    return std::min<uint64_t>(uint64_t(row), maxTop_);
}

// Both ends are mapped exactly, so that dragging the thumb to the bottom reaches maxTop_ whatever
// the rounding between.
uint64_t ScrollMap::rowAt(int64_t pos) const {
    if (pos <= 0 || maxPos_ <= 0) return 0;
    if (pos >= maxPos_) return maxTop_;
    if (!scaled()) return uint64_t(pos);
    // ⌊pos · maxTop / maxPos⌋ without a 128-bit product.
    const uint64_t p = uint64_t(pos), m = uint64_t(maxPos_);
    // Splitting maxTop_ keeps the products small: maxTop 1000, maxPos 300 and pos 150 give 3 * 150
    // + 100 * 150 / 300 = 500.
    const uint64_t q = maxTop_ / m, r = maxTop_ % m;
    return q * p + r * p / m;
}

int ScrollMap::posOf(uint64_t row) const {
    row = std::min(row, maxTop_);
    if (!scaled()) return int(row);
    // rowAt is monotonic: the last position whose row is not beyond row.
    int64_t lo = 0, hi = maxPos_;
    while (lo < hi) {
        // Rounded up, since with lo = mid a midpoint equal to lo would loop for ever. When scaled,
        // rows between two positions take the lower one, so going to a position and back can lose
        // rows.
        const int64_t mid = lo + (hi - lo + 1) / 2;
        if (rowAt(mid) <= row) lo = mid;
        else hi = mid - 1;
    }
    return int(lo);
}

// Eight digits reach 0xffffffff; 0x100000000 needs nine. The bound is tested first because a shift
// by 64 is undefined.
unsigned offsetDigits(uint64_t lastOffset) {
    unsigned digits = 8;
    while (digits < 16 && (lastOffset >> (4 * digits)) != 0) ++digits;
    return digits;
}

ClickHit hitTestClick(const Geometry& g, uint16_t x, uint16_t vy) {
    ClickHit hit;
    const unsigned c = g.charWidth, cell = g.hexCellWidth, bpl = g.bytesPerLine;
    hit.row = g.lineHeight ? vy / g.lineHeight : 0;
    if (x >= g.hexColumnX && x <= g.hexColumnX + bpl * cell - c && cell) {
        unsigned col = (x - g.hexColumnX) / cell;
        unsigned left = g.hexColumnX + col * cell;
        // Past the middle of the gap after a pair the click belongs to the next byte. With the
        // column at 80 and characters 8 wide, x 100 is byte 0's low digit and x 101 is byte 1's
        // high digit. The range test above ends at the last pair, so col stays below bpl.
        if (x > left + 2 * c && x - left - 2 * c > c / 2) {
            ++col;
            left += cell;
        }
        hit.hex = true;
        hit.hexCol = col;
        hit.lowNibble = x > left + c;
    }
    if (x >= g.charColumnX && x <= g.charColumnX + c * bpl && c) {
        // The right edge is included, so charCol can equal bpl there.
        hit.chars = true;
        hit.charCol = (x - g.charColumnX) / c;
    }
    return hit;
}

DragHit hitTestDrag(const Geometry& g, uint64_t topOffset, uint64_t storeSize, uint16_t x, uint16_t vy) {
    DragHit hit;
    const unsigned c = g.charWidth, cell = g.hexCellWidth, bpl = g.bytesPerLine;
    unsigned start, unit;
    if (x >= g.hexColumnX && x <= g.hexColumnX + cell * bpl - c) {
        start = g.hexColumnX;
        unit = cell;
    } else if (x >= g.charColumnX && x <= g.charColumnX + c * bpl) {
        start = g.charColumnX;
        unit = c;
    } else {
        return hit;
    }
    if (!unit || !g.lineHeight || storeSize < 2) return hit;
    uint64_t row = vy / g.lineHeight;
    uint64_t pos = row * bpl + topOffset + (x - start) / unit;
    // A drag stops at the last byte and never selects the end slot; a store of under two slots has
    // no byte to hit.
    const uint64_t lastByte = storeSize - 2;
    hit.inColumn = true;
    hit.position = pos >= lastByte ? lastByte : pos;
    return hit;
}

Point caretPoint(const Geometry& g, uint64_t caretOffset, uint64_t topOffset, bool inCharColumn,
                 bool lowNibble, int toolbarHeight) {
    const unsigned bpl = g.bytesPerLine ? g.bytesPerLine : 1;
    if (caretOffset < topOffset) return {-1000, -1000};  // above the top row: off screen
    const uint64_t d = caretOffset - topOffset;
    const uint64_t row = d / bpl, col = d % bpl;
    // Kept in 64 bits until capped, as a distant caret's y can exceed an int.
    int64_t y = toolbarHeight + int64_t(row) * g.lineHeight + kTopMargin;
    if (y > 30000) y = 30000;  // far below the view: off screen
    int x;
    if (inCharColumn) {
        x = int(g.charColumnX + col * g.charWidth);
    } else {
        x = int(g.hexColumnX + col * g.hexCellWidth + (lowNibble ? g.charWidth : 0));
    }
    return {x, int(y)};
}

Band selectionBand(const Geometry& g, uint64_t lineStart, uint64_t storeSize, uint64_t anchor, uint64_t end) {
    Band band;
    const uint64_t lo = std::min(anchor, end), hi = std::max(anchor, end);
    if (storeSize < 2 || lineStart >= storeSize - 1) return band;
    // The row's document bytes: lineStart … rowEnd (inclusive).
    uint64_t rowEnd = std::min<uint64_t>(lineStart + g.bytesPerLine, storeSize - 1) - 1;
    // Both ends are inclusive and may come in either order. With 16 bytes per row, a selection of
    // 20 to 40 covers columns 4 to 15 of the row at 16.
    uint64_t first = std::max<uint64_t>(lo, lineStart), last = std::min<uint64_t>(hi, rowEnd);
    if (first > last) return band;
    band.any = true;
    band.first = unsigned(first - lineStart);
    band.last = unsigned(last - lineStart);
    band.hexLeft = g.hexColumnX + band.first * g.hexCellWidth;
    band.hexRight = g.hexColumnX + band.last * g.hexCellWidth + 2 * g.charWidth + 1;
    // A byte that is neither its row's last nor the selection's last carries
    // the space after it; the last selected byte of a row is always one of both.
    if (last != hi && (last % g.bytesPerLine) != unsigned(g.bytesPerLine - 1)) band.hexRight += g.hexCellWidth;
    band.charLeft = g.charColumnX + band.first * g.charWidth;
    band.charRight = g.charColumnX + (band.last + 1) * g.charWidth;
    return band;
}

int hexSeparatorX(const Geometry& g) { return g.hexColumnX - g.charWidth / 2 - g.charWidth; }
int charSeparatorX(const Geometry& g) { return g.charColumnX - g.charWidth / 2 - g.charWidth; }

std::vector<int> groupLineXs(const Geometry& g) {
    std::vector<int> xs;
    // Lines stand half a character before bytes 4, 8, 12 and so on, with none after the row's last
    // group.
    for (unsigned k = 4; k < g.bytesPerLine; k += 4)
        xs.push_back(uint16_t(g.hexColumnX + k * g.hexCellWidth - g.charWidth / 2));
    return xs;
}

}  // namespace view
