/*
 * Colours differing bytes in both columns, one cell at a time, and leaves matching cells
 * untouched. It draws no text.
 */
#include "view/DiffCells.h"

namespace view {

void fillDifferences(HDC dc, const Geometry& g, int y, const uint8_t* mine, size_t mineCount, const uint8_t* other,
                     size_t otherCount, HBRUSH brush) {
    const size_t n = mineCount > otherCount ? mineCount : otherCount;
    for (size_t i = 0; i < n && i < g.bytesPerLine; ++i) {
        if (i < mineCount && i < otherCount && mine[i] == other[i]) continue;
        // Only the two digits are filled, not the rest of the hex cell, so neighbouring
        // differences can show a gap between them.
        RECT hex = {int(g.hexColumnX + i * g.hexCellWidth), y, int(g.hexColumnX + i * g.hexCellWidth + 2 * g.charWidth),
                    y + g.lineHeight};
        RECT chr = {int(g.charColumnX + i * g.charWidth), y, int(g.charColumnX + (i + 1) * g.charWidth), y + g.lineHeight};
        FillRect(dc, &hex, brush);
        FillRect(dc, &chr, brush);
    }
}

}  // namespace view
