#include "tools/InspectorTexts.h"

#include <cctype>
#include <cstdio>

namespace inspector {
namespace detail {

uint64_t load(const uint8_t* bytes, size_t size, ByteOrder order) {
    uint64_t v = 0;
    for (size_t i = 0; i < size; ++i) {
        uint8_t b = order == ByteOrder::Intel ? bytes[size - 1 - i] : bytes[i];
        v = (v << 8) | b;
    }
    return v;
}

void store(uint64_t value, size_t size, ByteOrder order, uint8_t* out) {
    for (size_t i = 0; i < size; ++i) {
        uint8_t b = uint8_t(value >> (8 * i));
        out[order == ByteOrder::Intel ? i : size - 1 - i] = b;
    }
}

// The civil calendar as days counted in eras of 400 years (146097 days).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

void civilFromDays(int64_t z, int64_t* year, unsigned* month, unsigned* day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *day = doy - (153 * mp + 2) / 5 + 1;
    *month = mp < 10 ? mp + 3 : mp - 9;
    *year = int64_t(yoe) + era * 400 + (*month <= 2);
}

unsigned daysInMonth(int64_t year, unsigned month) {
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return days[month - 1];
}

namespace {
constexpr int64_t kFirstDay = -719162;   // 0001-01-01
constexpr int64_t kLastDay = 2932896;    // 9999-12-31
}  // namespace

bool dateTimeText(int64_t seconds, uint32_t fraction, int digits, std::string* out) {
    int64_t days = seconds >= 0 ? seconds / 86400 : -((-(seconds + 1)) / 86400) - 1;
    if (days < kFirstDay || days > kLastDay) return false;
    int64_t rest = seconds - days * 86400;
    int64_t y;
    unsigned m, d;
    civilFromDays(days, &y, &m, &d);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02d:%02d:%02d", int(y), m, d, int(rest / 3600),
                  int(rest / 60 % 60), int(rest % 60));
    *out = buffer;
    if (digits > 0) {
        std::snprintf(buffer, sizeof buffer, ".%0*u", digits, unsigned(fraction));
        *out += buffer;
    }
    return true;
}

namespace {

bool number(const std::string& s, size_t* at, size_t minDigits, size_t maxDigits, int64_t* value) {
    size_t i = *at;
    int64_t v = 0;
    while (i < s.size() && i - *at < maxDigits && std::isdigit(static_cast<unsigned char>(s[i])))
        v = v * 10 + (s[i++] - '0');
    if (i - *at < minDigits) return false;
    *at = i;
    *value = v;
    return true;
}

bool expect(const std::string& s, size_t* at, char c) {
    if (*at < s.size() && s[*at] == c) {
        ++*at;
        return true;
    }
    return false;
}

}  // namespace

bool parseDateTime(const std::string& text, int maxDigits, int64_t* seconds, uint32_t* fraction) {
    const std::string s = trimmed(text);
    size_t at = 0;
    int64_t y, mo, d, h = 0, mi = 0, se = 0;
    if (!number(s, &at, 4, 4, &y) || !expect(s, &at, '-') || !number(s, &at, 2, 2, &mo) ||
        !expect(s, &at, '-') || !number(s, &at, 2, 2, &d))
        return false;
    uint32_t frac = 0;
    if (at < s.size()) {
        if (!expect(s, &at, ' ') && !expect(s, &at, 'T')) return false;
        while (expect(s, &at, ' ')) {}
        if (!number(s, &at, 2, 2, &h) || !expect(s, &at, ':') || !number(s, &at, 2, 2, &mi)) return false;
        bool withSeconds = expect(s, &at, ':');
        if (withSeconds && !number(s, &at, 2, 2, &se)) return false;
        if (withSeconds && maxDigits > 0 && expect(s, &at, '.')) {
            size_t start = at;
            int64_t f = 0;
            if (!number(s, &at, 1, size_t(maxDigits), &f)) return false;
            for (size_t k = at - start; k < size_t(maxDigits); ++k) f *= 10;
            frac = uint32_t(f);
        }
    }
    if (at != s.size()) return false;
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > int64_t(daysInMonth(y, unsigned(mo))) || h > 23 || mi > 59 ||
        se > 59)
        return false;
    *seconds = daysFromCivil(y, unsigned(mo), unsigned(d)) * 86400 + h * 3600 + mi * 60 + se;
    *fraction = frac;
    return true;
}

void appendUtf8(uint32_t c, std::string* out) {
    if (c < 0x80) {
        out->push_back(char(c));
    } else if (c < 0x800) {
        out->push_back(char(0xC0 | (c >> 6)));
        out->push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out->push_back(char(0xE0 | (c >> 12)));
        out->push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(char(0x80 | (c & 0x3F)));
    } else {
        out->push_back(char(0xF0 | (c >> 18)));
        out->push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out->push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(char(0x80 | (c & 0x3F)));
    }
}

std::string codePointText(uint32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", unsigned(c));
    std::string text = buffer;
    bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    bool nonCharacter = (c & 0xFFFE) == 0xFFFE || (c >= 0xFDD0 && c <= 0xFDEF);
    if (!control && !surrogate && !nonCharacter && c <= 0x10FFFF) {
        text.push_back(' ');
        appendUtf8(c, &text);
    }
    return text;
}

size_t decodeUtf8(const unsigned char* s, size_t n, uint32_t* out) {
    if (n == 0) return 0;
    unsigned char b = s[0];
    size_t len;
    uint32_t c, min;
    if (b < 0x80) {
        *out = b;
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        len = 2, c = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3, c = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4, c = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (n < len) return 0;
    for (size_t i = 1; i < len; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        c = (c << 6) | (s[i] & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    *out = c;
    return len;
}

bool parseCodePoint(const std::string& text, uint32_t* codePoint) {
    if (text.size() > 2 && (text[0] == 'U' || text[0] == 'u') && text[1] == '+') {
        size_t end = 2;
        uint32_t c = 0;
        while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end])) && end < 9) {
            char ch = text[end++];
            c = c * 16 + uint32_t(std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0'
                                                                                : (std::tolower(ch) - 'a' + 10));
        }
        if (end == 2 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        // What a row shows reads back: the code point may be followed by the
        // character itself and by a note after a comma ("U+0041 A, 1 byte").
        std::string rest = text.substr(end);
        std::string shown = " ";
        appendUtf8(c, &shown);
        if (rest.compare(0, shown.size(), shown) == 0) rest.erase(0, shown.size());
        if (!rest.empty() && rest.compare(0, 2, ", ") != 0) return false;
        *codePoint = c;
        return true;
    }
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    uint32_t c;
    size_t len = decodeUtf8(s, text.size(), &c);
    if (len == 0 || len != text.size()) return false;
    *codePoint = c;
    return true;
}

std::string trimmed(const std::string& text) {
    size_t a = 0, b = text.size();
    while (a < b && (text[a] == ' ' || text[a] == '\t')) ++a;
    while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t')) --b;
    return text.substr(a, b - a);
}

}  // namespace detail
}  // namespace inspector
