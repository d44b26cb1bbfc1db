#include "shell/StatusParts.h"

#include <gtest/gtest.h>

TEST(StatusParts, PartZeroGrowsIntoPartOneThenIntoPartTwosSpareRoom) {
    const struct {
        int width, needed0, needed1, needed2, e0, e1, e2;
    } cases[] = {
        {600, 0, 0, 120, 320, 445, 600},      // the shares
        {600, 300, 200, 120, 320, 445, 600},  // enough room already: part 1 is not widened alone
        {600, 400, 0, 120, 400, 445, 600},    // widened, part 1 narrower
        {600, 400, 40, 120, 400, 445, 600},   // part 1 still holds its text
        {600, 400, 60, 120, 400, 460, 600},   // part 1 moves into part 2's spare room
        {600, 400, 200, 120, 400, 480, 600},  // ... never into part 2's own text
        {600, 470, 0, 120, 470, 470, 600},    // part 1 gone, part 2 keeps its text
        {600, 470, 100, 120, 470, 480, 600},  // part 1 gets what part 2 can spare
        {600, 550, 100, 120, 480, 480, 600},  // never into part 2's own text
        {600, 550, 100, 500, 320, 445, 600},  // part 2 has no room to spare
        {792, 440, 180, 140, 440, 620, 792},  // the README picture: every text fits
        {0, 50, 50, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int edges[3];
        statusPartEdges(c.width, c.needed0, c.needed1, c.needed2, edges);
        EXPECT_EQ(edges[0], c.e0) << c.width << " " << c.needed0 << " " << c.needed1 << " " << c.needed2;
        EXPECT_EQ(edges[1], c.e1) << c.width << " " << c.needed0 << " " << c.needed1 << " " << c.needed2;
        EXPECT_EQ(edges[2], c.e2);
        EXPECT_LE(edges[0], edges[1]);
        EXPECT_LE(edges[1], edges[2]);
    }
}
