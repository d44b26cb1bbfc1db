// The registry form of the options: value names, types, order and defaults,
// and how stored values are brought into the range the editor works with.
// Window-free.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kRecentEntryValues = 10;  // "Reopen Entry 1" .. "Reopen Entry 10"
constexpr int kOptionValueCount = 33;   // the ten entries and 23 numbers

// The number values, in the order they are read and written (after the ten
// "Reopen Entry" values).
enum class NumberOption {
    ToolbarVisibility, StatusbarVisibility, BytesPerLine, AutoAdjustBpl, ScrollLines,
    ScrollOnePage, ReopenCount, MakeBackups, DataMode, BinaryMode, CharacterSet,
    FontPointSize, FontColor, BookmarkColor, SelectionColor, SeparatorColor,
    BackgroundColor, SelectionFontColor, WindowState, WindowX, WindowY, WindowWidth,
    WindowHeight,
    Count
};
constexpr int kNumberOptionCount = int(NumberOption::Count);

struct NumberOptionSpec {
    NumberOption id;
    const char* name;
    bool word;              // 16 bits wide in memory, 32 in the registry
    uint32_t defaultValue;
};

extern const NumberOptionSpec kNumberOptions[kNumberOptionCount];

// "Reopen Entry %d" for n = 1 .. 10.
void recentEntryValueName(int n, char* out, size_t size);

// The value a stored number takes in memory: the low 16 bits of a word field,
// then brought into range ("Reopen Count" at most 10, "Bytes Per Line" 1 to
// 85 with 0 meaning the default, "Font Point Size" 0 meaning the default).
uint32_t sanitizeOption(NumberOption id, uint32_t stored);

// A stored "Reopen Entry": data as read (length bytes, perhaps without a
// terminating zero; truncated says the value did not fit the read buffer).
// Copies the path into out (size bytes) and returns 1 when it is a usable
// path of at most size - 1 characters; otherwise out holds "None" and 0.
int recentEntryFromData(const char* data, size_t length, bool truncated, char* out, size_t size);
