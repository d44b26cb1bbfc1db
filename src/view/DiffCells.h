// The cells of a row whose bytes differ from another file's at the same
// offsets, for Compare: both views fill them before their text is drawn.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "view/ViewMath.h"

namespace view {

// The background colour of a differing byte's cells.
constexpr COLORREF kDifferenceColor = RGB(255, 190, 170);

// Fills the hex and character cells of each i < bytesPerLine where the row's
// bytes differ: mine[i] != other[i], or only one of them has a byte i (the
// tail of the longer file differs).
void fillDifferences(HDC dc, const Geometry& g, int y, const uint8_t* mine, size_t mineCount, const uint8_t* other,
                     size_t otherCount, HBRUSH brush);

}  // namespace view
