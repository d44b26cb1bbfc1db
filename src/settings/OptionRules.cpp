/*
 * Turns the text of option fields into checked numbers and moves the view colours in and out of
 * the options. The three parsers trim their text, run digitsValue with their own limit and return
 * an ok flag with the value; on a refusal the dialog shows the matching message. The colour
 * functions share the row order of kViewColors, which the Color Options dialog's own table must
 * follow.
 */
#include "settings/OptionRules.h"

#include <cstring>

namespace options {

const char* const kFontSizeRefusal = "The font size must be between 1 and 72 points (0 for the default size)!";
const char* const kBytesPerLineRefusal = "Bytes per line must be between 1 and 85!";
const char* const kScrollLinesRefusal = "The number of lines must be between 0 and 99!";

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// The text without the blanks around it, as [begin, end).
void trim(const char* text, const char** begin, const char** end) {
    const char* b = text ? text : "";
    const char* e = b + std::strlen(b);
    while (b < e && blank(*b)) ++b;
    while (e > b && blank(e[-1])) --e;
    *begin = b;
    *end = e;
}

// A run of decimal digits [b, e): its value, saturated above limit + 1 so
// that no length of text can wrap it. False when empty or any character is
// no digit.
bool digitsValue(const char* b, const char* e, uint32_t limit, uint32_t* value) {
    if (b == e) return false;
    uint32_t v = 0;
    for (const char* c = b; c < e; ++c) {
        if (*c < '0' || *c > '9') return false;
        // With limit 72, "99999" goes 9, 99 and stays there, still above the limit and so refused
        // by the caller. The loop runs on because a later non-digit must fail the text.
        if (v <= limit) v = v * 10 + uint32_t(*c - '0');
    }
    *value = v;
    return true;
}

}  // namespace

FieldValue fontSizeFromText(const char* text) {
    const char *b, *e;
    trim(text, &b, &e);
    bool negative = false;
    if (b < e && (*b == '-' || *b == '+')) {
        negative = *b == '-';
        ++b;
    }
    uint32_t v = 0;
    if (!digitsValue(b, e, kMaxFontPoints, &v)) return {true, 0};  // no number: the default height
    // "-0" passes as 0, while "-5" is refused rather than taken as no number.
    if (negative && v != 0) return {false, 0};
    if (v > kMaxFontPoints) return {false, 0};
    return {true, v};
}

FieldValue bytesPerLineFromText(const char* text) {
    const char *b, *e;
    trim(text, &b, &e);
    uint32_t v = 0;
    // Empty text is refused here, whereas the other two parsers read it as 0.
    if (!digitsValue(b, e, kMaxBytesPerLine, &v) || v == 0 || v > kMaxBytesPerLine) return {false, 0};
    return {true, v};
}

FieldValue scrollLinesFromText(const char* text) {
    const char *b, *e;
    trim(text, &b, &e);
    if (b == e) return {true, 0};
    uint32_t v = 0;
    if (!digitsValue(b, e, kMaxScrollLines, &v) || v > kMaxScrollLines) return {false, 0};
    return {true, v};
}

const NumberOption kViewColors[kViewColorCount] = {
    NumberOption::SeparatorColor, NumberOption::BackgroundColor, NumberOption::FontColor,
    NumberOption::BookmarkColor,  NumberOption::SelectionColor,  NumberOption::SelectionFontColor,
};

// The row is not checked; it must be from 0 to kViewColorCount - 1.
uint32_t OptionFields::*viewColorField(int row) { return kNumberOptions[int(kViewColors[row])].dword; }

void setDefaultColors(OptionFields& fields) {
    for (NumberOption id : kViewColors) {
        const OptionEntry& entry = kNumberOptions[int(id)];
        entry.set(fields, entry.defaultValue);
    }
}

// The bookmark colour has no system counterpart here and keeps its value.
void setOsColorScheme(OptionFields& fields, const SystemColors& system) {
    fields.fontColor = system.windowText;
    fields.selectionFontColor = system.highlightText;
    fields.selectionColor = system.highlight;
    fields.separatorColor = system.buttonFace;
    fields.backgroundColor = system.window;
}

void restoreColors(OptionFields& fields, const OptionFields& saved) {
    // Copies the colours alone, so other options in the saved set are not brought back.
    for (int row = 0; row < kViewColorCount; ++row) fields.*viewColorField(row) = saved.*viewColorField(row);
}

void customColors(const OptionFields& fields, uint32_t out[16]) {
    // The colour dialog needs 16 entries: the view's colours come first in row order, then white.
    for (int i = 0; i < 16; ++i) out[i] = i < kViewColorCount ? fields.*viewColorField(i) : 0xFFFFFF;
}

}  // namespace options
