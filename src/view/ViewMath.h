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
Columns layoutColumns(unsigned clientWidth, uint16_t charWidth, uint16_t scrollBarWidth,
                      bool autoAdjust, uint16_t bytesPerLine);

// Fills hexColumnX, hexCellWidth from the font measures.
Geometry geometryFor(uint16_t charWidth, uint16_t lineHeight);

// Rows over all store positions (the end slot included): ⌈size / bpl⌉.
uint32_t totalLines(uint32_t storeSize, uint16_t bytesPerLine);

// Whole rows below the 4-pixel top margin of a view this tall.
uint16_t visibleLinesFor(int clientHeight, int statusBarHeight, int toolbarHeight, uint16_t lineHeight);

// Scroll page set on resizes: rows of the view without margin, at least 1.
int scrollPageFor(int height, int toolbarHeight, int statusBarHeight, uint16_t lineHeight);

// New scroll position for a WM_VSCROLL code, before clamping.
int64_t scrollTarget(unsigned code, int pos, unsigned visible, int trackPos, int maxPos);

// Clamps a position: 0 or less becomes 0, else at most max(0, nMax - nPage + 1).
int clampScrollPos(int64_t pos, int nMax, int nPage);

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
    uint32_t position = 0;  // clamped to the document's last byte
};
DragHit hitTestDrag(const Geometry& g, uint32_t topOffset, uint32_t storeSize, uint16_t x, uint16_t vy);

// Caret position in frame client coordinates.
struct Point {
    int x;
    int y;
};
Point caretPoint(const Geometry& g, uint32_t caretOffset, uint32_t topOffset, bool inCharColumn,
                 bool lowNibble, int toolbarHeight);

// The selection's bands in one row (right edges exclusive).
struct Band {
    bool any = false;
    unsigned first = 0, last = 0;     // row indexes of the first and last selected byte
    int hexLeft = 0, hexRight = 0;    // from the first byte's digits to 1 px past the last's second digit
    int charLeft = 0, charRight = 0;
};
Band selectionBand(const Geometry& g, uint32_t lineStart, uint32_t storeSize, uint32_t anchor, uint32_t end);

// Left x of the two 3-pixel separator frames.
int hexSeparatorX(const Geometry& g);
int charSeparatorX(const Geometry& g);
// x of the group lines before bytes 4, 8, 12, ….
std::vector<int> groupLineXs(const Geometry& g);

}  // namespace view
