// The range rule of Copy/Cut/Delete, the count fields, and the Paste rules:
// format names, handle and text formats, data length, plan and fill.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <random>

#include "tools/ByteText.h"
#include "tools/CopyRange.h"
#include "tools/PasteRules.h"

// Each row goes through checkCopyRange in one of two forms. With countForm set, second is the
// number of bytes; otherwise it is the last offset, inclusive, and the count becomes second -
// start + 1. For start 90 and count 20 in a document of 100 bytes, only 10 bytes remain, so the
// range is outside, yet the count of 20 is still reported.
TEST(CopyRange, RangesInsideAndOutsideTheDocument) {
    struct Case {
        uint64_t start, second;
        bool countForm;
        uint64_t length;
        bool inside;
        uint64_t count;
    };
    // Offsets 0 to 99 are bytes and offset 100 is the end slot. An empty range may start there,
    // but a range that covers at least one byte must end at 99 or before.
    const uint32_t L = 100;
    const Case cases[] = {
        {L - 1, 2, true, L, false, 2},           // the end slot is no byte
        {L - 1, L, false, L, false, 2},
        {L - 1, 1, true, L, true, 1},
        {L - 1, L - 1, false, L, true, 1},
        {90, 20, true, L, false, 20},
        {90, 10, true, L, true, 10},
        {5, 4, false, L, true, 0},               // end one below the start: empty
        {5, 0, true, L, true, 0},
        {5, 3, false, L, false, 0},              // end further below: no count, refused
        {L, 0, true, L, true, 0},                // an empty range on the end slot
        {L + 1, 0, true, L, false, 0},
        {0, L, true, L, true, L},
        {0, L - 1, false, L, true, L},
        {0xFFFFFFFFu, 0, false, L, false, 0},    // sums never wrap to pass as small
        {0, 0xFFFFFFFFu, false, L, false, 1ull << 32},  // the end 0xFFFFFFFF is no empty range
        {1, 0xFFFFFFFFu, true, L, false, 0xFFFFFFFFu},
        {0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFEull, false, L, false, 0},  // empty, but far outside
        {1ull << 40, 16, true, (1ull << 40) + 16, true, 16},  // beyond 4 GiB
        {0, 0, true, 0, true, 0},                // empty document, count 0
        {0, 0, false, 0, false, 1},
    };
    for (const Case& c : cases) {
        CopyRange r = checkCopyRange(c.start, c.second, c.countForm, c.length);
        EXPECT_EQ(r.inside, c.inside) << c.start << " " << c.second << " " << c.countForm;
        EXPECT_EQ(r.count, c.count) << c.start << " " << c.second << " " << c.countForm;
        // The start comes back unchanged for refused ranges too, so a caller can still name the
        // offset that was asked for.
        EXPECT_EQ(r.start, c.start);
    }
}

// Two kinds of bad input are kept apart. Text that is no plain number reads as 0 without the flag,
// while digits whose value passes 32 bits read as 0 with tooLarge set. The planning of a paste
// relies on that flag, because the value alone would look like zero repeats.
TEST(CopyRange, CountFieldReadsDigitsAndFlagsWhatPasses32Bits) {
    struct Case {
        const char* text;
        uint32_t value;
        bool tooLarge;
    };
    // The limit is on the value and not on the number of digits: 4294967295 is the last one that
    // fits, 4294967296 is flagged, and seventeen characters with leading zeros still read as 12.
    // Blanks around the digits are accepted, a sign or a letter is not.
    const Case cases[] = {
        {"", 0, false},        {"0", 0, false},          {"17", 17, false},
        {" 17 ", 17, false},   {"4294967295", 0xFFFFFFFFu, false},
        {"4294967296", 0, true}, {"99999999999", 0, true}, {"00000000000000012", 12, false},
        {"12a", 0, false},     {"-1", 0, false},         {"x10", 0, false},
    };
    for (const Case& c : cases) {
        CountField f = readCountField(c.text);
        EXPECT_EQ(f.value, c.value) << c.text;
        EXPECT_EQ(f.tooLarge, c.tooLarge) << c.text;
    }
    // A null text counts as an empty field and must not be dereferenced.
    EXPECT_EQ(readCountField(nullptr).value, 0u);
}

TEST(PasteRules, FormatNames) {
    struct Case {
        unsigned format;
        const char* name;
    };
    // Within the private and GDI ranges the number in the name is the distance from the first
    // format, so 766 - 512 gives CF_PRIVATE254, and the two ends of each range have names of their
    // own. Numbers without a name are written as eight lower-case hex digits.
    const Case cases[] = {
        {1, "CF_TEXT"},          {2, "CF_BITMAP"},        {3, "CF_METAFILEPICT"}, {7, "CF_OEMTEXT"},
        {8, "CF_DIB"},           {13, "CF_UNICODETEXT"},  {15, "CF_HDROP"},       {16, "CF_LOCALE"},
        {17, "CF_DIBV5"},        {18, "CF_MAX"},          {19, "0x00000013"},     {0, "0x00000000"},
        {128, "CF_OWNERDISPLAY"}, {129, "CF_DSPTEXT"},    {130, "CF_DSPBITMAP"},
        {131, "CF_DSPMETAFILEPICT"}, {132, "0x00000084"}, {142, "CF_DSPENHMETAFILE"},
        {512, "CF_PRIVATEFIRST"}, {513, "CF_PRIVATE1"},   {766, "CF_PRIVATE254"}, {767, "CF_PRIVATELAST"},
        {768, "CF_GDIOBJFIRST"}, {769, "CF_GDIOBJ1"},     {1022, "CF_GDIOBJ254"}, {1023, "CF_GDIOBJLAST"},
        {1024, "0x00000400"},    {0xC01A, "0x0000c01a"},  {0xFFFFFFFFu, "0xffffffff"},
    };
    for (const Case& c : cases) {
        char name[kFormatNameSize];
        // Filling the buffer with a visible character first shows a missing terminator: the
        // comparison would then run on into the z's.
        std::memset(name, 'z', sizeof(name));
        clipboardFormatName(c.format, name);
        EXPECT_STREQ(name, c.name) << c.format;
    }
}

TEST(PasteRules, HandleAndTextFormats) {
    // These formats carry a handle to an object and not a memory block, so there are no bytes to
    // paste. The whole range 0x300 to 0x3FF belongs here, while 3 and 0x83, the metafile pictures,
    // are memory blocks and are expected to be refused below.
    for (unsigned f : {2u, 9u, 14u, 0x80u, 0x82u, 0x8Eu, 0x300u, 0x345u, 0x3FFu}) EXPECT_TRUE(isHandleFormat(f)) << f;
    for (unsigned f : {1u, 3u, 7u, 8u, 13u, 15u, 17u, 0x81u, 0x83u, 0x200u, 0x2FFu, 0x400u, 0xC01Au})
        EXPECT_FALSE(isHandleFormat(f)) << f;
    // Only the single-byte texts count. Format 13 is text as well, but in 16-bit units, so it must
    // not be read as bytes that end at the first zero.
    for (unsigned f : {1u, 7u, 0x81u}) EXPECT_TRUE(isByteTextFormat(f)) << f;
    for (unsigned f : {2u, 8u, 13u, 16u, 0xC01Au}) EXPECT_FALSE(isByteTextFormat(f)) << f;
}

// The length rule depends on the format: byte texts end at the first zero byte, UTF-16 at the
// first zero unit, and other formats use the whole block. A text without a terminator is also
// taken whole, so the search must stop at the block's size.
TEST(PasteRules, DataLengthOfTextsAndBinaryBlocks) {
    std::vector<uint8_t> hi = {'h', 'i', 0};
    hi.resize(64, 0);  // a generous block: the zeros after the text are no data
    EXPECT_EQ(pasteDataLength(1, hi.data(), 64), 2u);
    EXPECT_EQ(pasteDataLength(7, hi.data(), 64), 2u);
    EXPECT_EQ(pasteDataLength(0x81, hi.data(), 64), 2u);
    std::vector<uint8_t> noZero(100 * 1024, 'a');
    EXPECT_EQ(pasteDataLength(1, noZero.data(), uint32_t(noZero.size())), noZero.size());
    std::vector<uint8_t> binary = {0x01, 0x3C, 0x02, 0x00, 0x03};
    EXPECT_EQ(pasteDataLength(0xC01A, binary.data(), 5), 5u);  // all of it, zero and last byte included
    EXPECT_EQ(pasteDataLength(8, binary.data(), 5), 5u);
    // UTF-16: the zero unit must start at an even offset.
    std::vector<uint8_t> wide = {'a', 0, 0, 'b', 0, 0, 'c', 0};
    // The zeros at offsets 1 and 2 belong to two different units, 'a' and 0x6200. The first whole
    // zero unit is at offset 4, which gives 4 bytes of data.
    EXPECT_EQ(pasteDataLength(13, wide.data(), 8), 4u);
    std::vector<uint8_t> odd = {'a', 0, 'b'};
    // Three bytes hold one complete unit and half of another; the half is left out, so the length
    // is 2.
    EXPECT_EQ(pasteDataLength(13, odd.data(), 3), 2u);
    EXPECT_EQ(pasteDataLength(1, nullptr, 10), 0u);
    EXPECT_EQ(pasteDataLength(1, hi.data(), 0), 0u);
}

// The total is length x times in 64 bits. Overwriting needs the total to fit between the caret and
// the document's end, so at caret 8 of 10 only 2 bytes are free and 4 give NoSpace. Inserting
// needs store size plus total to stay within kMax: 11 + (kMax - 11) just passes. A repeat count
// flagged as too large gives a total of all ones, unless the data is empty.
TEST(PasteRules, PlansOverwriteAndInsertWithoutWrapping) {
    const uint32_t kMax = 0x80000000u;
    struct Case {
        uint32_t length, times;
        bool tooLarge, overwrite;
        uint32_t caret, storeSize;
        PasteError error;
        uint64_t total;
    };
    // Store of 11 bytes: a document of 10.
    const Case cases[] = {
        {4, 1, false, true, 8, 11, PasteError::NoSpace, 4},   // caret 2 before the end
        {4, 1, false, true, 6, 11, PasteError::None, 4},      // caret 4 before the end
        {2, 3, false, false, 0, 11, PasteError::None, 6},
        {2, 0, false, false, 5, 11, PasteError::None, 0},
        {0, 7, false, true, 10, 11, PasteError::None, 0},
        {2, 0xFFFFFFFFu, false, false, 0, 11, PasteError::TooLarge, 0x1FFFFFFFEull},
        {2, 0xFFFFFFFFu, false, true, 0, 11, PasteError::NoSpace, 0x1FFFFFFFEull},
        {1, 0, true, false, 0, 11, PasteError::TooLarge, ~0ull},
        {0, 0, true, false, 0, 11, PasteError::None, 0},
        {1, kMax - 11, false, false, 0, 11, PasteError::None, kMax - 11},
        {1, kMax - 10, false, false, 0, 11, PasteError::TooLarge, kMax - 10},
        {0x10000, 0x10000, false, false, 0, 11, PasteError::TooLarge, 0x100000000ull},  // 2^32 would wrap to 0
        {1, 1, false, true, 12, 11, PasteError::NoSpace, 1},  // a caret beyond the end never passes
    };
    for (const Case& c : cases) {
        PastePlan p = planPaste(c.length, c.times, c.tooLarge, c.overwrite, c.caret, c.storeSize, kMax);
        EXPECT_EQ(p.error, c.error) << c.length << " x " << c.times << " at " << c.caret;
        EXPECT_EQ(p.total, c.total) << c.length << " x " << c.times;
    }
}

// The byte pattern depends on position and length, so a copy that is shifted or cut short shows
// up. The repeat counts include powers of two and numbers between them, and 0, where nothing may
// be written.
TEST(PasteRules, RepeatedFillMatchesCopiesInOrder) {
    for (uint32_t length : {1u, 2u, 3u, 7u, 64u}) {
        for (uint32_t times : {0u, 1u, 2u, 3u, 5u, 8u, 1000u}) {
            std::vector<uint8_t> data(length);
            for (uint32_t i = 0; i < length; ++i) data[i] = uint8_t(i * 37 + length);
            std::vector<uint8_t> expected;
            for (uint32_t t = 0; t < times; ++t) expected.insert(expected.end(), data.begin(), data.end());
            // One extra byte with a known value stands behind the last copy as a guard. It also
            // keeps the vector from being empty when times is 0.
            std::vector<uint8_t> out(size_t(length) * times + 1, 0xEE);
            fillRepeated(out.data(), data.data(), length, times);
            EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end() - 1), expected) << length << " x " << times;
            EXPECT_EQ(out.back(), 0xEE) << "nothing written past the copies";
        }
    }
}

// Copy then Paste without the windows: the text written into a block of its
// counted length + 1 (or a more generous block, as other programs allocate),
// read back up to its terminator and decoded, gives the bytes again, repeated
// as often as asked.
TEST(PasteRules, CopiedTextPastesBackToTheSameBytes) {
    std::mt19937 rng(11);
    // The index below is taken modulo 9, the number of entries here, so both must change together.
    const uint8_t kTagLike[] = {'<', '>', 'b', 'h', ':', '0', '.', 0x00, 0x01};
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes(rng() % 700);
        const int flavour = round % 3;  // random, many '<' and '>', printable text
        for (auto& b : bytes) {
            uint32_t r = rng();
            b = flavour == 0 ? uint8_t(r) : flavour == 1 ? kTagLike[r % 9] : uint8_t(0x20 + r % 95);
        }
        const uint32_t count = uint32_t(bytes.size());
        const size_t textLength = size_t(escapedLength(bytes.data(), count));
        // The spare room alternates with the round while the flavour changes every third one, so
        // six rounds in a row cover each flavour both with and without an exact block.
        const size_t slack = round % 2 ? 0 : rng() % 64;
        // escapeInto writes no terminator of its own. The zero fill supplies it, and the + 1 keeps
        // room for it when there is no slack.
        std::vector<uint8_t> block(textLength + 1 + slack, 0);
        escapeInto(bytes.data(), count, reinterpret_cast<char*>(block.data()));
        // This works even when the bytes contain zeros, because a zero byte is written as the tag
        // <bh:00> and the text itself holds no zero before its end.
        const uint32_t n = pasteDataLength(1, block.data(), uint32_t(block.size()));
        ASSERT_EQ(n, textLength) << "the text ends at its terminator, zeros after it are no data";
        // Decoding never yields more bytes than the text has characters, so n is enough; the extra
        // byte gives a valid buffer for an empty text.
        std::vector<uint8_t> decoded(n + 1);
        const uint32_t m = unescapeInto(reinterpret_cast<const char*>(block.data()), n, decoded.data());
        ASSERT_EQ(m, count);
        decoded.resize(m);
        ASSERT_EQ(decoded, bytes) << "round " << round;
        const uint32_t times = 1 + rng() % 4;
        // Store size 1 stands for an empty document, which has just its end slot, and the data is
        // inserted at offset 0.
        PastePlan plan = planPaste(m, times, false, false, 0, 1, 0x80000000u);
        ASSERT_EQ(plan.error, PasteError::None);
        std::vector<uint8_t> out(size_t(plan.total));
        // With no bytes the output is empty and there is nothing to repeat, so the fill is
        // skipped.
        if (m) fillRepeated(out.data(), decoded.data(), m, times);
        for (uint32_t t = 0; t < times; ++t)
            ASSERT_TRUE(std::equal(bytes.begin(), bytes.end(), out.begin() + size_t(t) * m));
    }
}
