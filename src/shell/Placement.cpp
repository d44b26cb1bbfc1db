/*
 * Cleans up a stored window placement by pure arithmetic: storedRectangle repairs state and size,
 * then ontoWorkArea moves the result if the caller found it on no monitor.
 */
#include "shell/Placement.h"

namespace {
constexpr uint32_t kShowNormal = 1, kShowMaximized = 3, kShow = 5, kRestore = 9;
constexpr int kDefaultX = 100, kDefaultY = 100, kDefaultWidth = 640, kDefaultHeight = 480;
}  // namespace

uint32_t shownState(uint32_t stored) {
    switch (stored) {
    case kShowNormal: case kShowMaximized: case kShow: case kRestore: return stored;
    default: return kShowNormal;
    }
}

FramePlacement storedRectangle(uint32_t state, int32_t x, int32_t y, int32_t width, int32_t height) {
    // Narrowing comes before the minimum checks, so they see the wrapped size: a width of 65636
    // becomes 100 and then 640.
    FramePlacement p = {shownState(state), int16_t(x), int16_t(y), uint16_t(width), uint16_t(height)};
    if (p.width < kMinFrameWidth) p.width = kDefaultWidth;
    if (p.height < kMinFrameHeight) p.height = kDefaultHeight;
    return p;
}

FramePlacement ontoWorkArea(FramePlacement p, bool meetsAMonitor, ScreenRect area) {
    if (meetsAMonitor) return p;
    int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    if (p.width > areaWidth) p.width = areaWidth;
    if (p.height > areaHeight) p.height = areaHeight;
    // Uses the width already shrunk. 640 fits at 100 in an area 1920 wide, but in one of 700 it
    // starts at the left edge.
    p.x = area.left + (kDefaultX + p.width <= areaWidth ? kDefaultX : 0);
    p.y = area.top + (kDefaultY + p.height <= areaHeight ? kDefaultY : 0);
    return p;
}
