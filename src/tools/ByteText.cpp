#include "tools/ByteText.h"

#include <cstdlib>
#include <cstring>

#include "tools/Simd.h"

namespace {
CByteText::AllocGate allocGate = nullptr;

void* allocate(uint64_t size) {
    if (size == 0) size = 1;
    if (size > SIZE_MAX || (allocGate && !allocGate(size))) return nullptr;
    return std::malloc(size_t(size));
}

// The form of every byte: the character itself, or its seven-character tag,
// padded to eight so that one 8-byte store writes either.
struct EscapeTable {
    char form[256][8];
    uint8_t width[256];
    int8_t hexValue[256];  // -1 for a character that is no hex digit

    EscapeTable() {
        static const char digits[] = "0123456789abcdef";
        for (int b = 0; b < 256; ++b) {
            bool plain = (b >= 0x20 && b <= 0x7E) || b == 0x91 || b == 0x92 || b >= 0xA0;
            if (b == '.' || b == '<') plain = false;
            std::memset(form[b], 0, 8);
            if (plain) {
                form[b][0] = char(b);
                width[b] = 1;
            } else {
                std::memcpy(form[b], "<bh:", 4);
                form[b][4] = digits[b >> 4];
                form[b][5] = digits[b & 15];
                form[b][6] = '>';
                width[b] = 7;
            }
            hexValue[b] = -1;
        }
        for (int d = 0; d < 10; ++d) hexValue['0' + d] = int8_t(d);
        for (int d = 0; d < 6; ++d) {
            hexValue['a' + d] = int8_t(10 + d);
            hexValue['A' + d] = int8_t(10 + d);
        }
    }
};
const EscapeTable table;

bool isTagged(uint8_t b) { return table.width[b] != 1; }

#if VELMOR_HAVE_SSE2_CODE
// 0xFF in every lane whose byte needs a tag: below 0x20, 0x7F..0x90,
// 0x93..0x9F, '.' and '<'.
// 0xFF in the lanes whose byte lies in lo..hi.
VELMOR_SSE2_INLINE __m128i inRange(__m128i x, int lo, int hi) {
    __m128i t = _mm_sub_epi8(x, _mm_set1_epi8(char(lo)));
    return _mm_cmpeq_epi8(_mm_min_epu8(t, _mm_set1_epi8(char(hi - lo))), t);
}

VELMOR_SSE2_INLINE __m128i taggedLanes(__m128i v) {
    __m128i m = inRange(v, 0x00, 0x1F);
    m = _mm_or_si128(m, inRange(v, 0x7F, 0x90));
    m = _mm_or_si128(m, inRange(v, 0x93, 0x9F));
    m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_set1_epi8('.')));
    return _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_set1_epi8('<')));
}

VELMOR_SSE2 uint64_t countTaggedSse2(const uint8_t* bytes, uint32_t count, uint32_t* done) {
    uint64_t tags = 0;
    uint32_t i = 0;
    const __m128i zero = _mm_setzero_si128();
    while (count - i >= 16) {
        // Lanes count down from 0 by one per tag; at most 255 blocks before
        // the byte counters are summed.
        __m128i acc = zero;
        uint32_t blocks = (count - i) / 16;
        if (blocks > 255) blocks = 255;
        for (uint32_t k = 0; k < blocks; ++k, i += 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
            acc = _mm_sub_epi8(acc, taggedLanes(v));
        }
        __m128i sums = _mm_sad_epu8(acc, zero);
        tags += uint64_t(_mm_cvtsi128_si32(sums)) + uint64_t(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
    *done = i;
    return tags;
}

// Encodes whole blocks while at least 24 bytes remain; the rest is left to
// the caller. A block with tags places each byte's form at its offset from
// a prefix sum of the widths, so the stores do not wait on one another.
VELMOR_SSE2 char* escapeSse2(const uint8_t* bytes, uint32_t count, char* out, uint32_t* done) {
    uint32_t i = 0;
    while (count - i >= 24) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        __m128i tagged = taggedLanes(v);
        if (_mm_movemask_epi8(tagged) == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
            out += 16;
            i += 16;
            continue;
        }
        __m128i width = _mm_sub_epi8(_mm_and_si128(tagged, _mm_set1_epi8(6)), _mm_set1_epi8(-1));
        __m128i sum = _mm_add_epi8(width, _mm_slli_si128(width, 1));
        sum = _mm_add_epi8(sum, _mm_slli_si128(sum, 2));
        sum = _mm_add_epi8(sum, _mm_slli_si128(sum, 4));
        sum = _mm_add_epi8(sum, _mm_slli_si128(sum, 8));
        __m128i start = _mm_sub_epi8(sum, width);
        uint32_t total = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(sum, 12))) >> 24;
        // The last store reaches at most 7 characters past the block's text,
        // and the eight or more bytes after the block write at least that.
        // Offsets and bytes come out of the registers four at a time.
        for (int quarter = 0; quarter < 4; ++quarter) {
            uint32_t offsets = uint32_t(_mm_cvtsi128_si32(start));
            uint32_t values = uint32_t(_mm_cvtsi128_si32(v));
            start = _mm_srli_si128(start, 4);
            v = _mm_srli_si128(v, 4);
            for (int j = 0; j < 4; ++j, offsets >>= 8, values >>= 8)
                std::memcpy(out + (offsets & 0xFF), table.form[values & 0xFF], 8);
        }
        out += total;
        i += 16;
    }
    *done = i;
    return out;
}
#endif

bool isSpace(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Decodes the inner text of a tag (between '<' and '>'); false when it is
// not a tag and stands for itself.
bool decodeTag(const uint8_t* inner, uint32_t n, uint8_t* byte) {
    uint32_t colon = 0;
    while (colon < n && inner[colon] != ':') ++colon;
    const uint8_t* value = inner + colon + 1;
    uint32_t valueLength = colon < n ? n - colon - 1 : 0;
    if (colon != 2 || inner[0] != 'b' || (inner[1] != 'h' && inner[1] != 'd')) return false;
    uint32_t result = 0;
    if (inner[1] == 'h') {
        for (uint32_t k = 0; k < valueLength; ++k) {
            int digit = table.hexValue[value[k]];
            if (digit < 0) return false;
            result = result * 16u + uint32_t(digit);
        }
    } else {
        uint32_t k = 0;
        while (k < valueLength && isSpace(value[k])) ++k;
        bool negative = false;
        if (k < valueLength && (value[k] == '+' || value[k] == '-')) negative = value[k++] == '-';
        for (; k < valueLength && value[k] >= '0' && value[k] <= '9'; ++k) result = result * 10u + (value[k] - '0');
        if (negative) result = 0u - result;
    }
    *byte = uint8_t(result);
    return true;
}

// The tag buffer holds at most this many characters between '<' and '>'.
constexpr uint32_t kTagCapacity = 15;

// Reads the tag or tag-like text that begins with the '<' at in[i] (any but
// the common form): writes its bytes at *o and returns where reading goes on.
uint32_t readOtherTag(const uint8_t* in, uint32_t i, uint32_t length, uint8_t** o) {
    uint32_t start = i + 1, k = start;
    while (k < length && in[k] != '>' && in[k] != '<' && k - start < kTagCapacity) ++k;
    if (k >= length) return length;  // unclosed at the end: dropped
    if (in[k] == '<') return k;      // a new tag begins: the unclosed one is dropped
    if (in[k] == '>') {
        uint8_t byte;
        if (decodeTag(in + start, k - start, &byte)) {
            *(*o)++ = byte;
        } else {
            std::memmove(*o, in + i, k + 1 - i);
            *o += k + 1 - i;
        }
        return k + 1;
    }
    // Too long for a tag: '<' and what was collected are plain text, and the
    // character after them is read as usual.
    std::memmove(*o, in + i, k - i);
    *o += k - i;
    return k;
}

// Reads what begins with the '<' at in[i], the form <bh:XY> on the spot.
inline uint32_t readTag(const uint8_t* in, uint32_t i, uint32_t length, uint8_t** o) {
    if (length - i >= 7 && in[i + 1] == 'b' && in[i + 2] == 'h' && in[i + 3] == ':' && in[i + 6] == '>') {
        int high = table.hexValue[in[i + 4]], low = table.hexValue[in[i + 5]];
        if ((high | low) >= 0) {
            *(*o)++ = uint8_t(high * 16 + low);
            return i + 7;
        }
    }
    return readOtherTag(in, i, length, o);
}

#if VELMOR_HAVE_SSE2_CODE
// Plain runs move 16 characters at a time. In place (out == in) a whole
// block is stored only while the output trails the input by 16 or more, so
// no store reaches characters not yet read.
VELMOR_SSE2 uint32_t unescapeSse2(const uint8_t* in, uint32_t length, uint8_t* out) {
    const bool inPlace = out == in;
    const __m128i open = _mm_set1_epi8('<');
    uint8_t* o = out;
    uint32_t i = 0;
    while (i < length) {
        if (in[i] == '<') {
            i = readTag(in, i, length, &o);
            continue;
        }
        if (length - i < 16) {
            *o++ = in[i++];
            continue;
        }
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, open)));
        uint32_t run = mask ? uint32_t(__builtin_ctz(mask)) : 16;
        if (!inPlace || i - uint32_t(o - out) >= 16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
        } else {
            for (uint32_t k = 0; k < run; ++k) o[k] = in[i + k];
        }
        o += run;
        i += run;
    }
    return uint32_t(o - out);
}
#endif
}  // namespace

uint64_t escapedLength(const uint8_t* bytes, uint32_t count) {
    uint64_t tags = 0;
    uint32_t i = 0;
#if VELMOR_HAVE_SSE2_CODE
    if (useSse2()) tags = countTaggedSse2(bytes, count, &i);
#endif
    for (; i < count; ++i) tags += isTagged(bytes[i]);
    return uint64_t(count) + 6 * tags;
}

char* escapeInto(const uint8_t* bytes, uint32_t count, char* out) {
    uint32_t i = 0;
#if VELMOR_HAVE_SSE2_CODE
    if (useSse2()) out = escapeSse2(bytes, count, out, &i);
#endif
    // Eight-byte stores while eight bytes remain: they write at least eight
    // characters, so the store stays inside the output.
    for (; count - i >= 8; ++i) {
        std::memcpy(out, table.form[bytes[i]], 8);
        out += table.width[bytes[i]];
    }
    for (; i < count; ++i) {
        std::memcpy(out, table.form[bytes[i]], table.width[bytes[i]]);
        out += table.width[bytes[i]];
    }
    return out;
}

uint32_t unescapeInto(const char* text, uint32_t length, uint8_t* out) {
    const uint8_t* in = reinterpret_cast<const uint8_t*>(text);
#if VELMOR_HAVE_SSE2_CODE
    if (useSse2()) return unescapeSse2(in, length, out);
#endif
    uint8_t* o = out;
    uint32_t i = 0;
    while (i < length) {
        if (in[i] == '<') i = readTag(in, i, length, &o);
        else *o++ = in[i++];
    }
    return uint32_t(o - out);
}

void CByteText::setAllocGate(AllocGate gate) { allocGate = gate; }

void CByteText::clear() {
    std::free(bytes);
    std::free(text);
    bytes = nullptr;
    text = nullptr;
    length = 0;
}

int CByteText::fromText(const char* source, uint32_t textLength) {
    clear();
    if (!source && textLength) return 0;
    bytes = static_cast<uint8_t*>(allocate(textLength));
    if (!bytes) return 0;
    length = textLength ? unescapeInto(source, textLength, bytes) : 0;
    return 1;
}

int CByteText::toText(const uint8_t* source, uint32_t count) {
    clear();
    if (!source && count) return 0;
    uint64_t n = count ? escapedLength(source, count) : 0;
    if (n > kMaxEscapedLength) return 0;
    text = static_cast<char*>(allocate(n + 1));
    if (!text) return 0;
    if (count) escapeInto(source, count, text);
    text[n] = '\0';
    length = uint32_t(n);
    return 1;
}
