// Texts the Checksums dialog and the data inspector pane put on screen and
// on the clipboard. Window-free.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tooltexts {

// 1234567 as "1,234,567".
std::string grouped(uint64_t value);

// The range a checksum is taken of: "Selection: 0x10 to 0x1F (16 bytes)"
// for the bytes [first, last) of a selection, "Whole document (1,234
// bytes)" otherwise ("1 byte" for one).
std::string checksumRange(bool selection, uint64_t first, uint64_t last);

// "name<TAB>value" lines, each ending in a line feed (the clipboard writer
// makes CR LF of them).
std::string tabbedLines(const std::vector<std::pair<std::string, std::string>>& rows);

}  // namespace tooltexts
