// Where the status bar's three parts end. Window-free.
#pragma once

// The right edges of the parts of a bar `width` pixels wide: about 53 % and
// 74 % of it and its end. When part 0 needs more than its share to show its
// left and right texts apart (part0Needed), it grows at the cost of part 1
// first, then of the room in part 2 that part 2's own text (part2Needed)
// leaves free. Part 1 then moves into that spare room as far as its own text
// (part1Needed) asks, so that it is cut only when there is no room anywhere.
void statusPartEdges(int width, int part0Needed, int part1Needed, int part2Needed, int edges[3]);
