// Window-free arithmetic of the hex view: column layout, row counts, scroll
// clamps, hit testing of clicks and drags, the caret's pixel position and the
// geometry of selection bands, separators and group lines.
#pragma once

#include <cstdint>
#include <vector>

#include "base/Constants.h"

namespace view {

constexpr int kTopMargin = 4;             // pixels above row 0

// The measures painting and hit testing read (all in view pixels).
struct Geometry {
    uint16_t charWidth = 8;
    uint16_t lineHeight = 15;
    uint16_t hexColumnX = 80;
    uint16_t hexCellWidth = 24;
    uint16_t charColumnX = 472;
    uint16_t bytesPerLine = 16;
};

// Keeps a bytes-per-row value within 1 … 85.
uint16_t clampBytesPerLine(unsigned value);

struct Columns {
    uint16_t bytesPerLine;
    uint16_t charColumnX;
};

// Lays out the columns for a frame client width. With autoAdjust the row
// length is derived from the width; otherwise `bytesPerLine` is kept (after
// clamping to 1 … 85). charWidth 0 is treated as 1.
// offsetDigits: the offset column's hex digits (see offsetDigits below); the
// hex column starts two characters after them.
Columns layoutColumns(unsigned clientWidth, uint16_t charWidth, uint16_t scrollBarWidth,
                      bool autoAdjust, uint16_t bytesPerLine, unsigned offsetDigits = 8);

// Fills hexColumnX, hexCellWidth from the font measures.
Geometry geometryFor(uint16_t charWidth, uint16_t lineHeight, unsigned offsetDigits = 8);

// Rows over all store positions (the end slot included): ⌈size / bpl⌉.
uint64_t totalLines(uint64_t storeSize, uint16_t bytesPerLine);

// Whole rows below the 4-pixel top margin of a view this tall.
uint16_t visibleLinesFor(int clientHeight, int statusBarHeight, int toolbarHeight, uint16_t lineHeight);

// Scroll page set on resizes: rows of the view without margin, at least 1.
int scrollPageFor(int height, int toolbarHeight, int statusBarHeight, uint16_t lineHeight);

// New scroll position for a WM_VSCROLL code, before clamping.
int64_t scrollTarget(unsigned code, int pos, unsigned visible, int trackPos, int maxPos);

// Clamps a position: 0 or less becomes 0, else at most max(0, nMax - nPage + 1).
int clampScrollPos(int64_t pos, int nMax, int nPage);

// The new top row for a WM_VSCROLL code in rows (64-bit), before clamping;
// trackRow is the row of the thumb's track position.
int64_t scrollRowTarget(unsigned code, uint64_t row, unsigned visible, uint64_t trackRow, uint64_t maxTop);

// The rows of a document on the scroll bar's 32-bit range. Up to
// kDirectRows rows a bar position is a top row (range 0 … rows, the page
// as given). Beyond, the bar gets kScaledMax + 1 positions and a page in
// proportion; position p shows the top row ⌊p · maxTop / maxPos⌋, so the
// first and the last position show the first and the last top row exactly.
// The top row is kept in 64 bits beside the bar: a line or page step moves
// it by rows even where the thumb stays.
class ScrollMap {
public:
    static constexpr uint64_t kDirectRows = 0x7FFFFFFF;
    static constexpr int kScaledMax = 1 << 30;

    ScrollMap(uint64_t rows, unsigned page);
    bool scaled() const { return rows_ > kDirectRows; }
    // What the bar is given: nMax (nMin is 0) and nPage.
    int barMax() const { return barMax_; }
    unsigned barPage() const { return barPage_; }
    // The last top row (the bar's own clamp: rows - page + 1, 0 when all fit).
    uint64_t maxTop() const { return maxTop_; }
    uint64_t clampTop(int64_t row) const;
    // The top row a bar position shows, and the position that shows a top
    // row (the last position whose row is not beyond it).
    uint64_t rowAt(int64_t pos) const;
    int posOf(uint64_t row) const;

private:
    uint64_t rows_;
    int barMax_;
    unsigned barPage_;
    int maxPos_;      // the bar's last position
    uint64_t maxTop_;
};

// Hex digits of the offset column: as many as the last offset needs, never
// fewer than 8.
unsigned offsetDigits(uint64_t lastOffset);

// Where a left-button press lands.
struct ClickHit {
    bool hex = false;       // in the hex column
    uint32_t hexCol = 0;
    bool lowNibble = false; // on the second digit
    bool chars = false;     // in the character column (decides where both overlap)
    uint32_t charCol = 0;
    uint32_t row = 0;       // vy div lineHeight
};
ClickHit hitTestClick(const Geometry& g, uint16_t x, uint16_t vy);

// Where a drag is, or none when x is over neither column.
struct DragHit {
    bool inColumn = false;
    uint64_t position = 0;  // clamped to the document's last byte
};
DragHit hitTestDrag(const Geometry& g, uint64_t topOffset, uint64_t storeSize, uint16_t x, uint16_t vy);

// Caret position in frame client coordinates.
struct Point {
    int x;
    int y;
};
Point caretPoint(const Geometry& g, uint64_t caretOffset, uint64_t topOffset, bool inCharColumn,
                 bool lowNibble, int toolbarHeight);

// The selection's bands in one row (right edges exclusive).
struct Band {
    bool any = false;
    unsigned first = 0, last = 0;     // row indexes of the first and last selected byte
    int hexLeft = 0, hexRight = 0;    // from the first byte's digits to 1 px past the last's second digit
    int charLeft = 0, charRight = 0;
};
Band selectionBand(const Geometry& g, uint64_t lineStart, uint64_t storeSize, uint64_t anchor, uint64_t end);

// Left x of the two 3-pixel separator frames.
int hexSeparatorX(const Geometry& g);
int charSeparatorX(const Geometry& g);
// x of the group lines before bytes 4, 8, 12, ….
std::vector<int> groupLineXs(const Geometry& g);

}  // namespace view
