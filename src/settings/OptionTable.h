// The registry form of the options: value names, types, order and defaults,
// and how stored values are brought into the range the editor works with.
// Window-free.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/Constants.h"

// "Reopen Entry 1" .. "Reopen Entry 10" (kRecentMax), then the 25 numbers.
constexpr int kOptionValueCount = 35;

// The number values, in the order they are read and written (after the ten
// "Reopen Entry" values).
enum class NumberOption {
    ToolbarVisibility, StatusbarVisibility, BytesPerLine, AutoAdjustBpl, ScrollLines,
    ScrollOnePage, ReopenCount, MakeBackups, DataMode, BinaryMode, CharacterSet,
    FontPointSize, FontColor, BookmarkColor, SelectionColor, SeparatorColor,
    BackgroundColor, SelectionFontColor, WindowState, WindowX, WindowY, WindowWidth,
    WindowHeight, InspectorVisibility, InspectorWidth,
    Count
};
constexpr int kNumberOptionCount = int(NumberOption::Count);

// The editor's persisted numbers. CHexWindow derives from this, so that each
// row of the option table can name its field by a member pointer.
struct OptionFields {
    uint32_t toolbarVisible;
    uint32_t statusbarVisible;
    uint16_t bytesPerLine;
    uint32_t autoAdjustBpl;
    uint16_t scrollLines;
    uint32_t scrollOnePage;
    uint16_t recentCount;
    uint32_t makeBackups;
    uint32_t dataMode;
    uint32_t binaryMode;
    uint32_t characterSet;
    uint16_t fontPointSize;
    uint32_t fontColor;  // colours as COLORREF values (0x00BBGGRR)
    uint32_t bookmarkColor;
    uint32_t selectionColor;
    uint32_t separatorColor;
    uint32_t backgroundColor;
    uint32_t selectionFontColor;
    uint32_t windowState;
    int32_t windowX;
    int32_t windowY;
    int32_t windowWidth;
    int32_t windowHeight;
    uint32_t inspectorVisible;  // the data inspector pane is shown
    uint32_t inspectorWidth;    // its width in pixels at 96 DPI (0: the default)
};

// One option: its value name, its field (the member pointer's type says how
// wide it is in memory: a 16-bit field is 32 bits in the registry too) and
// its default.
struct OptionEntry {
    constexpr OptionEntry(NumberOption i, const char* n, uint32_t OptionFields::*f, uint32_t d)
        : id(i), name(n), dword(f), defaultValue(d) {}
    constexpr OptionEntry(NumberOption i, const char* n, uint16_t OptionFields::*f, uint32_t d)
        : id(i), name(n), word(f), defaultValue(d) {}
    constexpr OptionEntry(NumberOption i, const char* n, int32_t OptionFields::*f, uint32_t d)
        : id(i), name(n), signedDword(f), defaultValue(d) {}

    // The field's value as the registry holds it, and back (a word field
    // keeps the low 16 bits).
    uint32_t get(const OptionFields& fields) const;
    void set(OptionFields& fields, uint32_t value) const;

    NumberOption id;
    const char* name;
    uint32_t OptionFields::*dword = nullptr;
    uint16_t OptionFields::*word = nullptr;
    int32_t OptionFields::*signedDword = nullptr;
    uint32_t defaultValue;
};

extern const OptionEntry kNumberOptions[kNumberOptionCount];

// Every field takes its default.
void applyOptionDefaults(OptionFields& fields);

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
