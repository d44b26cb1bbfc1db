// From a value typed into an inspector row back to its bytes.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/InspectorTexts.h"
#include "tools/InspectorValues.h"

namespace inspector {

using namespace detail;

namespace {

Encoded refused(std::string message) {
    Encoded e;
    e.message = std::move(message);
    return e;
}

Encoded bytesOf(uint64_t value, size_t size, ByteOrder order) {
    Encoded e;
    e.ok = true;
    e.bytes.resize(size);
    store(value, size, order, e.bytes.data());
    return e;
}

// An optional sign, then decimal digits or 0x and hex digits; false when the
// text is no such number or its magnitude passes 2^64 - 1.
bool parseInteger(const std::string& text, bool* negative, uint64_t* magnitude) {
    // Works on sign and magnitude separately, so that one parser serves signed and unsigned rows;
    // the range of the row's type is left to integerRow.
    std::string s = trimmed(text);
    size_t i = 0;
    *negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) *negative = s[i++] == '-';
    unsigned base = 10;
    // The prefix may follow a sign, so "-0x10" is -16. A bare "0x" leaves no digits and fails the
    // next test.
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) base = 16, i += 2;
    if (i == s.size()) return false;
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
        // The cast keeps characters above 0x7F from reaching the ctype functions as negative
        // values, which is undefined.
        int c = static_cast<unsigned char>(s[i]);
        unsigned digit;
        if (std::isdigit(c)) digit = unsigned(c - '0');
        else if (base == 16 && std::isxdigit(c)) digit = unsigned(std::tolower(c) - 'a' + 10);
        else return false;
        // Tested before multiplying, as the product could wrap unnoticed. At v =
        // 1844674407370955161 a further digit 5 just fits and gives 2^64 - 1, while a 6 is
        // refused.
        if (v > (UINT64_MAX - digit) / base) return false;
        v = v * base + digit;
    }
    *magnitude = v;
    return true;
}

Encoded integerRow(const std::string& text, size_t size, bool isSigned, ByteOrder order) {
    const unsigned bits = unsigned(8 * size);
    // A shift by 64 would be undefined, hence the separate case for eight bytes.
    const uint64_t umax = bits == 64 ? UINT64_MAX : (uint64_t(1) << bits) - 1;
    const uint64_t smax = umax >> 1;  // largest signed value; the smallest is -(smax + 1)
    char message[128];
    if (isSigned)
        std::snprintf(message, sizeof message, "Enter a whole number from -%llu to %llu.",
                      (unsigned long long)smax + 1, (unsigned long long)smax);
    else
        std::snprintf(message, sizeof message, "Enter a whole number from 0 to %llu.", (unsigned long long)umax);
    bool negative;
    uint64_t magnitude;
    if (!parseInteger(text, &negative, &magnitude)) return refused(message);
    // "-0" is plain zero, so unsigned rows accept it.
    if (negative && magnitude == 0) negative = false;
    if (!isSigned && negative) return refused(message);
    // For one byte smax is 127: -128 passes, 128 does not. Hex digits are a value too, not a bit
    // pattern, so 0xFF is refused in a signed byte.
    if (isSigned && (negative ? magnitude > smax + 1 : magnitude > smax)) return refused(message);
    if (!isSigned && magnitude > umax) return refused(message);
    // Two's complement, cut to the width of the row: -1 in two bytes becomes 0xFFFF.
    uint64_t raw = negative ? (~magnitude + 1) & umax : magnitude;
    return bytesOf(raw, size, order);
}

// A float of either width, refused when the number is out of the type's range
// (it would become infinite, or zero though it is not).
template <typename Float>
Encoded floatRow(const std::string& text, ByteOrder order, const char* message) {
    std::string s = trimmed(text);
    // strtof and strtod skip leading white space themselves, so any that trimmed leaves must be
    // caught here.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return refused(message);
    errno = 0;
    char* end = nullptr;
    // A float is parsed by strtof directly; going through double could round twice and end on a
    // neighbouring value.
    Float f = sizeof(Float) == 4 ? Float(std::strtof(s.c_str(), &end)) : Float(std::strtod(s.c_str(), &end));
    // The whole text must be used up, which refuses "1.5x" as well as text without a number.
    if (end != s.c_str() + s.size()) return refused(message);
    // ERANGE alone is not enough to refuse, because it may also be set for tiny values that still
    // have a nonzero representation. A typed "Infinity" sets no error and passes, while 1e39 as a
    // float overflows to infinity with ERANGE and is refused.
    if (errno == ERANGE && (std::isinf(f) || f == 0)) return refused(message);
    if (sizeof(Float) == 4) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        // Whatever sign or payload the parsed NaN has, one fixed quiet NaN is stored, so the bytes
        // don't depend on the C library.
        if (std::isnan(f)) bits = 0x7FC00000u;
        return bytesOf(bits, 4, order);
    }
    uint64_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    if (std::isnan(f)) bits = 0x7FF8000000000000ull;
    return bytesOf(bits, 8, order);
}

Encoded bitsRow(const std::string& text) {
    const char* message = "Enter eight bits (0 or 1), the most significant first.";
    std::string digits;
    for (char c : text)
        if (c != ' ') digits.push_back(c);
    // Spaces are dropped wherever they stand, so "0100 0001" is accepted and gives 0x41. The
    // length is checked first, which keeps v within one byte.
    if (digits.size() != 8) return refused(message);
    unsigned v = 0;
    for (char c : digits) {
        if (c != '0' && c != '1') return refused(message);
        v = (v << 1) | unsigned(c - '0');
    }
    // The byte order has no effect on a single byte.
    return bytesOf(v, 1, ByteOrder::Intel);
}

Encoded characterRow(const std::string& text, const CodePage& page, const char* pageName) {
    uint32_t c;
    // Text of nothing but blanks is passed on untrimmed, so that a space can be entered as the
    // character itself.
    if (!parseCodePoint(trimmed(text).empty() ? text : trimmed(text), &c))
        return refused(std::string("Enter one character of the ") + pageName +
                       " code page, or its code point as U+ and hex digits.");
    // Searches the code page backwards, from character to byte. If several bytes map to the same
    // character, the lowest one is taken.
    for (unsigned b = 0; b < 256; ++b) {
        // Without a code page function only the ASCII bytes have a character.
        uint32_t mapped = page ? page(uint8_t(b)) : (b < 0x80 ? b : kNoCharacter);
        if (mapped == c) return bytesOf(b, 1, ByteOrder::Intel);
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", unsigned(c));
    return refused(std::string(buffer) + " has no byte in the " + pageName + " code page.");
}

const char* const kCharacterMessage = "Enter one character, or its code point as U+ and hex digits (up to U+10FFFF).";

Encoded utf8Row(const std::string& text) {
    uint32_t c;
    if (!parseCodePoint(text, &c)) return refused(kCharacterMessage);
    // The length of the result depends on the character, from one byte for "A" to four for
    // U+1F600; encodeRow compares it with the room afterwards.
    std::string utf8;
    appendUtf8(c, &utf8);
    Encoded e;
    e.ok = true;
    e.bytes.assign(utf8.begin(), utf8.end());
    return e;
}

Encoded utf16Row(const std::string& text, ByteOrder order) {
    uint32_t c;
    if (!parseCodePoint(text, &c)) return refused(kCharacterMessage);
    if (c < 0x10000) return bytesOf(c, 2, order);
    // Characters from U+10000 on become two units of ten bits each. U+1F600 leaves 0xF600: the
    // upper bits 0x3D give 0xD83D, the lower bits 0x200 give 0xDE00.
    c -= 0x10000;
    Encoded high = bytesOf(0xD800 + (c >> 10), 2, order);
    Encoded low = bytesOf(0xDC00 + (c & 0x3FF), 2, order);
    // The byte order applies within each unit; the high unit comes first in either order.
    high.bytes.insert(high.bytes.end(), low.bytes.begin(), low.bytes.end());
    return high;
}

Encoded dosRow(const std::string& text, ByteOrder order) {
    const char* message = "Enter a date and time as YYYY-MM-DD HH:MM:SS from 1980-01-01 00:00:00 to 2107-12-31 23:59:58.";
    int64_t seconds;
    uint32_t fraction;
    if (!parseDateTime(text, 0, &seconds, &fraction)) return refused(message);
    int64_t days = seconds / 86400;  // 1980 and later: never negative
    int64_t y;
    unsigned m, d;
    // Must precede the use of days and rest: division rounds toward zero, and a negative remainder
    // would turn into a huge unsigned number.
    if (seconds < 0) return refused(message);
    civilFromDays(days, &y, &m, &d);
    // The year is stored as an offset from 1980 in seven bits, so 127 years later is the last that
    // fits.
    if (y < 1980 || y > 2107) return refused(message);
    unsigned rest = unsigned(seconds % 86400);
    // Seconds are stored halved in five bits. An odd number is refused rather than rounded, so the
    // row shows again what was typed.
    if (rest % 2) return refused("DOS times keep even seconds only: enter an even number of seconds.");
    // Year, month and day take 7, 4 and 5 bits: 2024-03-15 is 44 << 9 | 3 << 5 | 15 = 0x586F.
    uint32_t date = uint32_t((y - 1980) << 9 | m << 5 | d);
    // Hours, minutes and half seconds take 5, 6 and 5 bits: 13:45:30 is 13 << 11 | 45 << 5 | 15 =
    // 0x6DAF. With the date in the upper half the value is 0x586F6DAF.
    uint32_t time = (rest / 3600) << 11 | (rest / 60 % 60) << 5 | (rest % 60) / 2;
    return bytesOf(uint64_t(date) << 16 | time, 4, order);
}

Encoded unixRow(const std::string& text, size_t size, ByteOrder order) {
    const char* message = size == 4 ? "Enter a date and time as YYYY-MM-DD HH:MM:SS from 1901-12-13 20:45:52 "
                                      "to 2038-01-19 03:14:07."
                                    : "Enter a date and time as YYYY-MM-DD HH:MM:SS from 0001-01-01 00:00:00 "
                                      "to 9999-12-31 23:59:59.";
    int64_t seconds;
    uint32_t fraction;
    if (!parseDateTime(text, 0, &seconds, &fraction)) return refused(message);
    // Four bytes hold a signed count of seconds, so times before 1970 are allowed down to
    // INT32_MIN.
    if (size == 4 && (seconds < INT32_MIN || seconds > INT32_MAX)) return refused(message);
    // A negative count is sign-extended to 64 bits here; the four-byte row counts on store writing
    // just the low bytes.
    return bytesOf(uint64_t(seconds), size, order);
}

Encoded fileTimeRow(const std::string& text, ByteOrder order) {
    const char* message = "Enter a date and time as YYYY-MM-DD HH:MM:SS.fffffff (the fraction may be left out) "
                          "from 1601-01-01 00:00:00 to 9999-12-31 23:59:59.";
    int64_t seconds;
    uint32_t fraction;
    if (!parseDateTime(text, 7, &seconds, &fraction)) return refused(message);
    // The seconds from 1601-01-01 to 1970-01-01, which moves the count to the start of FILETIME.
    // Anything still negative lies before 1601 and has no unsigned value.
    int64_t since1601 = seconds + 11644473600;
    if (since1601 < 0) return refused(message);
    // The unit is 100 ns, so one second after the start of 1601 is stored as 10000000.
    return bytesOf(uint64_t(since1601) * 10000000 + fraction, 8, order);
}

Encoded guidRow(const std::string& text, ByteOrder order) {
    const char* message = "Enter a GUID as {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX} (hex digits, the braces may be left out).";
    std::string s = trimmed(text);
    // Braces are removed only as a pair; a single one leaves 37 characters and is refused by the
    // length test.
    if (s.size() == 38 && s.front() == '{' && s.back() == '}') s = s.substr(1, 36);
    if (s.size() != 36) return refused(message);
    std::string hex;
    for (size_t i = 0; i < 36; ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // One comparison refuses both a dash where a digit belongs and a digit where a dash
        // belongs.
        if (dash != (s[i] == '-')) return refused(message);
        if (!dash && !std::isxdigit(static_cast<unsigned char>(s[i]))) return refused(message);
        if (!dash) hex.push_back(s[i]);
    }
    uint8_t raw[16];
    // raw holds the bytes in reading order, two digits each; the digits were checked above, so
    // strtoul cannot fail.
    for (size_t n = 0; n < 16; ++n) raw[n] = uint8_t(std::strtoul(hex.substr(2 * n, 2).c_str(), nullptr, 16));
    // The text is the three first fields as numbers: stored in the byte order.
    Encoded e;
    e.ok = true;
    e.bytes.resize(16);
    // Read as Motorola because the text has the most significant digits first, then written in the
    // chosen order. In Intel order 00112233-4455-6677 becomes 33 22 11 00 55 44 77 66.
    store(detail::load(raw, 4, ByteOrder::Motorola), 4, order, &e.bytes[0]);
    store(detail::load(raw + 4, 2, ByteOrder::Motorola), 2, order, &e.bytes[4]);
    store(detail::load(raw + 6, 2, ByteOrder::Motorola), 2, order, &e.bytes[6]);
    // The last eight bytes are single bytes, not numbers, and keep the order of the text in both
    // byte orders.
    std::memcpy(&e.bytes[8], raw + 8, 8);
    return e;
}

// Only rows whose value spans several bytes as a number receive s.order; bits, code page
// characters and UTF-8 have none.
Encoded encodeText(Row row, const std::string& text, const Settings& s) {
    switch (row) {
    case Row::Int8: return integerRow(text, 1, true, s.order);
    case Row::UInt8: return integerRow(text, 1, false, s.order);
    case Row::Int16: return integerRow(text, 2, true, s.order);
    case Row::UInt16: return integerRow(text, 2, false, s.order);
    case Row::Int32: return integerRow(text, 4, true, s.order);
    case Row::UInt32: return integerRow(text, 4, false, s.order);
    case Row::Int64: return integerRow(text, 8, true, s.order);
    case Row::UInt64: return integerRow(text, 8, false, s.order);
    case Row::Float32:
        return floatRow<float>(text, s.order, "Enter a number (such as 1.5, -2.5e-3, Infinity or NaN) within the "
                                              "range of float32 (about 1.2e-38 to 3.4e38 either side of 0, or 0).");
    case Row::Float64:
        return floatRow<double>(text, s.order, "Enter a number (such as 1.5, -2.5e-3, Infinity or NaN) within the "
                                               "range of float64 (about 2.2e-308 to 1.8e308 either side of 0, or 0).");
    case Row::Bits: return bitsRow(text);
    case Row::Ansi: return characterRow(text, s.ansi, "ANSI");
    case Row::Oem: return characterRow(text, s.oem, "OEM");
    case Row::Utf8: return utf8Row(text);
    case Row::Utf16: return utf16Row(text, s.order);
    case Row::DosDateTime: return dosRow(text, s.order);
    case Row::UnixTime32: return unixRow(text, 4, s.order);
    case Row::UnixTime64: return unixRow(text, 8, s.order);
    case Row::FileTime: return fileTimeRow(text, s.order);
    case Row::Guid: return guidRow(text, s.order);
    }
    // Reached by a row without a case above, which makes it read-only.
    return refused("This row cannot be edited.");
}

}  // namespace

// The room is checked after encoding, since the length of a UTF-8 character is known only then. A
// value that does not fit is refused whole, never cut short.
Encoded encodeRow(Row row, const std::string& text, const Settings& settings, uint64_t room) {
    Encoded e = encodeText(row, text, settings);
    if (e.ok && e.bytes.size() > room) {
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, "The value needs %u bytes, but only %llu follow the caret.",
                      unsigned(e.bytes.size()), (unsigned long long)room);
        return refused(buffer);
    }
    return e;
}

}  // namespace inspector
