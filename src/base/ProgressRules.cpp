#include "base/ProgressRules.h"

unsigned loadPercent(uint64_t total, uint64_t length) {
    if (length == 0 || total >= length) return 100;
    if (length <= UINT64_MAX / 100u) {
        uint64_t scaled = total * 100u;
        return unsigned((scaled + length - 1) / length);
    }
    // Past 2^57 bytes: hundredths of the length, which a percent cannot
    // tell apart from the exact value; never 100 before the end.
    uint64_t hundredth = length / 100u;
    uint64_t percent = (total + hundredth - 1) / hundredth;
    return unsigned(percent > 99 ? 99 : percent);
}
