/*
 * Builds the display strings by plain concatenation, with digit grouping shared by the byte
 * counts.
 */
#include "tools/ToolTexts.h"

#include <cinttypes>
#include <cstdio>

namespace tooltexts {

std::string grouped(uint64_t value) {
    std::string digits = std::to_string(value), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come, so groups align from the right: "1234567" gets commas
        // at i = 1 and i = 4.
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

namespace {
std::string bytesText(uint64_t count) { return grouped(count) + (count == 1 ? " byte" : " bytes"); }
}  // namespace

std::string checksumRange(bool selection, uint64_t first, uint64_t last) {
    const uint64_t count = last > first ? last - first : 0;
    if (!selection || count == 0) return "Whole document (" + bytesText(count) + ")";
    char text[96];
    // The end is exclusive but the text shows the last byte itself, hence last - 1; count > 0 here
    // keeps it from wrapping.
    std::snprintf(text, sizeof(text), "Selection: 0x%" PRIX64 " to 0x%" PRIX64 " (", first, last - 1);
    return text + bytesText(count) + ")";
}

std::string tabbedLines(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::string out;
    for (const auto& row : rows) out += row.first + '\t' + row.second + '\n';
    return out;
}

}  // namespace tooltexts
