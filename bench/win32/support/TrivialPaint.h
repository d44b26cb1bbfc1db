// The floor of a repaint of the view inside a benchmark's own process: a
// window of the editor's view size, beside the frame, painting rows with
// TrivialRows (the same rows, font and columns as the editor's view).
#pragma once

#include <windows.h>

#include "trivial/TrivialRows.h"

// What the trivial window shows; its bytes, size and top are the caller's.
extern TrivialRows trivialRows;

// Makes the window (to the right of the frame, or below it, so that neither
// covers the other) with the editor's font, row height, columns and bytes
// per row, and paints it once.
HWND makeTrivialWindow();
// One full repaint of it, as the editor's redraw: invalidate, paint now.
void repaintTrivial(HWND trivial);
