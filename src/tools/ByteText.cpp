#include "tools/ByteText.h"

#include "base/Spans.h"

#include <cstdlib>
#include <cstring>

#include "base/Simd.h"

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

// The decoder's parts come in two forms: Write stores the bytes at *o, and
// the counting form only advances *o, so that unescapedLength counts exactly
// what unescapeInto writes.
template <bool Write>
inline void emit(uint8_t** o, uint8_t byte) {
    if (Write) **o = byte;
    ++*o;
}

template <bool Write>
inline void emitRun(uint8_t** o, const uint8_t* from, uint32_t n) {
    if (Write) std::memmove(*o, from, n);
    *o += n;
}

// Reads the tag or tag-like text that begins with the '<' at in[i] (any but
// the common form): writes its bytes at *o and returns where reading goes on.
template <bool Write>
uint32_t readOtherTag(const uint8_t* in, uint32_t i, uint32_t length, uint8_t** o) {
    uint32_t start = i + 1, k = start;
    while (k < length && in[k] != '>' && in[k] != '<' && k - start < kTagCapacity) ++k;
    if (k >= length) return length;  // unclosed at the end: dropped
    if (in[k] == '<') return k;      // a new tag begins: the unclosed one is dropped
    if (in[k] == '>') {
        uint8_t byte;
        if (decodeTag(in + start, k - start, &byte)) emit<Write>(o, byte);
        else emitRun<Write>(o, in + i, k + 1 - i);
        return k + 1;
    }
    // Too long for a tag: '<' and what was collected are plain text, and the
    // character after them is read as usual.
    emitRun<Write>(o, in + i, k - i);
    return k;
}

// Reads what begins with the '<' at in[i], the form <bh:XY> on the spot.
template <bool Write>
inline uint32_t readTag(const uint8_t* in, uint32_t i, uint32_t length, uint8_t** o) {
    if (length - i >= 7 && in[i + 1] == 'b' && in[i + 2] == 'h' && in[i + 3] == ':' && in[i + 6] == '>') {
        int high = table.hexValue[in[i + 4]], low = table.hexValue[in[i + 5]];
        if ((high | low) >= 0) {
            emit<Write>(o, uint8_t(high * 16 + low));
            return i + 7;
        }
    }
    return readOtherTag<Write>(in, i, length, o);
}

// Character by character from in[i], which begins a tag or a plain character,
// until reading has reached stop (or the end); returns where it stopped,
// again at such a beginning. Never writes ahead of what it has read.
template <bool Write>
uint32_t decodeFrom(const uint8_t* in, uint32_t i, uint32_t stop, uint32_t length, uint8_t** o) {
    if (stop > length) stop = length;
    while (i < stop) {
        if (in[i] == '<') i = readTag<Write>(in, i, length, o);
        else emit<Write>(o, in[i++]);
    }
    return i;
}

#if VELMOR_HAVE_SSE2_CODE
// Shuffle controls that gather the kept bytes of eight lanes to the front:
// compactLow[m] for lanes 0-7 of a register, compactHigh[m] for lanes 8-15;
// keptCount[m] is how many of the eight are kept.
struct CompactTable {
    alignas(8) uint8_t low[256][8];
    alignas(8) uint8_t high[256][8];
    uint8_t count[256];

    CompactTable() {
        for (int m = 0; m < 256; ++m) {
            int n = 0;
            for (int lane = 0; lane < 8; ++lane)
                if (m & (1 << lane)) {
                    low[m][n] = uint8_t(lane);
                    high[m][n] = uint8_t(lane + 8);
                    ++n;
                }
            count[m] = uint8_t(n);
            for (int k = n; k < 8; ++k) low[m][k] = high[m][k] = 0x80;
        }
    }
};
const CompactTable compact;

// 0xFF in the lanes whose character is a hex digit (either case).
VELMOR_SSSE3_INLINE __m128i hexLanes(__m128i x) {
    __m128i folded = _mm_or_si128(x, _mm_set1_epi8(0x20));
    return _mm_or_si128(inRange(x, '0', '9'), inRange(folded, 'a', 'f'));
}

// The value of a hex digit in each lane (anything in the other lanes).
VELMOR_SSSE3_INLINE __m128i hexValues(__m128i x) {
    __m128i letter = _mm_cmpgt_epi8(x, _mm_set1_epi8('9'));
    return _mm_add_epi8(_mm_and_si128(x, _mm_set1_epi8(0x0F)), _mm_and_si128(letter, _mm_set1_epi8(9)));
}

VELMOR_SSSE3_INLINE __m128i loadAt(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// One register of 16 characters at p: the lanes holding '<' (open), those
// whose '<' does not begin the common form <bh:XY> with both digits there
// (odd), and each lane as it decodes if it begins a token (the character,
// or the tag's value).
struct Lanes16 {
    uint32_t open, odd;
    __m128i decoded;
};

template <bool Write>
VELMOR_SSSE3_INLINE Lanes16 scan16(const uint8_t* p) {
    __m128i c = loadAt(p);
    __m128i open = _mm_cmpeq_epi8(c, _mm_set1_epi8('<'));
    __m128i d4 = loadAt(p + 4), d5 = loadAt(p + 5);
    __m128i form = _mm_and_si128(_mm_cmpeq_epi8(loadAt(p + 1), _mm_set1_epi8('b')),
                                 _mm_cmpeq_epi8(loadAt(p + 2), _mm_set1_epi8('h')));
    form = _mm_and_si128(form, _mm_cmpeq_epi8(loadAt(p + 3), _mm_set1_epi8(':')));
    form = _mm_and_si128(form, _mm_cmpeq_epi8(loadAt(p + 6), _mm_set1_epi8('>')));
    form = _mm_and_si128(form, _mm_and_si128(hexLanes(d4), hexLanes(d5)));
    Lanes16 r;
    r.open = uint32_t(_mm_movemask_epi8(open));
    r.odd = uint32_t(_mm_movemask_epi8(_mm_andnot_si128(form, open)));
    if (Write) {
        __m128i high = _mm_and_si128(_mm_slli_epi16(hexValues(d4), 4), _mm_set1_epi8(char(0xF0)));
        __m128i value = _mm_or_si128(high, hexValues(d5));
        r.decoded = _mm_or_si128(_mm_and_si128(open, value), _mm_andnot_si128(open, c));
    } else {
        r.decoded = c;
    }
    return r;
}

// Stores the kept lanes of v (a bit per lane in keep) at o; returns how many.
// One shuffle gathers the kept lanes of each half to the start of that half;
// the two halves are stored 8 bytes each, the second right after the kept
// bytes of the first, so each store may write up to 8 bytes past them.
VELMOR_SSSE3_INLINE uint32_t storeKept(uint8_t* o, __m128i v, uint32_t keep) {
    uint32_t low = keep & 0xFF, high = (keep >> 8) & 0xFF;
    __m128d control = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(compact.low[low])));
    control = _mm_loadh_pd(control, reinterpret_cast<const double*>(compact.high[high]));
    __m128i r = _mm_shuffle_epi8(v, _mm_castpd_si128(control));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(o), r);
    uint32_t n = compact.count[low];
    _mm_storeh_pi(reinterpret_cast<__m64*>(o + n), _mm_castsi128_ps(r));
    return n + compact.count[high];
}

// Writes (or counts) the tokens of a block of 32 characters whose every '<'
// begins the common form: open has a bit per '<', carry the characters at
// the block's start that belong to a tag of the block before, low and high
// the lanes as they decode. Tags are 7 characters apart at least, so the
// characters they cover beyond their '<' are open * 0b1111110; those
// spilling into the next block become its carry.
template <bool Write>
VELMOR_SSSE3_INLINE uint8_t* putBlock(uint8_t* o, uint32_t open, uint32_t* carry, __m128i low, __m128i high) {
    if ((open | *carry) == 0) {
        if (Write) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), low);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16), high);
        }
        return o + 32;
    }
    uint64_t covered = uint64_t(open) * 0x7Eu;
    uint32_t keep = ~(uint32_t(covered) | *carry);
    *carry = uint32_t(covered >> 32);
    if (!Write)
        return o + compact.count[keep & 0xFF] + compact.count[(keep >> 8) & 0xFF] +
               compact.count[(keep >> 16) & 0xFF] + compact.count[keep >> 24];
    o += storeKept(o, low, keep & 0xFFFF);
    return o + storeKept(o, high, keep >> 16);
}

// The block at in + i has a '<' of another form: character by character
// from its first token (the carried characters belong to a tag already
// decoded) until past its end.
template <bool Write>
inline uint32_t putOddBlock(const uint8_t* in, uint32_t i, uint32_t length, uint8_t** o, uint32_t* carry) {
    uint32_t first = i + uint32_t(__builtin_ctz(~*carry));
    *carry = 0;
    return decodeFrom<Write>(in, first, i + 32, length, o);
}

template <bool Write>
inline uint32_t finish(const uint8_t* in, uint32_t i, uint32_t length, uint8_t* o, uint32_t carry, uint8_t* out) {
    decodeFrom<Write>(in, i + uint32_t(__builtin_ctz(~carry)), length, length, &o);
    return uint32_t(o - out);
}

// Blocks of 32 characters while 38 remain (a tag that begins in the block
// ends at most 6 characters past it) and the output has room for 32 more
// bytes; the rest character by character.
//
// The output never gets ahead of the characters read: a block's stores
// reach at most 32 bytes past out + i, where the next block begins, and all
// its characters are loaded before, so decoding in place is safe.
//
// Trusted: a count of the same text found every block of the common form,
// so the blocks are not checked again. Otherwise *common (when given) tells
// whether they all were.
template <bool Write, bool Trusted = false>
VELMOR_SSSE3 uint32_t decodeSsse3(const uint8_t* in, uint32_t length, uint8_t* out, uint32_t room,
                                  bool* common = nullptr) {
    uint8_t* o = out;
    uint32_t i = 0, carry = 0;
    while (length - i >= 38 && room - uint32_t(o - out) >= 32) {
        Lanes16 a = scan16<Write>(in + i), b = scan16<Write>(in + i + 16);
        if (!Trusted && (a.odd | b.odd)) {
            if (common) *common = false;
            uint8_t* at = o;  // o itself stays in a register
            i = putOddBlock<Write>(in, i, length, &at, &carry);
            o = at;
            continue;
        }
        o = putBlock<Write>(o, a.open | (b.open << 16), &carry, a.decoded, b.decoded);
        i += 32;
    }
    return finish<Write>(in, i, length, o, carry, out);
}

VELMOR_AVX2_INLINE __m256i load32(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

// 0xFF in the lanes where d4 or d5 holds no hex digit (either case). The
// low nibble's entry has bit 0 for 0-9 and bit 1 for 1-6, the high
// nibble's bit 0 for digits (3) and bit 1 for letters (4, 6); a character
// of 0x80 or more finds 0 in the first shuffle.
VELMOR_AVX2_INLINE __m256i notHexPair32(__m256i d4, __m256i d5) {
    const __m256i low = _mm256_setr_epi8(1, 3, 3, 3, 3, 3, 3, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 3, 3, 3, 3, 3, 3, 1, 1, 1,
                                         0, 0, 0, 0, 0, 0);
    const __m256i high = _mm256_setr_epi8(0, 0, 0, 1, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 2, 0, 0, 0,
                                          0, 0, 0, 0, 0, 0);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    __m256i a = _mm256_and_si256(_mm256_shuffle_epi8(low, d4),
                                 _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(d4, 4), nibble)));
    __m256i b = _mm256_and_si256(_mm256_shuffle_epi8(low, d5),
                                 _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(d5, 4), nibble)));
    return _mm256_cmpeq_epi8(_mm256_min_epu8(a, b), _mm256_setzero_si256());
}

VELMOR_AVX2_INLINE __m256i hexValues32(__m256i x) {
    __m256i letter = _mm256_cmpgt_epi8(x, _mm256_set1_epi8('9'));
    return _mm256_add_epi8(_mm256_and_si256(x, _mm256_set1_epi8(0x0F)), _mm256_and_si256(letter, _mm256_set1_epi8(9)));
}

// scan16 for 32 characters at once: open and odd as lane masks.
VELMOR_AVX2_INLINE __m256i oddLanes32(const uint8_t* p, __m256i open, __m256i d4, __m256i d5) {
    __m256i form = _mm256_and_si256(_mm256_cmpeq_epi8(load32(p + 1), _mm256_set1_epi8('b')),
                                    _mm256_cmpeq_epi8(load32(p + 2), _mm256_set1_epi8('h')));
    form = _mm256_and_si256(form, _mm256_cmpeq_epi8(load32(p + 3), _mm256_set1_epi8(':')));
    form = _mm256_and_si256(form, _mm256_cmpeq_epi8(load32(p + 6), _mm256_set1_epi8('>')));
    form = _mm256_andnot_si256(notHexPair32(d4, d5), form);
    return _mm256_andnot_si256(form, open);
}

VELMOR_AVX2_INLINE __m256i openLanes32(__m256i c) { return _mm256_cmpeq_epi8(c, _mm256_set1_epi8('<')); }

// The loop runs on pointers: the 32-bit build has few registers to spare.
template <bool Trusted>
VELMOR_AVX2 uint32_t decodeAvx2(const uint8_t* in, uint32_t length, uint8_t* out, uint32_t room) {
    uint8_t* o = out;
    uint32_t carry = 0;
    if (length < 38 || room < 32) return finish<true>(in, 0, length, o, carry, out);
    const uint8_t* p = in;
    const uint8_t* const lastBlock = in + (length - 38);
    const uint8_t* const lastOut = out + (room - 32);
    while (p <= lastBlock && o <= lastOut) {
        __m256i c = load32(p), d4 = load32(p + 4), d5 = load32(p + 5);
        __m256i open = openLanes32(c);
        if (!Trusted && _mm256_movemask_epi8(oddLanes32(p, open, d4, d5))) {
            uint8_t* at = o;
            p = in + putOddBlock<true>(in, uint32_t(p - in), length, &at, &carry);
            o = at;
            continue;
        }
        __m256i high = _mm256_and_si256(_mm256_slli_epi16(hexValues32(d4), 4), _mm256_set1_epi8(char(0xF0)));
        __m256i decoded = _mm256_blendv_epi8(c, _mm256_or_si256(high, hexValues32(d5)), open);
        o = putBlock<true>(o, uint32_t(_mm256_movemask_epi8(open)), &carry, _mm256_castsi256_si128(decoded),
                           _mm256_extracti128_si256(decoded, 1));
        p += 32;
    }
    return finish<true>(in, uint32_t(p - in), length, o, carry, out);
}

// The characters at a block's start that belong to a tag of the block before
// (in the run of common blocks that began at s).
VELMOR_AVX2_INLINE uint32_t carryInto(const uint8_t* in, uint32_t at, uint32_t s) {
    if (at == s) return 0;
    uint32_t open = uint32_t(_mm256_movemask_epi8(openLanes32(load32(in + at - 32))));
    return uint32_t((uint64_t(open) * 0x7Eu) >> 32);
}

// Counting needs no lanes: a run of blocks whose every '<' begins the common
// form, from a token boundary s to i, holds (i + carry - s) - 6 x tags
// tokens. Blocks go in groups of eight, and only a group with another form
// is looked at block by block.
VELMOR_AVX2 uint32_t countAvx2(const uint8_t* in, uint32_t length, bool* common) {
    const __m256i zero = _mm256_setzero_si256();
    uint32_t s = 0, i = 0, tokens = 0, tags = 0;
    while (length - i >= 38) {
        uint32_t blocks = (length - i - 6) / 32;
        if (blocks > 8) blocks = 8;
        __m256i opened = zero, odd = zero;
        for (uint32_t b = 0; b < blocks; ++b) {
            const uint8_t* p = in + i + 32 * b;
            __m256i open = openLanes32(load32(p));
            opened = _mm256_sub_epi8(opened, open);
            odd = _mm256_or_si256(odd, oddLanes32(p, open, load32(p + 4), load32(p + 5)));
        }
        if (_mm256_testz_si256(odd, odd)) {
            __m256i sums = _mm256_sad_epu8(opened, zero);
            __m128i half = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
            tags += uint32_t(_mm_cvtsi128_si32(half)) + uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(half, 8)));
            i += 32 * blocks;
            continue;
        }
        // Find the block with another form; the ones before it join the run.
        *common = false;
        for (;;) {
            const uint8_t* p = in + i;
            __m256i open = openLanes32(load32(p));
            uint32_t openMask = uint32_t(_mm256_movemask_epi8(open));
            if (_mm256_movemask_epi8(oddLanes32(p, open, load32(p + 4), load32(p + 5)))) break;
            tags += uint32_t(__builtin_popcount(openMask));
            i += 32;
        }
        uint32_t first = i + uint32_t(__builtin_ctz(~carryInto(in, i, s)));
        tokens += (first - s) - 6 * tags;
        tags = 0;
        uint8_t* o = const_cast<uint8_t*>(in);
        s = i = decodeFrom<false>(in, first, i + 32, length, &o);
        tokens += uint32_t(o - in);
    }
    uint32_t first = i + uint32_t(__builtin_ctz(~carryInto(in, i, s)));
    tokens += (first - s) - 6 * tags;
    uint8_t* o = const_cast<uint8_t*>(in);
    decodeFrom<false>(in, first, length, length, &o);
    return tokens + uint32_t(o - in);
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

namespace {
uint32_t scalarDecode(const uint8_t* in, uint32_t length, uint8_t* out) {
    uint8_t* o = out;
    decodeFrom<true>(in, 0, length, length, &o);
    return uint32_t(o - out);
}

template <bool Trusted>
uint32_t decode(const char* text, uint32_t length, uint8_t* out, uint32_t room) {
    const uint8_t* in = reinterpret_cast<const uint8_t*>(text);
#if VELMOR_HAVE_SSE2_CODE
    if (useAvx2()) return decodeAvx2<Trusted>(in, length, out, room);
    if (useSsse3()) return decodeSsse3<true, Trusted>(in, length, out, room);
#endif
    (void)room;
    return scalarDecode(in, length, out);
}
}  // namespace

UnescapedCount countUnescaped(const char* text, uint32_t length) {
    const uint8_t* in = reinterpret_cast<const uint8_t*>(text);
    // The counting forms write nothing; they count from the text's own
    // start (the count never passes the text's end).
    uint8_t* origin = const_cast<uint8_t*>(in);
    UnescapedCount count;
    count.commonForm = true;
#if VELMOR_HAVE_SSE2_CODE
    if (useAvx2()) {
        count.length = countAvx2(in, length, &count.commonForm);
        return count;
    }
    if (useSsse3()) {
        count.length = decodeSsse3<false>(in, length, origin, length, &count.commonForm);
        return count;
    }
#endif
    uint8_t* o = origin;
    decodeFrom<false>(in, 0, length, length, &o);
    count.length = uint32_t(o - origin);
    count.commonForm = false;
    return count;
}

uint32_t unescapedLength(const char* text, uint32_t length) { return countUnescaped(text, length).length; }

uint32_t unescapeInto(const char* text, uint32_t length, uint8_t* out) {
    return decode<false>(text, length, out, length);
}

uint32_t unescapeInto(const char* text, uint32_t length, uint8_t* out, uint32_t room) {
    return decode<false>(text, length, out, room);
}

uint32_t unescapeCounted(const char* text, uint32_t length, const UnescapedCount& count, uint8_t* out) {
    return count.commonForm ? decode<true>(text, length, out, count.length)
                            : decode<false>(text, length, out, count.length);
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

uint64_t escapedLength(const CSpanReader& bytes, uint64_t first, uint64_t count) {
    uint64_t length = 0;
    bytes.forEachSpan(first, first + count, [&](const uint8_t* data, size_t n) {
        length += escapedLength(data, uint32_t(n));
        return true;
    });
    return length;
}

char* escapeInto(const CSpanReader& bytes, uint64_t first, uint64_t count, char* out) {
    bytes.forEachSpan(first, first + count, [&](const uint8_t* data, size_t n) {
        out = escapeInto(data, uint32_t(n), out);
        return true;
    });
    return out;
}
