// Where the frame first appears: the stored placement taken as the system
// takes it (16-bit coordinates), with a state that shows the window and a
// rectangle that can be seen and grabbed. Window-free.
#pragma once

#include <cstdint>

struct FramePlacement {
    uint32_t state;  // a ShowWindow value
    int x, y, width, height;
};

struct ScreenRect {
    int left, top, right, bottom;
};

constexpr int kMinFrameWidth = 160;
constexpr int kMinFrameHeight = 120;

// The state the frame is shown with: the maximised one stays, every other
// state (hidden, minimised, unknown) shows it normally.
uint32_t shownState(uint32_t stored);

// The rectangle as the frame gets it: x and y as signed 16-bit numbers, the
// size as unsigned 16-bit numbers; a width or height below the usable
// minimum becomes the default (640 x 480).
FramePlacement storedRectangle(uint32_t state, int32_t x, int32_t y, int32_t width, int32_t height);

// A rectangle that meets no monitor moves onto the work area of the primary
// one, at its default place when it fits there, shrunk to the area when it
// is larger.
FramePlacement ontoWorkArea(FramePlacement p, bool meetsAMonitor, ScreenRect workArea);
