// Goto Offset and Select Block arithmetic, and the bookmark list's rules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tools/BookmarkList.h"
#include "tools/GotoMath.h"
#include "base/NumberParse.h"

namespace {

// ---- Goto Offset ----

TEST(GotoMath, TargetOfEachModeWithinZeroAndTheEndSlot) {
    const auto A = JumpMode::Absolute, Add = JumpMode::Add, Sub = JumpMode::Sub;
    const struct {
        JumpMode mode;
        uint32_t caret;
        const char* text;  // as typed into the field
        uint32_t length;   // document length: the end slot's offset
        int64_t target;    // -1: out of range
    } cases[] = {
        {A, 5, "0", 100, 0},
        {A, 5, "x0", 100, 0},
        {A, 5, "42", 100, 42},
        {A, 5, "x2a", 100, 42},
        {A, 5, "X2A", 100, 42},
        {A, 5, "", 100, 0},                  // an empty field reads as 0
        {A, 5, "100", 100, 100},             // the end slot
        {A, 5, "x64", 100, 100},
        {A, 5, "101", 100, -1},              // one beyond the end slot
        {A, 0, "0", 0, 0},                   // an empty document: only its end slot
        {A, 0, "1", 0, -1},
        {A, 5, "x80000000", 0x7FFFFFFF, -1}, // negative as a signed offset
        {A, 5, "x7fffffff", 0x7FFFFFFF, 0x7FFFFFFF},
        {Add, 10, "5", 100, 15},
        {Add, 10, "x5", 100, 15},
        {Add, 10, "0", 100, 10},
        {Add, 10, "90", 100, 100},           // onto the end slot
        {Add, 10, "91", 100, -1},
        {Add, 100, "1", 100, -1},            // from the end slot on
        {Add, 0, "0", 0, 0},
        // caret + value wraps to a small offset in 32 bits: still out of range.
        {Add, 0x7FFFFFFF, "x80000001", 0x7FFFFFFF, -1},
        {Add, 16, "xfffffff0", 0x7FFFFFFF, -1},
        {Sub, 10, "4", 100, 6},
        {Sub, 10, "xa", 100, 0},             // down to offset 0
        {Sub, 10, "11", 100, -1},            // one past 0
        {Sub, 0, "1", 100, -1},
        {Sub, 0, "0", 0, 0},
        {Sub, 100, "100", 100, 0},           // from the end slot to the start
        // caret - value wraps to a small offset in 32 bits: still out of range.
        {Sub, 10, "xfffffff6", 100, -1},
        {Sub, 0x7FFFFFFF, "x80000000", 0x7FFFFFFF, -1},
    };
    for (const auto& c : cases) {
        ParsedNumber n = parseNumberText(c.text);
        ASSERT_EQ(n.error, NumberError::None) << c.text;
        EXPECT_EQ(gotoTarget(c.mode, c.caret, n.value, c.length), c.target)
            << "mode " << int(c.mode) << " caret " << c.caret << " text \"" << c.text << "\" length " << c.length;
    }
}

TEST(GotoMath, TheLargestValueIsOutOfRangeInEveryMode) {
    // 0xFFFFFFFF is also the mark of an invalid field; as a value it is never
    // a target, from any caret of a document below 2 GiB.
    for (JumpMode mode : {JumpMode::Absolute, JumpMode::Add, JumpMode::Sub})
        for (uint32_t caret : {0u, 1u, 0x7FFFFFFEu, 0x7FFFFFFFu})
            EXPECT_EQ(gotoTarget(mode, caret, 0xFFFFFFFFu, 0x7FFFFFFF), -1) << int(mode) << " " << caret;
}

// ---- Select Block ----

TEST(GotoMath, SelectBlockFieldsMustNameDocumentBytes) {
    const struct {
        uint32_t start, end, length;
        BlockField refused;
    } cases[] = {
        {0, 0, 1, BlockField::None},
        {0, 99, 100, BlockField::None},
        {99, 0, 100, BlockField::None},              // the end may be below the start
        {100, 5, 100, BlockField::Start},            // the end slot is no byte
        {5, 100, 100, BlockField::End},
        {100, 100, 100, BlockField::Start},          // the start is named first
        {0, 0, 0, BlockField::Start},                // an empty document has no byte
        {0xFFFFFFFE, 0, 100, BlockField::Start},
        {0, 0x80000000, 0x7FFFFFFF, BlockField::End},
        {0x7FFFFFFE, 0x7FFFFFFE, 0x7FFFFFFF, BlockField::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkSelectBlock(c.start, c.end, c.length), c.refused) << c.start << " " << c.end << " " << c.length;
}

TEST(GotoMath, SelectBlockProposesTheCaretOrTheLastByte) {
    const struct {
        uint32_t caret, length, shown;
    } cases[] = {
        {0, 100, 0}, {42, 100, 42}, {99, 100, 99},
        {100, 100, 99},  // on the end slot: the last byte
        {0, 0, 0},       // an empty document: nothing before offset 0
        {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFE},
    };
    for (const auto& c : cases) EXPECT_EQ(selectBlockDefault(c.caret, c.length), c.shown) << c.caret << " " << c.length;
}

// ---- Bookmarks ----

constexpr uint16_t kSlots = 10;

// A list as the editor holds it, exactly kSlots records long, so that a
// write beyond it is caught by AddressSanitizer.
struct List {
    std::vector<Bookmark> marks = std::vector<Bookmark>(kSlots, Bookmark{});
    uint16_t count = 0;
    BookmarkError add(uint32_t offset, const char* name) {
        return addBookmark(marks.data(), &count, kSlots, offset, name);
    }
    bool remove(long index) { return removeBookmark(marks.data(), &count, index); }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (unsigned i = 0; i < count; ++i) {
            char line[64];
            bookmarkLine(marks[i], i, line, sizeof(line));
            out.push_back(line);
        }
        return out;
    }
};

TEST(BookmarkList, AddKeepsTheOrderAndRefusesDuplicateNames) {
    using E = BookmarkError;
    const struct {
        uint32_t offset;
        const char* name;
        E result;
    } steps[] = {
        {0x1a, "header", E::None},
        {0x400, nullptr, E::None},    // without a name
        {0x10, "", E::DuplicateName}, // the empty name is taken
        {0x10, nullptr, E::DuplicateName},
        {0x20, "header", E::DuplicateName},
        {0x1a, "Header", E::None},    // case makes another name; the same offset is allowed
        {0xFFFFFFFF, "far", E::None}, // any offset, also beyond the document
    };
    List list;
    for (const auto& s : steps) EXPECT_EQ(list.add(s.offset, s.name), s.result) << (s.name ? s.name : "(none)");
    EXPECT_EQ(list.lines(), (std::vector<std::string>{"1) 0x1a : header", "2) 0x400", "3) 0x1a : Header",
                                                       "4) 0xffffffff : far"}));
    for (unsigned i = list.count; i < kSlots; ++i) EXPECT_EQ(list.marks[i].offset, 0u) << "slot " << i << " untouched";
}

TEST(BookmarkList, TenSlotsThenFull) {
    List list;
    for (uint16_t i = 0; i < kSlots; ++i)
        ASSERT_EQ(list.add(i * 16u, ("mark" + std::to_string(i)).c_str()), BookmarkError::None) << i;
    const std::vector<std::string> before = list.lines();
    EXPECT_EQ(list.add(0x999, "eleventh"), BookmarkError::Full);
    EXPECT_EQ(list.add(0x999, "mark3"), BookmarkError::Full);  // full before any name is compared
    EXPECT_EQ(list.count, kSlots);
    EXPECT_EQ(list.lines(), before);
    EXPECT_EQ(before.back(), "10) 0x90 : mark9");
    // A freed slot takes the next one, at the end.
    ASSERT_TRUE(list.remove(0));
    EXPECT_EQ(list.add(0x999, "eleventh"), BookmarkError::None);
    EXPECT_EQ(list.lines().front(), "1) 0x10 : mark1");
    EXPECT_EQ(list.lines().back(), "10) 0x999 : eleventh");
}

TEST(BookmarkList, NamesAreCutAt31Characters) {
    List list;
    const std::string long1 = std::string(31, 'a') + "X", long2 = std::string(31, 'a') + "Y";
    ASSERT_EQ(list.add(1, long1.c_str()), BookmarkError::None);
    EXPECT_EQ(std::string(list.marks[0].name), std::string(31, 'a'));
    EXPECT_EQ(list.marks[0].name[31], '\0');
    // Equal in the 31 characters that are kept: the same name.
    EXPECT_EQ(list.add(2, long2.c_str()), BookmarkError::DuplicateName);
    EXPECT_EQ(list.add(3, std::string(31, 'a').c_str()), BookmarkError::DuplicateName);
    EXPECT_EQ(list.add(4, std::string(30, 'a').c_str()), BookmarkError::None);
}

TEST(BookmarkList, RemovalClosesTheGapAndRenumbers) {
    const struct {
        long index;
        bool removed;
        std::vector<std::string> after;
    } cases[] = {
        {0, true, {"1) 0x2 : b", "2) 0x3", "3) 0x4 : d"}},
        {1, true, {"1) 0x1 : a", "2) 0x3", "3) 0x4 : d"}},
        {3, true, {"1) 0x1 : a", "2) 0x2 : b", "3) 0x3"}},
        {4, false, {"1) 0x1 : a", "2) 0x2 : b", "3) 0x3", "4) 0x4 : d"}},  // no such record
        {-1, false, {"1) 0x1 : a", "2) 0x2 : b", "3) 0x3", "4) 0x4 : d"}}, // no line selected
    };
    for (const auto& c : cases) {
        List list;
        list.add(1, "a");
        list.add(2, "b");
        list.add(3, nullptr);
        list.add(4, "d");
        EXPECT_EQ(list.remove(c.index), c.removed) << c.index;
        EXPECT_EQ(list.lines(), c.after) << c.index;
        // The slot freed at the end holds nothing of the old record.
        EXPECT_EQ(list.marks[list.count].offset, 0u) << c.index;
        EXPECT_EQ(list.marks[list.count].name[0], '\0') << c.index;
    }
}

TEST(BookmarkList, ARemovedNameIsFreeAgain) {
    List list;
    list.add(1, "a");
    list.add(2, nullptr);
    ASSERT_TRUE(list.remove(1));
    EXPECT_EQ(list.add(5, nullptr), BookmarkError::None);
    ASSERT_TRUE(list.remove(0));
    EXPECT_EQ(list.add(6, "a"), BookmarkError::None);
    EXPECT_EQ(list.lines(), (std::vector<std::string>{"1) 0x5", "2) 0x6 : a"}));
    // Removing everything, then from an empty list.
    EXPECT_TRUE(list.remove(1));
    EXPECT_TRUE(list.remove(0));
    EXPECT_FALSE(list.remove(0));
    EXPECT_EQ(list.count, 0u);
}

TEST(BookmarkList, LineOfARecordWithoutTerminatorStopsAt31Characters) {
    Bookmark b;
    b.offset = 0xABC;
    std::memset(b.name, 'n', sizeof(b.name));  // no terminating zero
    char line[64];
    bookmarkLine(b, 9, line, sizeof(line));
    EXPECT_EQ(std::string(line), "10) 0xabc : " + std::string(31, 'n'));
    char small[8];
    bookmarkLine(b, 0, small, sizeof(small));
    EXPECT_EQ(std::string(small), "1) 0xab");  // cut to the buffer, terminated
}

}  // namespace
