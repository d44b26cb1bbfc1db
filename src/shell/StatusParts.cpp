#include "shell/StatusParts.h"

void statusPartEdges(int width, int part0Needed, int part1Needed, int part2Needed, int edges[3]) {
    edges[0] = int(width * 0.5333333333333333);
    edges[1] = int(width * 0.7416666666666667);
    edges[2] = width;
    if (part0Needed <= edges[0]) return;
    int most = width - part2Needed;
    if (most < edges[0]) most = edges[0];
    edges[0] = part0Needed < most ? part0Needed : most;
    // Part 1 keeps the room its own text needs where part 2 has room to spare.
    int end1 = edges[0] + part1Needed < most ? edges[0] + part1Needed : most;
    if (edges[1] < end1) edges[1] = end1;
    if (edges[1] < edges[0]) edges[1] = edges[0];
}
