// Drops of files on the frame, built as the shell builds them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace harness {

// A DROPFILES block (moveable global memory) naming the paths, as ANSI
// (wide false) or UTF-16 text (wide true, converted from UTF-8).
HGLOBAL makeDrop(const std::vector<std::string>& paths, bool wide);
// Whether the drop handle was given back (DragFinish frees the block).
bool released(HGLOBAL drop);
// Sends WM_DROPFILES for the paths to the window; returns the handle so the
// test can check that it was released.
HGLOBAL dropFiles(HWND target, const std::vector<std::string>& paths, bool wide);

}  // namespace harness
