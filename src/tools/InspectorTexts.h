// Shared pieces of the inspector's reading and editing: byte order, the
// calendar, code points in UTF-8. Internal to InspectorValues*.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/InspectorValues.h"

namespace inspector {
namespace detail {

uint64_t load(const uint8_t* bytes, size_t size, ByteOrder order);
void store(uint64_t value, size_t size, ByteOrder order, uint8_t* out);

// Days since 1970-01-01 of a proleptic Gregorian date and back.
int64_t daysFromCivil(int64_t year, unsigned month, unsigned day);
void civilFromDays(int64_t days, int64_t* year, unsigned* month, unsigned* day);
unsigned daysInMonth(int64_t year, unsigned month);

// "YYYY-MM-DD HH:MM:SS" of seconds since 1970 (years 1 to 9999 only: false
// outside them), with fraction digits after a full stop when digits > 0.
bool dateTimeText(int64_t seconds, uint32_t fraction, int digits, std::string* out);

// A date and time typed as "YYYY-MM-DD HH:MM:SS" (the time may be left out,
// or given as HH:MM; up to maxDigits fraction digits after the seconds;
// spaces around are ignored). Seconds since 1970, and the fraction scaled to
// maxDigits digits.
bool parseDateTime(const std::string& text, int maxDigits, int64_t* seconds, uint32_t* fraction);

void appendUtf8(uint32_t codePoint, std::string* out);
// The code point as "U+0041 A" (the character left out when it is a control
// or not a character).
std::string codePointText(uint32_t codePoint);
// A character typed as itself (UTF-8, one code point) or as "U+" and hex
// digits; false when the text is neither or names no scalar value.
bool parseCodePoint(const std::string& text, uint32_t* codePoint);

// One well-formed UTF-8 sequence at the start of s (n bytes): its length,
// or 0 when it is malformed, overlong, a surrogate or beyond U+10FFFF.
size_t decodeUtf8(const unsigned char* s, size_t n, uint32_t* codePoint);

std::string trimmed(const std::string& text);

}  // namespace detail
}  // namespace inspector
