#include "shell/StatusParts.h"

#include <algorithm>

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

namespace {

// Removes from the first `from` on up to (not including) the first of `to`
// after it, or to the end when to is empty or absent. False when from is absent.
bool cut(std::string& text, const char* from, const char* to = "") {
    const size_t at = text.find(from);
    if (at == std::string::npos) return false;
    size_t end = *to ? text.find(to, at + 1) : std::string::npos;
    if (end == std::string::npos) end = text.size();
    text.erase(at, end - at);
    return true;
}

bool replaceFirst(std::string& text, const char* what, const char* with) {
    const size_t at = text.find(what);
    if (at == std::string::npos) return false;
    text.replace(at, std::char_traits<char>::length(what), with);
    return true;
}

// Rule n applied to the shown texts; false when it changes nothing.
bool shorten(int rule, std::string shown[3]) {
    switch (rule) {
    case 1: return cut(shown[1], "; M = ");
    case 2: return cut(shown[0], ", L:");
    case 3: return replaceFirst(shown[1], "File Size: ", "");
    case 4: return cut(shown[0], ", W:", ",");
    case 5: {
        const bool a = replaceFirst(shown[0], "Start Offset: ", "Start: ");
        const bool b = replaceFirst(shown[0], "End Offset: ", "End: ");
        return a || b;
    }
    case 6: return replaceFirst(shown[2], "LITTLE", "LE") || replaceFirst(shown[2], "BIG", "BE");
    default: return false;
    }
}
constexpr int kRules = 6;

}  // namespace

StatusFit fitStatusParts(const std::string full[3], int width, const StatusNeed& need) {
    StatusFit fit;
    for (int part = 0; part < 3; ++part) fit.shown[part] = full[part];
    int n[3];
    auto measure = [&]() {
        for (int part = 0; part < 3; ++part) n[part] = need(part, fit.shown[part]);
    };
    measure();
    for (int rule = 1; rule <= kRules && n[0] + n[1] + n[2] > width; ++rule)
        if (shorten(rule, fit.shown)) measure();
    const int share0 = int(width * 0.5333333333333333), share1 = int(width * 0.7416666666666667);
    auto clamp = [width](int x) { return x < 0 ? 0 : x > width ? width : x; };
    int e0 = std::min(share0, width - n[1] - n[2]);
    if (e0 < n[0]) e0 = n[0];
    int e1 = std::min(share1, width - n[2]);
    if (e1 < e0 + n[1]) e1 = e0 + n[1];
    fit.edges[0] = clamp(e0);
    fit.edges[1] = clamp(e1);
    fit.edges[2] = width < 0 ? 0 : width;
    return fit;
}
