// The texts of Copy As against texts made in Python, their announced sizes,
// and the same texts whatever the span borders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Spans.h"
#include "reference/CopyAsReference.h"
#include "tools/CopyAsText.h"

using namespace copyas;
using copyas_reference::Texts;

namespace {

const Format kFormats[] = {Format::CArray, Format::HexString, Format::HexSpaced, Format::Base64, Format::Python};

const char* expectedText(const Texts& t, Format f) {
    switch (f) {
    case Format::CArray: return t.cArray;
    case Format::HexString: return t.hexString;
    case Format::HexSpaced: return t.hexSpaced;
    case Format::Base64: return t.base64;
    case Format::Python: return t.python;
    }
    return "";
}

// The texts of bytes, in spans of 1, 2 and 5 bytes and in one span, each
// the reference text and as long as textSize says.
void expectTexts(const std::vector<uint8_t>& bytes, const Texts& expected) {
    for (size_t span : {size_t(1), size_t(2), size_t(5), size_t(SIZE_MAX)}) {
        CMemorySpans spans(bytes, span);
        for (Format f : kFormats) {
            SCOPED_TRACE("format " + std::to_string(int(f)) + ", " + std::to_string(bytes.size()) +
                         " bytes in spans of " + std::to_string(span));
            std::string t = text(f, spans, 0, bytes.size());
            EXPECT_EQ(t, expectedText(expected, f));
            EXPECT_EQ(textSize(f, spans, 0, bytes.size()), t.size());
        }
    }
}

}  // namespace

TEST(CopyAs, EveryByteValue) {
    std::vector<uint8_t> bytes(256);
    for (int i = 0; i < 256; ++i) bytes[size_t(i)] = uint8_t(i);
    expectTexts(bytes, copyas_reference::kEveryByte);
    // Each byte alone in the bytes literal: 1, 2 or 4 characters.
    for (int b = 0; b < 256; ++b) {
        std::vector<uint8_t> one = {uint8_t(b)};
        std::string t = text(Format::Python, CMemorySpans(one), 0, 1);
        bool escaped = b == '\\' || b == '\'' || b == '\t' || b == '\n' || b == '\r';
        EXPECT_EQ(t.size(), escaped ? 5u : b >= 0x20 && b < 0x7F ? 4u : 7u) << b;
    }
}

TEST(CopyAs, ShortRanges) {
    const auto& lengths = copyas_reference::kShortLengths;
    for (size_t i = 0; i < sizeof lengths / sizeof lengths[0]; ++i) {
        std::vector<uint8_t> bytes(copyas_reference::kShort, copyas_reference::kShort + lengths[i]);
        expectTexts(bytes, copyas_reference::kShortTexts[i]);
    }
}

TEST(CopyAs, RangesInsideTheDocument) {
    std::vector<uint8_t> bytes(40);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(0xF0 + i);
    CMemorySpans spans(bytes, 7);
    EXPECT_EQ(text(Format::HexSpaced, spans, 38, 100), "16 17");  // clamped to the end
    EXPECT_EQ(textSize(Format::HexSpaced, spans, 38, 100), 5u);
    EXPECT_EQ(text(Format::HexString, spans, 20, 20), "");
    EXPECT_EQ(text(Format::Base64, spans, 5, 9), base64(bytes.data() + 5, 4));
    EXPECT_EQ(text(Format::CArray, spans, 14, 17), "unsigned char data[3] = {\r\n    0xfe, 0xff, 0x00\r\n};");
    // A selection of 32 bytes ends its second line without a comma.
    std::string c = text(Format::CArray, spans, 0, 32);
    const std::string end = ", 0x0e, 0x0f\r\n};";
    EXPECT_EQ(c.substr(c.size() - end.size()), end);
    const size_t firstLineEnd = std::string("unsigned char data[32] = {\r\n").size() + 4 + 16 * 4 + 15 * 2;
    EXPECT_EQ(c.find(",\r\n"), firstLineEnd);
    EXPECT_EQ(c.find(",\r\n", firstLineEnd + 1), std::string::npos);
}

// Sizes are arithmetic for all but the bytes literal, and stay exact for
// ranges beyond 4 GiB (a reader that only has a size is enough for them).
TEST(CopyAs, SizesOfLargeRanges) {
    class CLarge : public CSpanReader {
    public:
        uint64_t size() const override { return uint64_t(5) << 30; }
    protected:
        bool visitSpans(uint64_t, uint64_t, SpanVisit, void*) const override { return true; }
    } large;
    const uint64_t n = uint64_t(5) << 30;
    EXPECT_EQ(textSize(Format::HexString, large, 0, n), 2 * n);
    EXPECT_EQ(textSize(Format::HexSpaced, large, 0, n), 3 * n - 1);
    EXPECT_EQ(textSize(Format::Base64, large, 0, n), (n + 2) / 3 * 4);
    const uint64_t lines = n / 16;
    EXPECT_EQ(textSize(Format::CArray, large, 0, n),
              std::string("unsigned char data[5368709120] = {\r\n").size() + lines * (4 + 16 * 4 + 15 * 2 + 1 + 2) - 1 + 2);
}
