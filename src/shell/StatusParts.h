// Where the status bar's three parts end. Window-free.
#pragma once

// The right edges of the parts of a bar `width` pixels wide: about 53 % and
// 74 % of it and its end. When part 0 needs more than its share to show its
// left and right texts apart (part0Needed), it grows at the cost of part 1
// first, then of the room in part 2 that part 2's own text (part2Needed)
// leaves free. Part 1 then moves into that spare room as far as its own text
// (part1Needed) asks, so that it is cut only when there is no room anywhere.
void statusPartEdges(int width, int part0Needed, int part1Needed, int part2Needed, int edges[3]);

#include <functional>
#include <string>

// The texts the three parts show and where the parts end, for a bar `width`
// pixels wide. need(part, text) is the room a part needs to show text whole
// (its borders, and the size grip for part 2, included). While the texts do
// not fit side by side, the least important words go first, one rule at a
// time and only as far as needed:
//   1. part 1 drops the storage kind ("; M = 0");
//   2. part 0 drops the 32-bit value (", L:...");
//   3. part 1 drops "File Size: " (the number and "Bytes" stay);
//   4. part 0 drops the 16-bit value (", W:...");
//   5. part 0, with a selection, says "Start:" and "End:" without "Offset";
//   6. part 2 shortens the byte order to "LE" or "BE".
// Every clickable word that stays is where the full text has it (the
// bits, the data mode, the byte value; the mode words keep their slashes).
// Once the texts fit, part 0 ends at its share of the width (53 %) and part 1
// at its (74 %) as far as the texts allow; else each ends where its text does.
struct StatusFit {
    std::string shown[3];
    int edges[3] = {0, 0, 0};
};
using StatusNeed = std::function<int(int part, const std::string& text)>;
StatusFit fitStatusParts(const std::string full[3], int width, const StatusNeed& need);
