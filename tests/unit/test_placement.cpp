/*
 * Checks the steps that turn a stored window placement into a usable one. The show state is
 * reduced to a normal or maximised one, and the rectangle is cut to 16 bits with sizes below the
 * minimum replaced. A rectangle that is on no monitor is then moved onto a work area. Each step is
 * called directly with plain numbers, so no window is needed.
 */
#include "shell/Placement.h"

#include <gtest/gtest.h>

TEST(Placement, OnlyNormalAndMaximisedStatesAreKept) {
    const struct {
        uint32_t stored, shown;
    } cases[] = {{1, 1}, {3, 3}, {5, 5}, {9, 9},                  // normal and maximised
                 {0, 1}, {2, 1}, {6, 1}, {7, 1}, {11, 1},         // hidden and minimised
                 {4, 1}, {8, 1}, {10, 1}, {12, 1}, {100, 1}, {0xFFFFFFFFu, 1}};
    for (const auto& c : cases) EXPECT_EQ(shownState(c.stored), c.shown) << c.stored;
}

TEST(Placement, StoredRectangleIsTakenAsSixteenBitsAndTooSmallSizesBecomeTheDefault) {
    FramePlacement p = storedRectangle(5, -20, 30, 800, 600);
    EXPECT_EQ(p.x, -20);
    EXPECT_EQ(p.y, 30);
    EXPECT_EQ(p.width, 800);
    EXPECT_EQ(p.height, 600);
    // 65586 leaves 50 and 66236 leaves 700 in the low 16 bits. A height equal to the minimum is
    // kept.
    p = storedRectangle(5, 0x10000 + 50, -5000, 65536 + 700, kMinFrameHeight);
    EXPECT_EQ(p.x, 50);
    EXPECT_EQ(p.y, -5000);
    EXPECT_EQ(p.width, 700);
    EXPECT_EQ(p.height, kMinFrameHeight);
    p = storedRectangle(5, 0, 0, kMinFrameWidth - 1, 0);
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 480);
    // Sizes are read as unsigned, so -1 becomes 65535 and passes the minimum, while positions keep
    // their sign.
    p = storedRectangle(0, 0, 0, -1, 65536);  // 0xFFFF wide, 0 high
    EXPECT_EQ(p.state, 1u);
    EXPECT_EQ(p.width, 0xFFFF);
    EXPECT_EQ(p.height, 480);
}

TEST(Placement, ARectangleOffEveryMonitorMovesOntoThePrimaryWorkArea) {
    ScreenRect area = {0, 0, 1024, 740};
    FramePlacement kept = ontoWorkArea({1, 5000, -5000, 640, 480}, true, area);
    EXPECT_EQ(kept.x, 5000);
    EXPECT_EQ(kept.y, -5000);
    FramePlacement moved = ontoWorkArea({1, 5000, -5000, 640, 480}, false, area);
    EXPECT_EQ(moved.x, 100);
    EXPECT_EQ(moved.y, 100);
    EXPECT_EQ(moved.width, 640);
    EXPECT_EQ(moved.height, 480);
    // Larger than the area: shrunk to it, at its corner.
    FramePlacement big = ontoWorkArea({3, -5000, 5000, 3000, 700}, false, {10, 20, 1034, 760});
    // The area is 1024 by 740, so only the width of 3000 shrinks.
    EXPECT_EQ(big.x, 10);
    EXPECT_EQ(big.y, 20);
    EXPECT_EQ(big.width, 1024);
    EXPECT_EQ(big.height, 700);
    EXPECT_EQ(big.state, 3u);
}
