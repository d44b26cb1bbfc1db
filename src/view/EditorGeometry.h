// The view geometry fields of the editor as the window-free measures.
#pragma once

#include "shell/HexWindow.h"
#include "view/ViewMath.h"

inline view::Geometry geometryOf(const CHexWindow& e) {
    view::Geometry g;
    g.charWidth = e.charWidth;
    g.lineHeight = e.lineHeight;
    g.hexColumnX = e.hexColumnX;
    g.hexCellWidth = e.hexCellWidth;
    g.charColumnX = e.charColumnX;
    // Painting and hit testing never trust a value that bypassed the layout.
    g.bytesPerLine = view::clampBytesPerLine(e.bytesPerLine);
    return g;
}
