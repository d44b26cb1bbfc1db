// The texts of Copy As, made from a range of spans:
// - CArray: "unsigned char data[N] = {", then lines of up to 16 items
//   "0x12" (lowercase hex digits) indented by four spaces, separated by
//   ", ", each line but the last ending in ","; then "};". Lines end in
//   CR LF; the text has no line break after "};". No bytes: empty text.
// - HexString: two uppercase hex digits per byte ("1234AB").
// - HexSpaced: the same with one space between bytes ("12 34 AB").
// - Base64: the standard alphabet with "=" padding, on one line (what
//   CryptBinaryToStringA gives with CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF).
// - Python: a bytes literal b'...': printable ASCII as itself, except "\"
//   and "'" escaped with "\"; "\t", "\n", "\r" as those escapes; every
//   other byte as "\x" and two lowercase hex digits (Python's own repr of
//   bytes that hold both kinds of quote).
// textSize gives a text's exact length without making it, so that the
// caller can refuse a range whose text would pass the clipboard's limit.
#pragma once

#include <cstdint>
#include <string>

#include "base/Spans.h"

namespace copyas {

enum class Format { CArray, HexString, HexSpaced, Base64, Python };

uint64_t textSize(Format format, const CSpanReader& reader, uint64_t first, uint64_t last);
std::string text(Format format, const CSpanReader& reader, uint64_t first, uint64_t last);

// Base64 of bytes in memory, as text() makes it.
std::string base64(const uint8_t* data, size_t length);

}  // namespace copyas
