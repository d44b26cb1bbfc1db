// Mouse input for the view and the status bar, as real messages.
#pragma once

#include <windows.h>

#include <string>

namespace harness {

// Frame client point of byte `col` of view row `row`: the hex cell (plus dx)
// or the character cell.
POINT hexCellPoint(unsigned row, unsigned col, int dx = 2);
POINT charCellPoint(unsigned row, unsigned col, int dx = 2);

// WM_LBUTTONDOWN / WM_MOUSEMOVE / WM_LBUTTONUP sent to the frame.
void mouseDown(POINT p);
void mouseMove(POINT p, WPARAM keys = MK_LBUTTON);
void mouseUp(POINT p);

// The status bar: a part's rectangle and text widths in its font.
RECT statusPartRect(int part);
int statusTextWidth(const std::string& text);
// Clicks the status bar at its client point (x, y) with a button-up message
// posted while the cursor stands there, so the status bar sends NM_CLICK or
// NM_RCLICK and the message position is that point. Returns false when the
// cursor could not be put there.
bool clickStatus(int x, int y, bool left = true);

}  // namespace harness
