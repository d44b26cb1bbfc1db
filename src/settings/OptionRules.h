// What the option dialogs accept in their number fields, and the colour
// sets their buttons put in place. Window-free.
#pragma once

#include <cstdint>

#include "settings/OptionTable.h"

namespace options {

// The font size field takes 0 (the system's default height) or
// 1 .. kMaxFontPoints (base/Constants.h).
// The wheel's number of lines (a field of two digits).
constexpr unsigned kMaxScrollLines = 99;

extern const char* const kFontSizeRefusal;
extern const char* const kBytesPerLineRefusal;
extern const char* const kScrollLinesRefusal;

struct FieldValue {
    bool ok;          // false: refuse the field and keep the dialog open
    uint32_t value;   // the value to store when ok
};

// The Character Set dialog's size. Blanks around the text are ignored. A
// text that is no number at all (empty, letters, digits with letters) gives
// 0, the system's default height; a number outside 0 .. kMaxFontPoints
// (negative, huge, too long to read) is refused.
FieldValue fontSizeFromText(const char* text);
// The View Settings dialog's bytes per line: digits only, 1 .. 85.
FieldValue bytesPerLineFromText(const char* text);
// The View Settings dialog's wheel lines: empty gives 0 (the wheel then
// does not scroll), otherwise digits only, 0 .. kMaxScrollLines.
FieldValue scrollLinesFromText(const char* text);

// The six view colours, in the order of the Color Options rows.
constexpr int kViewColorCount = 6;
extern const NumberOption kViewColors[kViewColorCount];
uint32_t OptionFields::*viewColorField(int row);

// "&Set Defaults": the six colours of the option table's defaults.
void setDefaultColors(OptionFields& fields);

// "&Set OS Color Scheme": the system's colours; the bookmark colour is not
// part of the system's scheme and stays.
struct SystemColors {
    uint32_t windowText, highlightText, highlight, buttonFace, window;
};
void setOsColorScheme(OptionFields& fields, const SystemColors& system);

// Puts back the six colours of saved.
void restoreColors(OptionFields& fields, const OptionFields& saved);

// The 16 custom colours the colour dialog starts with: the six view
// colours, then white.
void customColors(const OptionFields& fields, uint32_t out[16]);

}  // namespace options
