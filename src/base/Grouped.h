// Decimal text of a count with a full stop between groups of three digits
// (1.048.576), as the status bar groups, at any 64-bit value. Window-free.
#pragma once

#include <cstdint>
#include <string>

inline std::string groupedDecimal(uint64_t value) {
    const std::string digits = std::to_string(value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back('.');
        out.push_back(digits[i]);
    }
    return out;
}
