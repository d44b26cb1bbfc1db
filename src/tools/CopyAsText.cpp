/*
 * Turns a range of bytes into one of five text formats, in one pass over the reader's spans.
 * textSize computes the length that text then reserves, so the two must change together: a new
 * separator or escape in one needs the same in the other. State that has to survive from span to
 * span, the byte index and a partial Base64 group, lives outside the span callback.
 */
#include "tools/CopyAsText.h"

namespace copyas {

namespace {

const char kUpper[] = "0123456789ABCDEF";
const char kLower[] = "0123456789abcdef";
const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint64_t kPerLine = 16;

// Bytes of the range that exist: last is cut to the reader's size, and an empty or reversed range
// gives 0 instead of a wrapped difference.
uint64_t count(const CSpanReader& reader, uint64_t first, uint64_t last) {
    if (last > reader.size()) last = reader.size();
    return first < last ? last - first : 0;
}

// Length of a byte in the Python literal.
unsigned pythonLength(uint8_t b) {
    // The same cases as in appendPython; a byte classed differently there would make textSize
    // wrong.
    if (b == '\\' || b == '\'' || b == '\t' || b == '\n' || b == '\r') return 2;
    return b >= 0x20 && b < 0x7F ? 1 : 4;
}

void appendPython(std::string& out, uint8_t b) {
    switch (b) {
    case '\\': out += "\\\\"; return;
    case '\'': out += "\\'"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    default: break;
    }
    if (b >= 0x20 && b < 0x7F) {
        out.push_back(char(b));
    } else {
        out += "\\x";
        out.push_back(kLower[b >> 4]);
        out.push_back(kLower[b & 15]);
    }
}

std::string cArrayHeader(uint64_t n) { return "unsigned char data[" + std::to_string(n) + "] = {\r\n"; }

// Packs n bytes (1 to 3) into 24 bits and emits four characters, with "=" where no byte was. The
// single byte 0x4D gives 0x4D0000, sextets 19 and 16, so "TQ==".
void base64Group(std::string& out, const uint8_t* g, size_t n) {
    uint32_t v = uint32_t(g[0]) << 16 | (n > 1 ? uint32_t(g[1]) << 8 : 0) | (n > 2 ? g[2] : 0);
    out.push_back(kBase64[v >> 18]);
    out.push_back(kBase64[(v >> 12) & 63]);
    out.push_back(n > 1 ? kBase64[(v >> 6) & 63] : '=');
    out.push_back(n > 2 ? kBase64[v & 63] : '=');
}

}  // namespace

uint64_t textSize(Format format, const CSpanReader& reader, uint64_t first, uint64_t last) {
    const uint64_t n = count(reader, first, last);
    switch (format) {
    case Format::HexString: return 2 * n;
    case Format::HexSpaced: return n ? 3 * n - 1 : 0;
    case Format::Base64: return (n + 2) / 3 * 4;
    case Format::CArray: {
        if (n == 0) return 0;
        // Rounded up: 17 bytes make 2 lines, and the text after the header is 12 + 68 + 30 + 1 + 2
        // = 113 characters.
        const uint64_t lines = (n + kPerLine - 1) / kPerLine;
        // Indent and line end per line, "0x12" per byte, ", " between bytes
        // of a line, "," after all lines but the last, then "};".
        return cArrayHeader(n).size() + lines * (4 + 2) + 4 * n + 2 * (n - lines) + (lines - 1) + 2;
    }
    case Format::Python: {
        // The b and the two quotes; the rest depends on the byte values, so the range has to be
        // read.
        uint64_t size = 3;
        reader.forEachSpan(first, last, [&](const uint8_t* data, size_t length) {
            for (size_t i = 0; i < length; ++i) size += pythonLength(data[i]);
            return true;
        });
        return size;
    }
    }
    return 0;
}

std::string text(Format format, const CSpanReader& reader, uint64_t first, uint64_t last) {
    const uint64_t n = count(reader, first, last);
    std::string out;
    out.reserve(size_t(textSize(format, reader, first, last)));
    uint64_t index = 0;  // of the byte in the range
    uint8_t carry[3];    // Base64: bytes of a group begun in an earlier span
    size_t carried = 0;
    if (format == Format::Python) out += "b'";
    if (format == Format::CArray && n) out += cArrayHeader(n);
    reader.forEachSpan(first, last, [&](const uint8_t* data, size_t length) {
        for (size_t i = 0; i < length; ++i, ++index) {
            const uint8_t b = data[i];
            switch (format) {
            case Format::HexSpaced:
                if (index) out.push_back(' ');
                // fall through
            case Format::HexString:
                out.push_back(kUpper[b >> 4]);
                out.push_back(kUpper[b & 15]);
                break;
            case Format::Python: appendPython(out, b); break;
            case Format::Base64:
                carry[carried++] = b;
                if (carried == 3) base64Group(out, carry, 3), carried = 0;
                break;
            case Format::CArray:
                // The first byte of a line gets the indent, the others the separator.
                out += index % kPerLine ? ", 0x" : "    0x";
                out.push_back(kLower[b >> 4]);
                out.push_back(kLower[b & 15]);
                // Tested before the line end, so that a full last line (n = 16, index 15) gets no
                // trailing comma.
                if (index + 1 == n) out += "\r\n};";
                else if ((index + 1) % kPerLine == 0) out += ",\r\n";
                break;
            }
        }
        return true;
    });
    // One or two bytes left after the last span still need their padded group.
    if (format == Format::Base64 && carried) base64Group(out, carry, carried);
    if (format == Format::Python) out.push_back('\'');
    return out;
}

std::string base64(const uint8_t* data, size_t length) {
    return text(Format::Base64, CMemorySpans(data, length), 0, length);
}

}  // namespace copyas
