// The arithmetic of progress reports. Window-free.
#pragma once

#include <cstdint>

// The progress after total of length bytes, in percent, rounded up.
unsigned loadPercent(uint64_t total, uint64_t length);
