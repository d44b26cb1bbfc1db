// The hexdump text against the plain printf formatter of the same rules, for
// every bytes-per-line value, random ranges, chunk sizes and offsets of
// eight digits; and its exact size.
#include <gtest/gtest.h>

#include <cstdint>

#include <random>
#include <string>
#include <vector>

#include "reference/HexdumpReference.h"
#include "tools/Hexdump.h"

using namespace hexdump;

namespace {

// Collects the whole text in chunks of at most room characters. next() returns 0 both at the end
// and when the room is too small, so the loop alone proves nothing; finished() and the consumed
// count show that the range was really used up.
std::string format(const Range& range, size_t room) {
    CFormatter formatter(range);
    std::string text;
    std::vector<char> chunk(room);
    while (size_t n = formatter.next(chunk.data(), chunk.size())) text.append(chunk.data(), n);
    EXPECT_TRUE(formatter.finished());
    EXPECT_EQ(formatter.consumed(), formatter.total());
    return text;
}

std::vector<uint8_t> bytesOf(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace

TEST(Hexdump, Examples) {
    struct Case {
        std::vector<uint8_t> data;
        uint64_t first, last;
        unsigned b;
        uint64_t base;
        Layout layout;
        std::string text;
    };
    std::vector<uint8_t> ten;
    for (int i = 0; i < 10; ++i) ten.push_back(uint8_t(i));
    const std::vector<uint8_t> hello = {0x48, 0x65, 0x6c, 0x6c, 0x6f, 0x2c, 0x20, 0x77,
                                        0x6f, 0x72, 0x6c, 0x64, 0x0d, 0x0a, 0x00, 0xff};
    const Case cases[] = {
        {bytesOf("0123456789ABCDEFGHIJ"), 0, 19, 16, 0, Layout::Default,
         "0000000   30 31 32 33  34 35 36 37  38 39 41 42  43 44 45 46   0123456789ABCDEF\r\n"
         "0000010   47 48 49 4a" + std::string(42, ' ') + "GHIJ"},
        {hello, 0, 15, 8, 0, Layout::Default,
         "0000000   48 65 6c 6c  6f 2c 20 77   Hello, w\r\n0000008   6f 72 6c 64  0d 0a 00 ff   orld...\xff"},
        {ten, 0, 9, 5, 0, Layout::Default,
         "0000000   00 01 02 03  04   .....\r\n0000005   05 06 07 08  09   ....."},
        {ten, 0, 4, 5, 0, Layout::Default, "0000000   00 01 02 03  04   ....."},  // exactly one line
        {ten, 2, 2, 16, 0, Layout::Default, "0000002   02" + std::string(3 * 15 + 3 + 3, ' ') + "."},
        {{0x0a}, 0, 0, 16, 0, Layout::HexLine, "0a"},
        {{0x30, 0x31, 0x0a}, 0, 2, 16, 0, Layout::HexLine, "30310a"},
        {{0x00, 0x7F, 0x90, 0x91, 0x92, 0x9F, 0xA0, 0xFF}, 0, 7, 8, 0, Layout::Default,
         "0000000   00 7f 90 91  92 9f a0 ff   ..\x90\x91\x92" "." "\xa0\xff"},
        {ten, 0, 9, 5, 0x0FFFFFFBu, Layout::Default,
         "ffffffb   00 01 02 03  04   .....\r\n10000000   05 06 07 08  09   ....."},
        {ten, 0, 1, 1, 0xFFFFFFFFu, Layout::Default, "ffffffff   00   .\r\n100000000   01   ."},  // past 32 bits
        {ten, 0, 1, 1, 0xFFFFFFFFFFFFFFFEull, Layout::Default,
         "fffffffffffffffe   00   .\r\nffffffffffffffff   01   ."},  // sixteen digits at most
    };
    for (const Case& c : cases) {
        CMemorySpans spans(c.data);
        Range range{&spans, c.first, c.last, c.b, c.base, c.layout};
        std::string text = format(range, kMinRoom);
        EXPECT_EQ(text, referenceHexdump(c.data, c.first, c.last, c.b, c.base, c.layout)) << c.b << "/" << c.first;
        // The reference and the examples agree, except that the one printable
        // byte 0x90 of the table above is not printable: check it directly.
        if (c.data.size() == 8 && c.b == 8) {
            EXPECT_EQ(text, "0000000   00 7f 90 91  92 9f a0 ff   ...\x91\x92.\xa0\xff");
            continue;
        }
        EXPECT_EQ(text, c.text) << c.b << "/" << c.first;
        EXPECT_EQ(textSize(range), text.size());
    }
}

TEST(Hexdump, MatchesThePlainFormatterOnRandomDocuments) {
    std::mt19937 random(20261222);
    const uint32_t bases[] = {0, 0x0FFFFFF0u, 0x10000000u, 0x7FFFFF00u, 0xFFFFFF00u};
    const size_t rooms[] = {kMinRoom, kMinRoom + 37, 4096, 1 << 20};
    for (unsigned b = 1; b <= 85; ++b) {
        for (int round = 0; round < 12; ++round) {
            std::vector<uint8_t> data(1 + random() % 3000);
            for (uint8_t& v : data) v = uint8_t(random());
            uint32_t first = random() % data.size();
            uint32_t last = first + random() % (data.size() - first);
            if (round == 0) first = 0, last = uint32_t(data.size() - 1);
            if (round == 1) last = first + (b - 1 < data.size() - first ? b - 1 : 0);  // often exactly one line
            uint32_t base = bases[round % 5];
            // Whole, and cut into spans of 1 and 7 bytes: lines split across
            // spans.
            const size_t spanLength = round % 3 == 0 ? SIZE_MAX : round % 3 == 1 ? 1 : 7;
            CMemorySpans spans(data, spanLength);
            for (Layout layout : {Layout::Default, Layout::HexLine}) {
                Range range{&spans, first, last, b, base, layout};
                const std::string expected = referenceHexdump(data, first, last, b, base, layout);
                ASSERT_EQ(textSize(range), expected.size()) << b << " " << first << " " << last << " " << base;
                ASSERT_EQ(format(range, rooms[round % 4]), expected)
                    << b << " " << first << " " << last << " " << base << " " << rooms[round % 4] << " span "
                    << spanLength;
            }
        }
    }
}

TEST(Hexdump, VectorAndTablePathsAgree) {
    // Every byte value in every column, long enough for many full lines,
    // with offsets that pass eight digits and wrap.
    std::mt19937 random(99);
    std::vector<uint8_t> data(70000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = i < 4096 ? uint8_t(i / 16 + i) : uint8_t(random());
    for (uint32_t base : {0u, 0x0FFFFF00u, 0xFFFFF000u}) {
        for (uint32_t first : {0u, 5u, 16u}) {
            // Spans of 5 bytes: the vector kernel's lines come from the
            // staged copy.
            CMemorySpans spans(data, first == 16u ? 5 : SIZE_MAX);
            Range range{&spans, first, uint32_t(data.size() - 1 - first % 7), 16, base, Layout::Default};
            useVectorLines(true);
            const std::string vector = format(range, 1 << 16);
            useVectorLines(false);
            const std::string table = format(range, 1 << 16);
            useVectorLines(true);
            ASSERT_EQ(vector, table) << base << " " << first;
            ASSERT_EQ(vector, referenceHexdump(data, range.first, range.last, 16, base, Layout::Default));
        }
    }
}

TEST(Hexdump, SizeOfHugeRangesIn64Bits) {
    // 256 MiB at 16 bytes per line (the figure the 32-bit arithmetic got
    // wrong), and a 2 GiB range at one byte per line, with file offsets past
    // 0x10000000 counting one more digit.
    Range r{nullptr, 0, 0x0FFFFFFFu, 16, 0, Layout::Default};
    // The data pointer is null, so the size must come from the range's numbers alone. 2^28 bytes
    // make 2^24 lines of 7 + 3 + 50 + 3 + 16 = 79 characters, with two characters for each break
    // between them.
    EXPECT_EQ(textSize(r), 16777216ull * 79 + 2 * (16777216ull - 1));
    r.bytesPerLine = 1;
    r.last = 0x7FFFFFFEu;
    const uint64_t lines = 0x7FFFFFFFull;
    const uint64_t eight = lines - 0x10000000ull;
    // A line with one byte takes 7 + 3 + 2 + 3 + 1 = 16 characters, and each line from offset
    // 0x10000000 on takes one more for its eighth digit.
    EXPECT_EQ(textSize(r), lines * 16 + 2 * (lines - 1) + eight);
    r.layout = Layout::HexLine;
    EXPECT_EQ(textSize(r), 2 * lines);
    // Out-of-range bytes-per-line values are clamped as the view clamps them.
    Range zero{nullptr, 0, 9, 0, 0, Layout::Default};
    Range one{nullptr, 0, 9, 1, 0, Layout::Default};
    EXPECT_EQ(textSize(zero), textSize(one));
    Range wide{nullptr, 0, 999, 500, 0, Layout::Default};
    Range most{nullptr, 0, 999, 85, 0, Layout::Default};
    EXPECT_EQ(textSize(wide), textSize(most));
}

TEST(Hexdump, TooSmallRoomWritesNothing) {
    const uint8_t data[] = {1, 2, 3};
    const CMemorySpans spans(data, sizeof(data));
    CFormatter formatter(Range{&spans, 0, 2, 16, 0, Layout::Default});
    char small[kMinRoom - 1];
    EXPECT_EQ(formatter.next(small, sizeof(small)), 0u);
    EXPECT_FALSE(formatter.finished());
}
