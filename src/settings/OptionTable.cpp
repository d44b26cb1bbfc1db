/*
 * Ties each persisted number to its registry value name, its field and its default, so that
 * loading, saving and resetting can each be one loop over a table. On loading, a stored number
 * passes through sanitizeOption and then OptionEntry::set; on saving, OptionEntry::get widens the
 * field to 32 bits. The recent paths stay outside the table: they have numbered value names and a
 * check that yields either a whole path or "None".
 */
#include "settings/OptionTable.h"

#include <cstdio>
#include <cstring>

// The rows stand in the order of NumberOption, because sanitizeOption uses the id as the index; a
// row out of place would give it another option's default and width.
const OptionEntry kNumberOptions[kNumberOptionCount] = {
    {NumberOption::ToolbarVisibility, "Toolbar Visibility", &OptionFields::toolbarVisible, 1},
    {NumberOption::StatusbarVisibility, "Statusbar Visibility", &OptionFields::statusbarVisible, 1},
    {NumberOption::BytesPerLine, "Bytes Per Line", &OptionFields::bytesPerLine, 16},
    {NumberOption::AutoAdjustBpl, "Auto Adjust BPL", &OptionFields::autoAdjustBpl, 1},
    {NumberOption::ScrollLines, "Scroll Lines", &OptionFields::scrollLines, 3},
    {NumberOption::ScrollOnePage, "Scroll One Page", &OptionFields::scrollOnePage, 1},
    {NumberOption::ReopenCount, "Reopen Count", &OptionFields::recentCount, 0},
    {NumberOption::MakeBackups, "Make Backups", &OptionFields::makeBackups, 0},
    {NumberOption::DataMode, "Data Mode", &OptionFields::dataMode, 1},
    {NumberOption::BinaryMode, "Binary Mode", &OptionFields::binaryMode, 1},
    {NumberOption::CharacterSet, "Character Set", &OptionFields::characterSet, 0},
    {NumberOption::FontPointSize, "Font Point Size", &OptionFields::fontPointSize, 10},
    {NumberOption::FontColor, "Font Color", &OptionFields::fontColor, 0x000000},
    {NumberOption::BookmarkColor, "Bookmark Color", &OptionFields::bookmarkColor, 0x0000FF},
    {NumberOption::SelectionColor, "Selection Color", &OptionFields::selectionColor, 0x00FFFF},
    {NumberOption::SeparatorColor, "Seperator Color", &OptionFields::separatorColor, 0xC8D0D4},
    {NumberOption::BackgroundColor, "Background Color", &OptionFields::backgroundColor, 0xFFFFFF},
    {NumberOption::SelectionFontColor, "Selection Font Color", &OptionFields::selectionFontColor, 0x000000},
    {NumberOption::WindowState, "Window State", &OptionFields::windowState, 5},
    {NumberOption::WindowX, "Window X", &OptionFields::windowX, 100},
    {NumberOption::WindowY, "Window Y", &OptionFields::windowY, 100},
    {NumberOption::WindowWidth, "Window Width", &OptionFields::windowWidth, 640},
    {NumberOption::WindowHeight, "Window Height", &OptionFields::windowHeight, 480},
    {NumberOption::InspectorVisibility, "Inspector Visibility", &OptionFields::inspectorVisible, 0},
    {NumberOption::InspectorWidth, "Inspector Width", &OptionFields::inspectorWidth, 0},
};

// Each constructor sets exactly one of the three member pointers, so the first non-null one
// decides. A windowX of -1 goes out as 0xFFFFFFFF, and set turns it back into -1.
uint32_t OptionEntry::get(const OptionFields& f) const {
    if (dword) return f.*dword;
    if (word) return f.*word;
    return uint32_t(f.*signedDword);
}

void OptionEntry::set(OptionFields& f, uint32_t value) const {
    if (dword) f.*dword = value;
    else if (word) f.*word = uint16_t(value);
    else f.*signedDword = int32_t(value);
}

void applyOptionDefaults(OptionFields& fields) {
    for (const OptionEntry& entry : kNumberOptions) entry.set(fields, entry.defaultValue);
}

void recentEntryValueName(int n, char* out, size_t size) {
    std::snprintf(out, size, "Reopen Entry %d", n);
}

uint32_t sanitizeOption(NumberOption id, uint32_t stored) {
    const OptionEntry& entry = kNumberOptions[int(id)];
    // Masked before the range checks: 0x10000 for "Bytes Per Line" becomes 0 and so gives the
    // default 16, where the unmasked number would be cut to the maximum.
    uint32_t value = entry.word ? (stored & 0xFFFFu) : stored;
    switch (id) {
    case NumberOption::ReopenCount:
        return value > uint32_t(kRecentMax) ? uint32_t(kRecentMax) : value;
    case NumberOption::BytesPerLine:
        if (value == 0) return entry.defaultValue;
        return value > kMaxBytesPerLine ? kMaxBytesPerLine : value;
    case NumberOption::FontPointSize:
        return value == 0 ? entry.defaultValue : value;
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
    // The terminating zero needs a byte too: with a size of 260, 259 characters fit and 260 do
    // not. A length forced to size above fails here as well.
    if (textLength == 0 || textLength + 1 > size) {
        std::snprintf(out, size, "%s", "None");
        return 0;
    }
    std::memcpy(out, data, textLength);
    out[textLength] = 0;
    return 1;
}
