// The checks of Move/Copy and Append in 64 bits, and the rotation and copy
// source against a remove-then-insert reference on random blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tools/MoveCopyPlan.h"

using namespace movecopy;

TEST(MoveCopyPlan, ChecksInOrder) {
    struct Case {
        uint32_t a, len, d;
        Mode mode;
        uint32_t length;
        Error error;
        uint32_t target;
    };
    const uint32_t L = 6;
    const Case cases[] = {
        {0, 2, 1, Mode::Add, L, Error::None, 1},
        {0, 2, 0, Mode::Add, L, Error::None, 0},
        {4, 2, 4, Mode::Sub, L, Error::None, 0},
        {4, 2, 5, Mode::Sub, L, Error::Negative, 0},       // Sub by more than a
        {0, 0, 1, Mode::Add, L, Error::NoLength, 0},
        {4, 2, 0, Mode::Add, L, Error::None, 4},           // a + len = L
        {5, 2, 0, Mode::Add, L, Error::BlockOutside, 0},   // a + len = L + 1
        {0xFFFFFFFEu, 4, 0, Mode::Add, L, Error::BlockOutside, 0},  // would wrap in 32 bits
        {0, 2, 6, Mode::Absolute, L, Error::OutOfRange, 0},          // t = L
        {0, 2, 5, Mode::Absolute, L, Error::OutOfRange, 0},          // t + len > L
        {0, 2, 4, Mode::Absolute, L, Error::None, 4},
        {0, 2, 0x80000000u, Mode::Absolute, L, Error::Negative, 0},  // negative as a signed offset
        {0x100, 1, 0xFFFFFF00u, Mode::Add, 0x1000, Error::OutOfRange, 0},  // 32 bits would give 0
        {0x100, 1, 0x7FFFFFFFu, Mode::Add, 0x7FFFFFFFu, Error::OutOfRange, 0},
        {0x100, 1, 0xFFFFFFFEu, Mode::Sub, 0x1000, Error::Negative, 0},
        {0, 0x7FFFFFFFu, 0, Mode::Add, 0x7FFFFFFFu, Error::None, 0},
    };
    for (const Case& c : cases) {
        Plan p = planMoveCopy(c.a, c.len, c.d, c.mode, c.length);
        EXPECT_EQ(int(p.error), int(c.error)) << c.a << " " << c.len << " " << c.d << " " << int(c.mode);
        if (c.error == Error::None) {
            EXPECT_EQ(p.target, c.target) << c.a << " " << c.len << " " << c.d;
        }
    }
    EXPECT_STREQ(errorText(Error::NoLength), "Number of bytes must be greater than 0!");
    EXPECT_STREQ(errorText(Error::BlockOutside), "Too much data to copy!");
    EXPECT_STREQ(errorText(Error::Negative), "The new offset must be greater than 0!");
    EXPECT_STREQ(errorText(Error::OutOfRange), "The new offset is out of range!");
    EXPECT_EQ(errorText(Error::None), nullptr);
}

TEST(MoveCopyPlan, AppendLimit) {
    const uint32_t max = 0x80000000u;
    EXPECT_TRUE(appendFits(2, 3, max));
    EXPECT_TRUE(appendFits(2, max - 2, max));
    EXPECT_FALSE(appendFits(2, max - 1, max));
    EXPECT_FALSE(appendFits(2, 0xFFFFFFFFu, max));  // would wrap the size and shrink the store
    EXPECT_FALSE(appendFits(2, 0xFFFFFFFEu, max));
    EXPECT_TRUE(appendFits(1, 0, max));
    EXPECT_FALSE(appendFits(1, 0x100000000ull, max));
}

TEST(MoveCopyPlan, CountFields) {
    struct Case {
        const char* text;
        uint64_t value;
    };
    const Case cases[] = {
        {"", 0},           {"0", 0},         {"3", 3},
        {"  12", 12},      {"12 ", 0},       {"-5", 0},
        {"x10", 0},        {"1e3", 0},       {"4294967295", 0xFFFFFFFFull},
        {"4294967296", 0x100000000ull},      {"99999999999999999999999", 0x100000000ull},
    };
    for (const Case& c : cases) EXPECT_EQ(countFieldValue(c.text), c.value) << c.text;
    // A count beyond 32 bits is a block beyond the document, never a wrapped one.
    EXPECT_EQ(int(planMoveCopy(0, 0x100000001ull, 0, Mode::Add, 6).error), int(Error::BlockOutside));
}

namespace {

// What a move does by its definition: take the block out, put it at target
// in what is left.
std::string referenceMove(std::string doc, uint32_t a, uint32_t len, uint32_t target) {
    std::string block = doc.substr(a, len);
    doc.erase(a, len);
    doc.insert(target, block);
    return doc;
}

std::string referenceCopy(std::string doc, uint32_t a, uint32_t len, uint32_t target) {
    std::string block = doc.substr(a, len);
    doc.insert(target, block);
    return doc;
}

}  // namespace

TEST(MoveCopyPlan, RotationAndCopySourceMatchTheReference) {
    EXPECT_EQ(referenceMove("ABCDEF", 0, 2, 1), "CABDEF");
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        uint32_t length = 1 + random() % 40;
        std::string doc;
        for (uint32_t i = 0; i < length; ++i) doc += char(33 + random() % 90);
        uint32_t a = random() % length;
        uint32_t len = 1 + random() % (length - a);
        uint32_t target = random() % (length - len + 1);
        if (round % 7 == 0) target = a;
        if (round % 11 == 0) target = length - len;
        if (round % 13 == 0) target = 0;
        Rotation r = moveRotation(a, len, target);
        ASSERT_LE(r.first, r.middle);
        ASSERT_LE(r.middle, r.last);
        ASSERT_LE(r.last, length);
        std::string moved = doc;
        std::rotate(moved.begin() + r.first, moved.begin() + r.middle, moved.begin() + r.last);
        ASSERT_EQ(moved, referenceMove(doc, a, len, target)) << a << " " << len << " " << target;

        // The copy: open the gap at target, then fill it from the two runs.
        CopySource s = copySource(a, len, target);
        std::string grown = doc;
        grown.insert(target, std::string(len, '\0'));
        ASSERT_LE(s.headLength, len);
        std::string fill = grown.substr(s.headAt, s.headLength) + grown.substr(s.tailAt, len - s.headLength);
        ASSERT_EQ(fill.find('\0'), std::string::npos);  // never from the gap itself
        grown.replace(target, len, fill);
        ASSERT_EQ(grown, referenceCopy(doc, a, len, target)) << a << " " << len << " " << target;
    }
}
