// Positions beyond 32 bits: status texts, the offset fields' numbers, the
// goto, select-block, range and move/copy rules, bookmarks, the offset
// column and the scroll bar's mapping of more rows than it can hold.
#include <gtest/gtest.h>

#include <string>

#include "base/NumberParse.h"
#include "shell/MenuRules.h"
#include "shell/StatusText.h"
#include "tools/BookmarkList.h"
#include "tools/CopyRange.h"
#include "tools/GotoMath.h"
#include "tools/Hexdump.h"
#include "tools/MoveCopyPlan.h"
#include "tools/ValueText.h"
#include "view/RowText.h"
#include "view/ViewMath.h"

namespace {

constexpr uint64_t kTiB = 1ull << 40;

// A document of any size whose byte at p is p & 0xFF, read in spans of
// 4096 bytes from one table: a reader for sizes no test could allocate.
class CFarSpans : public CSpanReader {
public:
    explicit CFarSpans(uint64_t n) : count(n) {
        for (unsigned i = 0; i < sizeof(table); ++i) table[i] = uint8_t(i);
    }
    uint64_t size() const override { return count; }

protected:
    bool visitSpans(uint64_t first, uint64_t last, SpanVisit visit, void* context) const override {
        for (uint64_t pos = first; pos < last;) {
            const uint64_t border = (pos / 4096 + 1) * 4096, end = border < last ? border : last;
            if (!visit(context, table + pos % 4096, size_t(end - pos))) return false;
            pos = end;
        }
        return true;
    }

private:
    uint64_t count;
    uint8_t table[4096 + 256];
};

}  // namespace

TEST(LargePositions, StatusTexts) {
    using namespace status;
    EXPECT_EQ(formatGrouped(kTiB), "1.099.511.627.776");
    EXPECT_EQ(formatGrouped(0x7FFFFFFFFFFFFFFFull), "9.223.372.036.854.775.807");
    EXPECT_EQ(formatGrouped(18446744073709551615ull), "18.446.744.073.709.551.615");

    CFarSpans doc(5 * kTiB);
    State s;
    s.bytes = &doc;
    s.size = doc.size() + 1;
    s.caretOffset = 3 * kTiB + 0x41;  // its bytes: 0x41 0x42 0x43 0x44
    EXPECT_EQ(caretText(s), "Offset: 3298534883393=0x30000000041    Bits: 01000001"
                            "\t\tUnsigned  B:65, W:16961, L:1145258561");
    s.caretOffset = doc.size();
    EXPECT_EQ(caretText(s), "Offset: 5497558138880=0x50000000000\t\tEND");
    EXPECT_EQ(sizeText(s), "\tFile Size: 5.497.558.138.880 Bytes; M = 0");
    s.selectionActive = true;
    s.selectionAnchor = 4 * kTiB;
    s.selectionEnd = 0xFFFFFFFFull;  // below 2^32 the signed 32-bit reading stays
    EXPECT_EQ(caretText(s), "Start Offset: -1=0xffffffff   End Offset: 4398046511104=0x40000000000"
                            "   Size: 4393751543810 Bytes");
    // Below 2^32 everything reads as it always did.
    s.selectionAnchor = 0x80000000u;
    s.selectionEnd = 0x80000001u;
    EXPECT_EQ(caretText(s), "Start Offset: -2147483648=0x80000000   End Offset: -2147483647=0x80000001"
                            "   Size: 2 Bytes");
    EXPECT_EQ(values::offsetText(0xFFFFFFFFu), "-1=0xffffffff");
    EXPECT_EQ(values::offsetText(1ull << 32), "4294967296=0x100000000");
    EXPECT_EQ(values::offsetFieldText(0xABCDEF0123ull), "xabcdef0123");
}

TEST(LargePositions, OffsetFieldsWrapOnlyUpTo4GiB) {
    const uint64_t small = 0x10000000, large = 8 * kTiB;
    struct Case {
        const char* text;
        uint64_t inSmall, inLarge;
        bool beyond;
    } cases[] = {
        {"x100000005", 5, 0x100000005ull, false},                    // 33 bits: wraps in a small document
        {"4294967301", 5, 4294967301ull, false},
        {"x7fffffffffffffff", 0xFFFFFFFFu, 0x7FFFFFFFFFFFFFFFull, false},  // the largest position
        {"9223372036854775807", 0xFFFFFFFFu, 0x7FFFFFFFFFFFFFFFull, false},
        {"x8000000000000000", 0, UINT64_MAX, true},                  // past it: beyond every position
        {"9223372036854775808", 0, UINT64_MAX, true},
        {"x1ffffffffffffffff", 0xFFFFFFFFu, UINT64_MAX, true},       // longer still: wraps, stays beyond
    };
    for (const Case& c : cases) {
        const ParsedPosition p = parsePositionText(c.text);
        ASSERT_EQ(p.error, NumberError::None) << c.text;
        EXPECT_EQ(p.beyond, c.beyond) << c.text;
        // Up to 4 GiB the 32-bit reading of the same text, wrap included.
        EXPECT_EQ(positionValue(p, small), uint64_t(parseNumberText(c.text).value)) << c.text;
        EXPECT_EQ(positionValue(p, small), c.inSmall) << c.text;
        EXPECT_EQ(positionValue(p, large), c.inLarge) << c.text;
    }
    EXPECT_EQ(parsePositionText("x12g").error, NumberError::InvalidHex);
    EXPECT_EQ(parsePositionText("12a").error, NumberError::InvalidDecimal);
    EXPECT_EQ(positionFieldLimit(0xFFFFFFFFu), 10u);
    EXPECT_EQ(positionFieldLimit(1ull << 32), 20u);  // "x" and 16 digits, or 19 decimal digits
}

TEST(LargePositions, GotoSelectBlockAndRanges) {
    const uint64_t length = 6 * kTiB;
    EXPECT_EQ(gotoTarget(JumpMode::Absolute, 0, 5 * kTiB, length), int64_t(5 * kTiB));
    EXPECT_EQ(gotoTarget(JumpMode::Add, 5 * kTiB, kTiB, length), int64_t(length));  // the end slot
    EXPECT_EQ(gotoTarget(JumpMode::Add, 5 * kTiB, kTiB + 1, length), -1);
    EXPECT_EQ(gotoTarget(JumpMode::Sub, 5 * kTiB, 5 * kTiB, length), 0);
    EXPECT_EQ(gotoTarget(JumpMode::Sub, 5 * kTiB, 5 * kTiB + 1, length), -1);
    EXPECT_EQ(gotoTarget(JumpMode::Add, 5 * kTiB, UINT64_MAX, length), -1);          // beyond: no wrap
    EXPECT_EQ(gotoTarget(JumpMode::Add, 1, 0x7FFFFFFFFFFFFFFFull, UINT64_MAX >> 1), -1);
    EXPECT_EQ(gotoTarget(JumpMode::Absolute, 0, UINT64_MAX, UINT64_MAX >> 1), -1);
    EXPECT_EQ(int(checkSelectBlock(length - 1, 0, length)), int(BlockField::None));
    EXPECT_EQ(int(checkSelectBlock(length, 0, length)), int(BlockField::Start));
    EXPECT_EQ(int(checkSelectBlock(0, length, length)), int(BlockField::End));
    EXPECT_EQ(selectBlockDefault(length, length), length - 1);

    CopyRange r = checkCopyRange(5 * kTiB, 5 * kTiB + 99, false, length);
    EXPECT_TRUE(r.inside);
    EXPECT_EQ(r.count, 100u);
    EXPECT_FALSE(checkCopyRange(length - 1, 2, true, length).inside);

    using namespace movecopy;
    // In a document over 4 GiB an absolute offset of 2 GiB or more is an offset.
    Plan p = planMoveCopy(0, 16, 0x80000000u, Mode::Absolute, length);
    EXPECT_EQ(int(p.error), int(Error::None));
    EXPECT_EQ(p.target, 0x80000000u);
    // Up to 4 GiB it stays the negative 32-bit reading.
    EXPECT_EQ(int(planMoveCopy(0, 16, 0x80000000u, Mode::Absolute, 0xFFFFFFFFu).error), int(Error::Negative));
    p = planMoveCopy(5 * kTiB, 16, kTiB - 16, Mode::Add, length);
    EXPECT_EQ(int(p.error), int(Error::None));
    EXPECT_EQ(p.target, length - 16);
    EXPECT_EQ(int(planMoveCopy(5 * kTiB, 16, kTiB - 15, Mode::Add, length).error), int(Error::OutOfRange));
    EXPECT_EQ(int(planMoveCopy(5 * kTiB, 16, UINT64_MAX, Mode::Add, length).error), int(Error::OutOfRange));
    EXPECT_EQ(int(planMoveCopy(5 * kTiB, 16, UINT64_MAX, Mode::Sub, length).error), int(Error::Negative));
    const Rotation rot = moveRotation(5 * kTiB, 16, length - 16);
    EXPECT_EQ(rot.first, 5 * kTiB);
    EXPECT_EQ(rot.middle, 5 * kTiB + 16);
    EXPECT_EQ(rot.last, length);
}

TEST(LargePositions, BookmarksBeyond4GiB) {
    Bookmark list[10] = {};
    uint16_t count = 0;
    ASSERT_EQ(addBookmark(list, &count, 10, 3 * kTiB + 5, "far"), BookmarkError::None);
    char line[64];
    bookmarkLine(list[0], 0, line, sizeof(line));
    EXPECT_STREQ(line, "1) 0x30000000005 : far");
    menus::bookmarkText(0, list[0].offset, list[0].name, sizeof(list[0].name), line, sizeof(line));
    EXPECT_STREQ(line, "&1 0x30000000005 : far");
    EXPECT_FALSE(menus::bookmarkGrey(3 * kTiB + 5, 3 * kTiB + 6));  // on the end slot
    EXPECT_TRUE(menus::bookmarkGrey(3 * kTiB + 6, 3 * kTiB + 6));
}

TEST(LargePositions, OffsetColumn) {
    EXPECT_EQ(view::offsetDigits(0), 8u);            // never fewer than today
    EXPECT_EQ(view::offsetDigits(0xFFFFFFFFu), 8u);
    EXPECT_EQ(view::offsetDigits(1ull << 32), 9u);
    EXPECT_EQ(view::offsetDigits(5 * kTiB), 11u);
    EXPECT_EQ(view::offsetDigits(UINT64_MAX), 16u);
    // The hex column moves right by the extra digits; the rows shrink to fit.
    const view::Geometry g8 = view::geometryFor(8, 15), g11 = view::geometryFor(8, 15, 11);
    EXPECT_EQ(g8.hexColumnX, 80);
    EXPECT_EQ(g11.hexColumnX, 104);
    EXPECT_GE(view::layoutColumns(800, 8, 16, true, 16, 8).bytesPerLine,
              view::layoutColumns(800, 8, 16, true, 16, 11).bytesPerLine);
    char text[17];
    EXPECT_EQ(view::formatOffset(text, 0x10), 7u);
    EXPECT_STREQ(text, "0000010");
    EXPECT_EQ(view::formatOffset(text, 5 * kTiB + 0xab), 11u);
    EXPECT_STREQ(text, "500000000ab");
    EXPECT_EQ(view::formatOffset(text, UINT64_MAX), 16u);
    EXPECT_STREQ(text, "ffffffffffffffff");
}

TEST(LargePositions, ScrollMapKeepsSmallDocumentsAsTheyWere) {
    // Up to the direct rows a bar position is a row and the clamp is the bar's own.
    const view::ScrollMap m(100, 20);
    EXPECT_FALSE(m.scaled());
    EXPECT_EQ(m.barMax(), 100);
    EXPECT_EQ(m.barPage(), 20u);
    EXPECT_EQ(m.maxTop(), 81u);  // as clampScrollPos(…, 100, 20)
    for (int64_t pos : {-3ll, 0ll, 1ll, 50ll, 81ll, 82ll, 500ll}) {
        EXPECT_EQ(int64_t(m.clampTop(pos)), view::clampScrollPos(pos, 100, 20)) << pos;
        EXPECT_EQ(m.posOf(m.clampTop(pos)), view::clampScrollPos(pos, 100, 20)) << pos;
    }
    EXPECT_EQ(view::ScrollMap(2, 20).maxTop(), 0u);  // all rows fit: stays on top
    const view::ScrollMap top(view::ScrollMap::kDirectRows, 23);
    EXPECT_FALSE(top.scaled());
    EXPECT_EQ(top.barMax(), 0x7FFFFFFF);
}

TEST(LargePositions, ScrollMapOf2To40RowsReachesTheLastRowExactly) {
    const uint64_t rows = kTiB;
    const unsigned page = 37;
    const view::ScrollMap m(rows, page);
    ASSERT_TRUE(m.scaled());
    EXPECT_LE(m.barMax(), view::ScrollMap::kScaledMax);
    EXPECT_GE(m.barPage(), 1u);
    const uint64_t maxTop = rows - page + 1;
    EXPECT_EQ(m.maxTop(), maxTop);
    const int lastPos = m.barMax() - int(m.barPage()) + 1;
    // The thumb's ends are the first and last top rows exactly (Ctrl+End,
    // a drag to the bottom).
    EXPECT_EQ(m.rowAt(0), 0u);
    EXPECT_EQ(m.rowAt(lastPos), maxTop);
    EXPECT_EQ(m.rowAt(lastPos + 1000), maxTop);
    EXPECT_EQ(m.posOf(maxTop), lastPos);
    EXPECT_EQ(m.posOf(0), 0);
    // Rows and positions agree both ways and in order, across the range.
    uint64_t previous = 0;
    for (int pos : {1, 2, 1000, 1 << 20, 1 << 29, lastPos - 1}) {
        const uint64_t row = m.rowAt(pos);
        EXPECT_GT(row, previous) << pos;
        EXPECT_EQ(m.posOf(row), pos) << pos;
        EXPECT_LE(m.rowAt(m.posOf(row + 1)), row + 1) << pos;
        previous = row;
    }
    // Line and page steps move by rows even where the thumb cannot show it.
    EXPECT_EQ(m.clampTop(view::scrollRowTarget(1, maxTop - 1, page, 0, maxTop)), maxTop);  // SB_LINEDOWN
    EXPECT_EQ(m.clampTop(view::scrollRowTarget(3, maxTop - 5, page, 0, maxTop)), maxTop);  // SB_PAGEDOWN
    EXPECT_EQ(m.clampTop(view::scrollRowTarget(2, 5, page, 0, maxTop)), 0u);               // SB_PAGEUP
    EXPECT_EQ(view::scrollRowTarget(7, 12345, page, 0, maxTop), int64_t(maxTop));          // SB_BOTTOM
    EXPECT_EQ(view::scrollRowTarget(5, 12345, page, 777, maxTop), 777);                   // SB_THUMBTRACK
    EXPECT_EQ(view::totalLines(16 * kTiB + 1, 16), kTiB + 1);
}

TEST(LargePositions, HexdumpOffsetsAndSizesBeyond4GiB) {
    // Bytes far into a large document, a line split across the reader's
    // 4096-byte spans, with the offsets they have there.
    CFarSpans doc(6 * kTiB);
    const uint64_t first = 3 * kTiB + 4096 - 8;
    hexdump::Range range{&doc, first, first + 19, 16, 0, hexdump::Layout::Default};
    hexdump::CFormatter formatter(range);
    std::string text(hexdump::kMinRoom * 4, '\0');
    text.resize(formatter.next(&text[0], text.size()));
    EXPECT_EQ(text,
              "30000000ff8   f8 f9 fa fb  fc fd fe ff  00 01 02 03  04 05 06 07   \xf8\xf9\xfa\xfb\xfc\xfd\xfe\xff........\r\n"
              "30000001008   08 09 0a 0b" + std::string(3 * 12 + 3, ' ') + "   ....");
    EXPECT_EQ(hexdump::textSize(range), text.size());
    // A partial block's file offsets are added before the digits are counted.
    range.first = 0;
    range.last = 15;
    range.base = 0xFFFFFFFFFFFFFFF0ull;
    EXPECT_EQ(hexdump::textSize(range), 16u + 3 + 50 + 3 + 16);  // sixteen digits
    // A gigabyte at 16 bytes a line, every offset with eleven digits.
    hexdump::Range far{nullptr, 5 * kTiB, 5 * kTiB + (1ull << 30) - 1, 16, 0, hexdump::Layout::Default};
    const uint64_t lines = (1ull << 30) / 16;
    EXPECT_EQ(hexdump::textSize(far), lines * (11 + 72) + 2 * (lines - 1));
}
