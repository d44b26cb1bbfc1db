// The clipboard tools through the real frame, the real dialogs and the real
// clipboard: the text writer, Copy, Cut, Delete and Paste.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/Clipboard.h"
#include "harness/Harness.h"
#include "tools/ClipboardText.h"

using namespace harness;

namespace {

class ClipboardTest : public EditorTest {
protected:
    CHexWindow& ed() { return *theEditor; }
};

std::vector<uint8_t> textBlock(const std::string& text) {
    std::vector<uint8_t> v(text.begin(), text.end());
    v.push_back(0);
    return v;
}

}  // namespace

// ---- the text writer ----

TEST_F(ClipboardTest, TextWriterGivesExactlyTheTextAndOneTerminator) {
    struct Case {
        const char* text;
        int crlf;
        std::string expected;
    } cases[] = {
        {"a\nb", 1, "a\r\nb"},
        {"a\nb", 0, "a\nb"},
        {"\n\n", 1, "\r\n\r\n"},
        {"x\r\ny", 1, "x\r\r\ny"},  // every line feed, as it is
        {"", 0, ""},
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(copyTextToClipboard(c.text, frame(), c.crlf), 1) << c.text;
        EXPECT_EQ(clipboardText(), c.expected) << c.text;
        std::vector<uint8_t> block;
        ASSERT_TRUE(clipboardBytes(CF_TEXT, &block));
        EXPECT_EQ(block, textBlock(c.expected)) << "one terminator, nothing after it: " << c.text;
    }
    EXPECT_TRUE(answer.seen().empty());
}

TEST_F(ClipboardTest, TextWriterReportsABusyClipboardAndLeavesItAsItWas) {
    ASSERT_TRUE(setClipboardText(frame(), "before"));
    {
        ClipboardHolder holder;
        ASSERT_TRUE(holder.holding());
        auto& box = answer.next(IDOK);
        EXPECT_EQ(copyTextToClipboard("after", frame(), 0), 0);
        EXPECT_EQ(box.title, "Error");
        EXPECT_EQ(box.text, "Could not open clipboard!");
        EXPECT_EQ(box.icon, "error");
        EXPECT_EQ(clipboardText(), "<busy>");
    }
    EXPECT_EQ(clipboardText(), "before");
}

// ---- the harness itself: raw bytes under any format come back exactly ----

TEST_F(ClipboardTest, RawBytesUnderRegisteredAndPredefinedFormats) {
    UINT registered = registerFormat("Velmor Test Binary");
    ASSERT_NE(registered, 0u);
    std::vector<uint8_t> binary = {0x01, 0x3C, 0x02, 0x00, 0x03};
    ASSERT_TRUE(setClipboardData(frame(), {{registered, binary}, {CF_DIB, {1, 2, 3}}}));
    std::vector<uint8_t> back;
    ASSERT_TRUE(clipboardBytes(registered, &back));
    EXPECT_EQ(back, binary);
    std::vector<UINT> formats = clipboardFormats();
    ASSERT_GE(formats.size(), 2u);
    EXPECT_EQ(formats[0], registered);
    EXPECT_EQ(formats[1], UINT(CF_DIB));
    EXPECT_EQ(clipboardText(), "<no text>");
    ASSERT_TRUE(emptyClipboard(frame()));
}
