// Sizes and sentinels shared by the editor, its window-free units and the
// tools. Window-free.
#pragma once

#include <cstdint>

constexpr int kPathSize = 1024;              // a file name with its terminating zero
constexpr int kRecentMax = 10;               // entries of the recent-file list
constexpr int kBookmarkMax = 10;
constexpr unsigned kMaxBytesPerLine = 85;    // a row's text buffers hold 85 cells
constexpr unsigned kMaxFontPoints = 72;      // larger fonts overflow the 16-bit view measures

// selectionAnchor and selectionEnd while no selection is set.
constexpr uint64_t kNoAnchor = ~uint64_t(0);
constexpr int64_t kNoOffset = -1;
