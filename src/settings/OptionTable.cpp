#include "settings/OptionTable.h"

#include <cstdio>
#include <cstring>

const NumberOptionSpec kNumberOptions[kNumberOptionCount] = {
    {NumberOption::ToolbarVisibility, "Toolbar Visibility", false, 1},
    {NumberOption::StatusbarVisibility, "Statusbar Visibility", false, 1},
    {NumberOption::BytesPerLine, "Bytes Per Line", true, 16},
    {NumberOption::AutoAdjustBpl, "Auto Adjust BPL", false, 1},
    {NumberOption::ScrollLines, "Scroll Lines", true, 3},
    {NumberOption::ScrollOnePage, "Scroll One Page", false, 1},
    {NumberOption::ReopenCount, "Reopen Count", true, 0},
    {NumberOption::MakeBackups, "Make Backups", false, 0},
    {NumberOption::DataMode, "Data Mode", false, 1},
    {NumberOption::BinaryMode, "Binary Mode", false, 1},
    {NumberOption::CharacterSet, "Character Set", false, 0},
    {NumberOption::FontPointSize, "Font Point Size", true, 10},
    {NumberOption::FontColor, "Font Color", false, 0x000000},
    {NumberOption::BookmarkColor, "Bookmark Color", false, 0x0000FF},
    {NumberOption::SelectionColor, "Selection Color", false, 0x00FFFF},
    {NumberOption::SeparatorColor, "Seperator Color", false, 0xC8D0D4},
    {NumberOption::BackgroundColor, "Background Color", false, 0xFFFFFF},
    {NumberOption::SelectionFontColor, "Selection Font Color", false, 0x000000},
    {NumberOption::WindowState, "Window State", false, 5},
    {NumberOption::WindowX, "Window X", false, 100},
    {NumberOption::WindowY, "Window Y", false, 100},
    {NumberOption::WindowWidth, "Window Width", false, 640},
    {NumberOption::WindowHeight, "Window Height", false, 480},
};

namespace {
constexpr uint32_t kMaxRecent = 10;
constexpr uint32_t kMaxBytesPerRow = 85;
}  // namespace

void recentEntryValueName(int n, char* out, size_t size) {
    std::snprintf(out, size, "Reopen Entry %d", n);
}

uint32_t sanitizeOption(NumberOption id, uint32_t stored) {
    const NumberOptionSpec& spec = kNumberOptions[int(id)];
    uint32_t value = spec.word ? (stored & 0xFFFFu) : stored;
    switch (id) {
    case NumberOption::ReopenCount:
        return value > kMaxRecent ? kMaxRecent : value;
    case NumberOption::BytesPerLine:
        if (value == 0) return spec.defaultValue;
        return value > kMaxBytesPerRow ? kMaxBytesPerRow : value;
    case NumberOption::FontPointSize:
        return value == 0 ? spec.defaultValue : value;
    default:
        return value;
    }
}

int recentEntryFromData(const char* data, size_t length, bool truncated, char* out, size_t size) {
    if (!out || size == 0) return 0;
    size_t textLength = 0;
    while (textLength < length && data && data[textLength] != 0) ++textLength;
    bool terminated = textLength < length;
    // A path cut short would name some other file: such an entry is dropped.
    if (truncated && !terminated) textLength = size;
    if (textLength == 0 || textLength + 1 > size) {
        std::snprintf(out, size, "%s", "None");
        return 0;
    }
    std::memcpy(out, data, textLength);
    out[textLength] = 0;
    return 1;
}
