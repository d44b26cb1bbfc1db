#include "shell/StatusParts.h"

#include <gtest/gtest.h>

TEST(StatusParts, PartZeroGrowsIntoPartOneThenIntoPartTwosSpareRoom) {
    const struct {
        int width, needed0, needed2, e0, e1, e2;
    } cases[] = {
        {600, 0, 120, 320, 445, 600},     // the shares
        {600, 300, 120, 320, 445, 600},   // enough room already
        {600, 400, 120, 400, 445, 600},   // widened, part 1 narrower
        {600, 470, 120, 470, 470, 600},   // part 1 gone, part 2 keeps its text
        {600, 550, 120, 480, 480, 600},   // never into part 2's own text
        {600, 550, 500, 320, 445, 600},   // part 2 has no room to spare
        {0, 50, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int edges[3];
        statusPartEdges(c.width, c.needed0, c.needed2, edges);
        EXPECT_EQ(edges[0], c.e0) << c.width << " " << c.needed0 << " " << c.needed2;
        EXPECT_EQ(edges[1], c.e1) << c.width << " " << c.needed0 << " " << c.needed2;
        EXPECT_EQ(edges[2], c.e2);
    }
}
