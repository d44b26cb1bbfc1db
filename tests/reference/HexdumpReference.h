// The hexdump layout written out the slow way, one field after the other with
// printf: the reference the formatter is compared with in the unit tests and
// the fuzz target.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/Hexdump.h"

inline bool referenceHexdumpPrintable(unsigned b) {
    return (b >= 0x20 && b <= 0x7E) || b == 0x91 || b == 0x92 || b >= 0xA0;
}

// The text of data[first..last] at b bytes per line (1..85, not clamped
// here), offsets shown from first + base.
inline std::string referenceHexdump(const std::vector<uint8_t>& data, uint64_t first, uint64_t last, unsigned b,
                                    uint64_t base, hexdump::Layout layout) {
    std::string text;
    char cell[16];
    if (layout == hexdump::Layout::HexLine) {
        for (uint64_t i = first; i <= last; ++i) {
            std::snprintf(cell, sizeof(cell), "%02x", unsigned(data[i]));
            text += cell;
        }
        return text;
    }
    for (uint64_t p = first; p <= last; p += b) {
        char offset[24];
        std::snprintf(offset, sizeof(offset), "%07llx", (unsigned long long)(p + base));
        text += offset;
        text += "   ";
        for (unsigned j = 0; j < b; ++j) {
            if (j) text += j % 4 == 0 ? "  " : " ";
            if (p + j <= last) {
                std::snprintf(cell, sizeof(cell), "%02x", unsigned(data[p + j]));
                text += cell;
            } else {
                text += "  ";
            }
        }
        text += "   ";
        for (uint64_t j = p; j < p + b && j <= last; ++j)
            text += referenceHexdumpPrintable(data[j]) ? char(data[j]) : '.';
        if (p + b <= last) text += "\r\n";
    }
    return text;
}
