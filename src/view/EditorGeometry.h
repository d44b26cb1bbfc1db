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
    g.bytesPerLine = e.bytesPerLine ? e.bytesPerLine : 1;
    return g;
}
