// Copy As's Base64 from the system (CryptBinaryToStringA) is the text the
// window-free encoder makes, for every length modulo 3 and every byte value;
// and the Copy As dialog of the real frame (Ctrl+Shift+X) puts each format's
// reference text on the clipboard, proposes the format chosen last, and is
// not reached without a selection.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../reference/CopyAsReference.h"
#include "harness/Clipboard.h"
#include "harness/Harness.h"
#include "resources/resource.h"
#include "tools/CopyAsSystem.h"
#include "tools/CopyAsText.h"

TEST(CopyAs, SystemBase64IsTheWindowFreeText) {
    EXPECT_EQ(GetModuleHandleA("crypt32.dll"), nullptr);  // loaded at the first call only
    std::vector<uint8_t> bytes(3000);
    uint32_t x = 7;
    for (auto& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = uint8_t(x >> 16);
    }
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 64; ++n) lengths.push_back(n);
    for (size_t n : {size_t(2998), size_t(2999), size_t(3000)}) lengths.push_back(n);
    for (size_t n : lengths) {
        std::string system;
        ASSERT_TRUE(copyas::systemBase64(bytes.data(), n, &system)) << n << " bytes";
        EXPECT_EQ(system, copyas::base64(bytes.data(), n)) << n << " bytes";
        EXPECT_EQ(system.size(), (n + 2) / 3 * 4);
    }
    EXPECT_NE(GetModuleHandleA("crypt32.dll"), nullptr);
    std::vector<uint8_t> every(256);
    for (int i = 0; i < 256; ++i) every[size_t(i)] = uint8_t(255 - i);
    for (size_t start = 0; start < 3; ++start) {
        std::string system;
        ASSERT_TRUE(copyas::systemBase64(every.data() + start, every.size() - start, &system));
        EXPECT_EQ(system, copyas::base64(every.data() + start, every.size() - start));
    }
}

// ---- the Copy As dialog of the real frame ----

namespace {

using harness::Ctrl;
using harness::Shift;
using copyas_reference::Texts;

class CopyAsDialog : public harness::EditorTest {};

const char* referenceText(const Texts& t, int format) {
    const char* texts[] = {t.cArray, t.hexString, t.hexSpaced, t.base64, t.python};
    return texts[format];
}

TEST_F(CopyAsDialog, EachFormatOfTheSelectionOnTheClipboard) {
    std::vector<uint8_t> doc = {0x01, 0x02};  // bytes before and after the selection
    doc.insert(doc.end(), copyas_reference::kShort, copyas_reference::kShort + 17);
    doc.push_back(0x03);
    setBytes(doc);
    for (int format = 0; format < 5; ++format) {
        SCOPED_TRACE(format);
        for (size_t n = 0; n < sizeof(copyas_reference::kShortLengths) / sizeof(unsigned); ++n) {
            const unsigned length = copyas_reference::kShortLengths[n];
            if (length == 0) continue;  // no selection: see below
            ASSERT_TRUE(harness::emptyClipboard(frame()));
            theEditor->tools().select(2 + length - 1, 2);  // made backwards: the low end counts
            harness::Dialog& dialog = answer.next([&](harness::Dialog& d) {
                d.check(IDC_CA_CARRAY + format);
                for (int other = 0; other < 5; ++other)
                    if (other != format) d.check(IDC_CA_CARRAY + other, false);
                d.press(IDC_OK);
            });
            key('X', Ctrl | Shift);
            ASSERT_TRUE(dialog.seen);
            EXPECT_EQ(dialog.title, "Copy As");
            EXPECT_EQ(harness::clipboardText(frame()), referenceText(copyas_reference::kShortTexts[n], format))
                << length << " bytes";
            EXPECT_EQ(bytes(), doc);  // copying changes nothing
            EXPECT_FALSE(theEditor->document.modified);
        }
    }
    // Every byte value.
    std::vector<uint8_t> every(256);
    for (int i = 0; i < 256; ++i) every[size_t(i)] = uint8_t(i);
    setBytes(every);
    for (int format = 0; format < 5; ++format) {
        theEditor->tools().select(0, 255);
        answer.next([&](harness::Dialog& d) {
            for (int other = 0; other < 5; ++other) d.check(IDC_CA_CARRAY + other, other == format);
            d.press(IDC_OK);
        });
        key('X', Ctrl | Shift);
        EXPECT_EQ(harness::clipboardText(frame()), referenceText(copyas_reference::kEveryByte, format)) << format;
    }
}

TEST_F(CopyAsDialog, ProposesTheLastFormatCancelCopiesNothingAndNoSelectionNoDialog) {
    setBytes({0xAB, 0xCD});
    theEditor->tools().select(0, 1);
    answer.next([](harness::Dialog& d) {
        for (int other = 0; other < 5; ++other) d.check(IDC_CA_CARRAY + other, other == 3);
        d.press(IDC_OK);
    });
    key('X', Ctrl | Shift);
    EXPECT_EQ(harness::clipboardText(frame()), "q80=");
    ASSERT_TRUE(harness::setClipboardText(frame(), "kept"));
    std::vector<bool> proposed;
    answer.next([&](harness::Dialog& d) {
        for (int i = 0; i < 5; ++i) proposed.push_back(d.checked(IDC_CA_CARRAY + i));
        d.press(IDCANCEL);
    });
    theEditor->tools().select(0, 1);
    key('X', Ctrl | Shift);
    EXPECT_EQ(proposed, (std::vector<bool>{false, false, false, true, false}));
    EXPECT_EQ(harness::clipboardText(frame()), "kept");

    theEditor->clearSelection();
    key('X', Ctrl | Shift);
    EXPECT_EQ(answer.seen().size(), 2u);  // the guard: no third dialog
    EXPECT_EQ(harness::clipboardText(frame()), "kept");
}

}  // namespace
