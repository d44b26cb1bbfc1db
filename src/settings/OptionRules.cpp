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
    if (negative && v != 0) return {false, 0};
    if (v > kMaxFontPoints) return {false, 0};
    return {true, v};
}

FieldValue bytesPerLineFromText(const char* text) {
    const char *b, *e;
    trim(text, &b, &e);
    uint32_t v = 0;
    if (!digitsValue(b, e, kMaxRowBytes, &v) || v == 0 || v > kMaxRowBytes) return {false, 0};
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

bool operator==(const ColorSet& a, const ColorSet& b) {
    return a.separator == b.separator && a.background == b.background && a.font == b.font &&
           a.bookmark == b.bookmark && a.selection == b.selection && a.selectionFont == b.selectionFont;
}

ColorSet defaultColors() { return {0xC8D0D4, 0xFFFFFF, 0x000000, 0x0000FF, 0x00FFFF, 0x000000}; }

ColorSet osColorScheme(const SystemColors& system, uint32_t bookmark) {
    return {system.buttonFace, system.window, system.windowText, bookmark, system.highlight, system.highlightText};
}

void customColors(const ColorSet& colors, uint32_t out[16]) {
    const uint32_t six[6] = {colors.separator, colors.background, colors.font,
                             colors.bookmark,  colors.selection,  colors.selectionFont};
    for (int i = 0; i < 16; ++i) out[i] = i < 6 ? six[i] : 0xFFFFFF;
}

}  // namespace options
