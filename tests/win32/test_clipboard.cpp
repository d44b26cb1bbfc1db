// The clipboard tools through the real frame, the real dialogs and the real
// clipboard: the text writer, Copy, Cut, Delete and Paste.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Clipboard.h"
#include "harness/Clipboard.h"
#include "harness/Harness.h"
#include "harness/StoreMemory.h"
#include "resources/resource.h"
#include "tools/ClipboardText.h"
#include "tools/PasteRules.h"

using namespace harness;

namespace {

using Bytes = std::vector<uint8_t>;

// A dialog's fields as it first showed them (the dialog is gone afterwards).
struct Fields {
    // The maps are keyed by control id, and a control the dialog lacks gets no entry. Absence must
    // be asked with count(), because reading through [] adds an empty or false entry for the
    // missing id.
    std::map<int, std::string> text;
    std::map<int, bool> on;
    std::map<int, bool> enabled;
    // One id list serves the Copy, Cut, Delete and Paste dialogs, so each call skips the ids that
    // belong to the others.
    void record(const Dialog& d) {
        for (int id : {IDC_COPY_START, IDC_COPY_END, IDC_COPY_COUNT, IDC_COPY_END_RADIO, IDC_COPY_COUNT_RADIO,
                       IDC_CUT_TO_CLIPBOARD, IDC_PASTE_INSERT, IDC_PASTE_OVERWRITE, IDC_PASTE_TIMES,
                       IDC_PASTE_AS_TEXT}) {
            if (!d.hasControl(id)) continue;
            text[id] = d.get(id);
            on[id] = d.checked(id);
            enabled[id] = d.enabled(id);
        }
    }
};

// Each helper queues its answer before the key goes out. The key press runs the whole modal
// dialog, so by the time key() returns the dialog is closed and the answers are used up. Answers
// are taken in the order queued, so a test must queue them in the order the dialogs and boxes will
// appear.
class ClipboardTest : public EditorTest {
protected:
    // Dereferences the global unchecked, so it is for use while the fixture has the frame up.
    CHexWindow& ed() { return *theEditor; }

    // A fresh document: no selection, not modified, caret at offset 0.
    void document(const Bytes& b) {
        // The old selection goes first, so a range made for an earlier, perhaps longer, document
        // does not end up lying over the new bytes.
        ed().clearSelection();
        setBytes(b);
        // Cleared after the bytes are in place, so that nothing the loading did to the mark is
        // left. Tests must set the caret, the selection and overwriteMode after calling
        // document(), since it puts them back.
        ed().clearModified();
        ed().readOnly = 0;
        ed().overwriteMode = 0;
    }
    // Answers the next dialog: setup() on it, then OK.
    Dialog& ok(std::function<void(Dialog&)> setup = nullptr, Fields* seen = nullptr) {
        // The function and the pointer are captured by value because the action runs later, inside
        // key(), when ok() has long returned. What seen points to must live until then. Recording
        // comes before setup(), so Fields holds what the dialog proposed and not what the test
        // typed.
        return answer.next([setup, seen](Dialog& d) {
            if (seen) seen->record(d);
            if (setup) setup(d);
            d.press(IDC_OK);
        });
    }
    // Copy of [from, to] through Ctrl+C and its dialog as proposed.
    void copyRange(uint32_t from, uint32_t to) {
        // Both ends are inclusive: copyRange(0, 1) copies two bytes.
        ed().setSelection(from, to);
        ok();
        key('C', Ctrl);
        // Copy leaves the selection active, so it is dropped here to keep it out of whatever the
        // test does next.
        ed().clearSelection();
    }
    // Paste through Ctrl+V at the caret, with setup() on the dialog first.
    Dialog& paste(std::function<void(Dialog&)> setup = nullptr, Fields* seen = nullptr) {
        // The answer is queued before Ctrl+V, and its record stays valid after the dialog has
        // closed, so the caller can still check the title.
        Dialog& d = ok(setup, seen);
        key('V', Ctrl);
        return d;
    }
    // Asks for both signs of a change, the document's flag and the asterisk in the frame's title,
    // so a flag set without the title being refreshed counts as a failure.
    bool marked() { return ed().document.modified == 1 && title().find('*') != std::string::npos; }
};

// The focused control of a dialog is the one with this id.
bool focusOn(const Dialog& d, int id) { return GetFocus() == GetDlgItem(d.hwnd, id); }

// Must be called from inside a dialog's action, while the control still exists.
std::string viewerText(const Dialog& d) {
    HWND viewer = GetDlgItem(d.hwnd, IDC_PASTE_VIEWER);
    int length = GetWindowTextLengthA(viewer);
    // One extra character makes room for the terminator that GetWindowTextA writes; the resize to
    // its return value then drops it. For "hi" the buffer is 3 characters and the result 2; an
    // empty viewer gives an empty string.
    std::string text(size_t(length) + 1, '\0');
    text.resize(size_t(GetWindowTextA(viewer, &text[0], length + 1)));
    return text;
}

// Selects the line of the Paste dialog's format list that reads name, as a
// click does; its index, or -1 when the list has no such line.
int selectFormat(Dialog& p, const std::string& name) {
    std::vector<std::string> lines = p.items(IDC_PASTE_FORMATS);
    // The loop does not stop at a match, so with two equal lines the last one is selected.
    int line = -1;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == name) line = int(i);
    if (line >= 0) p.select(IDC_PASTE_FORMATS, line);
    return line;
}

// Builds what a CF_TEXT block should hold in full: "ab" becomes the three bytes 'a', 'b', 0.
std::vector<uint8_t> textBlock(const std::string& text) {
    std::vector<uint8_t> v(text.begin(), text.end());
    v.push_back(0);
    return v;
}

}  // namespace

// ---- the text writer ----

TEST_F(ClipboardTest, TextWriterGivesExactlyTheTextAndOneTerminator) {
    // crlf set to 1 puts a carriage return before each line feed without looking at what stands
    // there already, so "x\r\ny" gains a second one; with 0 the text goes through unchanged.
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
        // The writer returns 1 on success and 0 on failure. A failure stops the test here, since
        // the reads below would then show an older text.
        ASSERT_EQ(copyTextToClipboard(c.text, frame(), c.crlf), 1) << c.text;
        EXPECT_EQ(clipboardText(), c.expected) << c.text;
        std::vector<uint8_t> block;
        // The raw block is read as well because reading it as text would stop at the first zero
        // and hide extra bytes behind the terminator.
        ASSERT_TRUE(clipboardBytes(CF_TEXT, &block));
        EXPECT_EQ(block, textBlock(c.expected)) << "one terminator, nothing after it: " << c.text;
    }
    EXPECT_TRUE(answer.seen().empty());
}

TEST_F(ClipboardTest, TextWriterReportsABusyClipboardAndLeavesItAsItWas) {
    ASSERT_TRUE(setClipboardText(frame(), "before"));
    {
        // The inner scope decides how long the clipboard is held: the holder ends at the closing
        // brace, so the last check can read the clipboard again.
        ClipboardHolder holder;
        ASSERT_TRUE(holder.holding());
        auto& box = answer.next(IDOK);
        EXPECT_EQ(copyTextToClipboard("after", frame(), 0), 0);
        EXPECT_EQ(box.title, "Error");
        EXPECT_EQ(box.text, "Could not open clipboard!");
        EXPECT_EQ(box.icon, "error");
        // "<busy>" is what the harness returns when it cannot open the clipboard itself, which
        // shows that the holder still had it when the writer gave up.
        EXPECT_EQ(clipboardText(), "<busy>");
    }
    EXPECT_EQ(clipboardText(), "before");
}

// ---- the harness itself: raw bytes under any format come back exactly ----

TEST_F(ClipboardTest, RawBytesUnderRegisteredAndPredefinedFormats) {
    UINT registered = registerFormat("Velmor Test Binary");
    ASSERT_NE(registered, 0u);
    std::vector<uint8_t> binary = {0x01, 0x3C, 0x02, 0x00, 0x03};
    // Windows lists formats in the order they were placed, so the registered one must come back
    // first. The size check below is a lower bound because the system may add formats it can
    // convert from CF_DIB.
    ASSERT_TRUE(setClipboardData(frame(), {{registered, binary}, {CF_DIB, {1, 2, 3}}}));
    std::vector<uint8_t> back;
    ASSERT_TRUE(clipboardBytes(registered, &back));
    EXPECT_EQ(back, binary);
    std::vector<UINT> formats = clipboardFormats();
    ASSERT_GE(formats.size(), 2u);
    EXPECT_EQ(formats[0], registered);
    EXPECT_EQ(formats[1], UINT(CF_DIB));
    EXPECT_EQ(clipboardText(), "<no text>");
    // Three bytes are no real bitmap, so the clipboard is emptied and the block is not left for a
    // later test.
    ASSERT_TRUE(emptyClipboard(frame()));
}

// ---- Copy ----

TEST_F(ClipboardTest, CopyPutsEscapedTextAndProposesTheSelection) {
    // The selection covers offsets 0 and 1, so the count is 1 - 0 + 1 = 2. The zero byte cannot
    // stand in clipboard text and comes out as the tag <bh:00>, 0x41 stays the letter A, and 0x42
    // lies outside the range.
    document({0x00, 0x41, 0x42});
    ed().setSelection(1, 0);  // ends in either order
    Fields f;
    Dialog& d = ok(nullptr, &f);
    key('C', Ctrl);
    EXPECT_EQ(d.title, "Copy");
    EXPECT_EQ(f.text[IDC_COPY_START], "x0");
    EXPECT_EQ(f.text[IDC_COPY_END], "x1");
    EXPECT_EQ(f.text[IDC_COPY_COUNT], "2");
    EXPECT_EQ(clipboardText(), "<bh:00>A");
    std::vector<uint8_t> block;
    ASSERT_TRUE(clipboardBytes(CF_TEXT, &block));
    EXPECT_EQ(block, textBlock("<bh:00>A"));
    EXPECT_EQ(bytes(), (Bytes{0x00, 0x41, 0x42}));
    EXPECT_FALSE(ed().document.modified);
    EXPECT_TRUE(ed().selectionActive) << "Copy keeps the selection";
}

TEST_F(ClipboardTest, CopyWithoutSelectionProposesTheByteUnderTheCaret) {
    // 300 bytes put the last offset at 0x12B, so the caret at 0x12A is on a real byte. The offset
    // has a letter digit, which also pins the lower-case hex form with its x prefix.
    document(pattern(300));
    ed().caretOffset = 0x12A;
    Fields f;
    answer.next([&](Dialog& d) {
        f.record(d);
        d.press(IDCANCEL);
    });
    key('C', Ctrl);
    EXPECT_EQ(f.text[IDC_COPY_START], "x12a");
    EXPECT_EQ(f.text[IDC_COPY_END], "x12a");
    EXPECT_EQ(f.text[IDC_COPY_COUNT], "1");
    EXPECT_TRUE(f.on[IDC_COPY_END_RADIO]);
    EXPECT_FALSE(f.on[IDC_COPY_COUNT_RADIO]);
    EXPECT_EQ(f.text.count(IDC_CUT_TO_CLIPBOARD), 0u) << "Copy has no such box";
}

TEST_F(ClipboardTest, CopyRefusesRangesOutsideTheDocumentAndStaysOpen) {
    // The document has 100 bytes, so its last valid offset is x63. countForm tells whether second
    // is typed as a count or as an end offset. Start x63 with count 2 would reach x64, one past
    // the end, and 90 with count 20 would need 110 bytes. End 3 for start 5 is refused, while an
    // end exactly one below the start means an empty range and is accepted.
    struct Case {
        const char* start;
        const char* second;
        bool countForm;
        const char* message;
        int focus;
    } cases[] = {
        {"x63", "2", true, "Too much data to copy!", IDC_COPY_COUNT},    // L - 1, count 2
        {"x63", "x64", false, "Too much data to copy!", IDC_COPY_END},   // end offset L
        {"90", "20", true, "Too much data to copy!", IDC_COPY_COUNT},
        {"0", "99999999999", true, "Too much data to copy!", IDC_COPY_COUNT},
        {"5", "3", false, "Too much data to copy!", IDC_COPY_END},       // end two below the start
        {"0", "xffffffff", false, "Too much data to copy!", IDC_COPY_END},
        {"xz", "2", true, "There are invalid characters in a hex value!", IDC_COPY_START},
        {"1", "1q", false, "There are invalid characters in a value!", IDC_COPY_END},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.second);
        document(pattern(100));
        ASSERT_TRUE(setClipboardText(frame(), "kept"));
        // Capturing by reference works because the action runs inside the key() call of this same
        // round, while c is still alive.
        ok([&](Dialog& d) {
            d.set(IDC_COPY_START, c.start);
            d.check(c.countForm ? IDC_COPY_COUNT_RADIO : IDC_COPY_END_RADIO);
            d.set(c.countForm ? IDC_COPY_COUNT : IDC_COPY_END, c.second);
        });
        // Three answers are needed: the Copy dialog, the error box, and then the Copy dialog once
        // more, which the answerer meets again when the box is gone. The last one must cancel, or
        // key() would not return.
        Dialog& box = answer.next(IDOK);
        // The focus has to be read inside the action, because the dialog no longer exists once
        // key() returns.
        bool focused = false;
        Dialog& again = answer.next([&](Dialog& d) {
            focused = focusOn(d, c.focus);
            d.press(IDCANCEL);
        });
        key('C', Ctrl);
        EXPECT_EQ(box.title, "Error");
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(again.title, "Copy") << "the dialog stayed open";
        EXPECT_TRUE(focused);
        EXPECT_EQ(clipboardText(), "kept");
    }
}

// A text the clipboard could not take whole is refused with its limit,
// before any of it is made; the clipboard keeps what it had.
TEST_F(ClipboardTest, CopyPastTheClipboardsLimitIsRefusedAndSaysIt) {
    // Each of the nine rounds doubles the document, so 1 MiB grows to 2^20 * 2^9 bytes, which is
    // 512 MiB.
    document(pattern(1u << 20));
    // 512 MiB of shared pieces: no byte is copied.
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(ed().document.copy(0, ed().document.size(), ed().document.size()));
    ASSERT_EQ(ed().document.size(), uint64_t(512) << 20);
    ASSERT_TRUE(setClipboardText(nullptr, "before"));
    // The first range is the whole document, the second is 300 MiB plus one byte. Both lie inside
    // the document, so the refusal comes from the clipboard's limit and not from the range check.
    for (uint64_t last : {(uint64_t(512) << 20) - 1, uint64_t(300) << 20}) {
        SCOPED_TRACE(last);
        ed().setSelection(0, last);
        ok();
        Dialog& box = answer.next(IDOK);
        key('C', Ctrl);
        EXPECT_EQ(box.text, kClipboardLimitText);
        EXPECT_EQ(box.icon, "error");
        EXPECT_EQ(clipboardText(), "before");
        // Drops answers that were not used, so that they cannot answer a dialog of the next round.
        answer.clear();
    }
}

TEST_F(ClipboardTest, CopyAcceptsTheLastByteAndTheEmptyRange) {
    // The last byte differs from all others, so a "z" on the clipboard proves that offset x63 was
    // the one copied.
    Bytes hundred(100, 'a');
    hundred[99] = 'z';
    document(hundred);
    ok([](Dialog& d) {
        d.set(IDC_COPY_START, "x63");
        d.check(IDC_COPY_COUNT_RADIO);
        d.set(IDC_COPY_COUNT, "1");
    });
    key('C', Ctrl);
    EXPECT_EQ(clipboardText(), "z");
    // Something other than an empty text is put there first; otherwise a Copy that did nothing
    // would pass the check below.
    ASSERT_TRUE(setClipboardText(frame(), "x"));
    // End exactly one below the start: the empty text.
    ok([](Dialog& d) {
        // The count is end - start + 1, here 9 - 10 + 1 = 0. No radio button is pressed, since the
        // dialog proposes the end offset form.
        d.set(IDC_COPY_START, "10");
        d.set(IDC_COPY_END, "9");
    });
    key('C', Ctrl);
    EXPECT_EQ(clipboardText(), "");
    EXPECT_FALSE(ed().document.modified);
}

// ---- Cut and Delete ----

TEST_F(ClipboardTest, CutCopiesThenRemovesAndDeleteOnlyRemoves) {
    // The caret starts on the low nibble of offset 4 so that two effects can be told apart:
    // removing offsets 1 and 2 keeps the number 4, which is the end slot of the four bytes left,
    // but puts the nibble back to 0.
    document({'a', 'b', 'c', 'd', 'e', 'f'});
    ed().caretOffset = 4;
    ed().caretLowNibble = 1;
    ed().setSelection(1, 2);
    Fields cutFields, deleteFields;
    Dialog& cut = ok(nullptr, &cutFields);
    key('X', Ctrl);
    EXPECT_EQ(cut.title, "Cut");
    EXPECT_TRUE(cutFields.on[IDC_CUT_TO_CLIPBOARD]);
    EXPECT_EQ(bytes(), (Bytes{'a', 'd', 'e', 'f'}));
    EXPECT_EQ(clipboardText(), "bc");
    EXPECT_FALSE(ed().selectionActive);
    EXPECT_EQ(ed().caretOffset, 4) << "the caret offset is kept";
    EXPECT_EQ(ed().caretLowNibble, 0u);
    EXPECT_TRUE(marked());

    // With no selection, Delete proposes the byte under the caret, here the 'f' at offset 3.
    ed().caretOffset = 3;
    Dialog& del = ok(nullptr, &deleteFields);
    key(VK_DELETE);
    EXPECT_EQ(del.title, "Delete");
    EXPECT_FALSE(deleteFields.on[IDC_CUT_TO_CLIPBOARD]);
    EXPECT_EQ(bytes(), (Bytes{'a', 'd', 'e'}));
    EXPECT_EQ(clipboardText(), "bc") << "Delete leaves the clipboard alone";
    EXPECT_EQ(ed().caretOffset, 3) << "now the end slot";
}

TEST_F(ClipboardTest, TheCopyBoxDecidesWhetherCutAndDeleteCopy) {
    // Cut and Delete each run with the box set against its default. Cut with the box off removes
    // 'a' and leaves "before" on the clipboard; Delete with the box on copies 'b' and then removes
    // it.
    document({'a', 'b', 'c', 'd'});
    ASSERT_TRUE(setClipboardText(frame(), "before"));
    ed().caretOffset = 0;
    ok([](Dialog& d) { d.check(IDC_CUT_TO_CLIPBOARD, false); });
    key('X', Ctrl);
    EXPECT_EQ(bytes(), (Bytes{'b', 'c', 'd'}));
    EXPECT_EQ(clipboardText(), "before");
    ok([](Dialog& d) { d.check(IDC_CUT_TO_CLIPBOARD, true); });
    key(VK_DELETE);
    EXPECT_EQ(bytes(), (Bytes{'c', 'd'}));
    EXPECT_EQ(clipboardText(), "b");
}

// The copy must come before the removal: if the clipboard cannot be opened, the bytes exist
// nowhere else, so the removal has to be given up. The selection must survive too, so the user can
// simply try again.
TEST_F(ClipboardTest, CutWithTheClipboardHeldElsewhereRemovesNothing) {
    const Bytes original = pattern(64);
    document(original);
    ed().setSelection(10, 20);
    ed().caretOffset = 20;
    // Held until the end of the test, which is why nothing here reads the clipboard.
    ClipboardHolder holder;
    ASSERT_TRUE(holder.holding());
    ok();
    Dialog& box = answer.next(IDOK);
    key('X', Ctrl);
    EXPECT_EQ(box.text, "Could not open clipboard!");
    EXPECT_EQ(box.icon, "error");
    EXPECT_EQ(bytes(), original);
    EXPECT_TRUE(ed().selectionActive);
    EXPECT_EQ(ed().selectionAnchor, 10u);
    EXPECT_EQ(ed().selectionEnd, 20);
    EXPECT_FALSE(ed().document.modified);
}

TEST_F(ClipboardTest, CutAndDeleteRefuseTheEndSlotWithTheirOwnWords) {
    for (bool cut : {true, false}) {
        document(pattern(16));
        // Offset 15 is the last of 16 bytes, so a count of 2 would take in the end slot at offset
        // 16, which holds no byte.
        ed().caretOffset = 15;
        ok([](Dialog& d) {
            d.check(IDC_COPY_COUNT_RADIO);
            d.set(IDC_COPY_COUNT, "2");
        });
        Dialog& box = answer.next(IDOK);
        // The refusal leaves the dialog open, so a third answer has to close it.
        answer.next(IDCANCEL);
        key(cut ? 'X' : VK_DELETE, cut ? Ctrl : None);
        EXPECT_EQ(box.text, cut ? "Too much data to cut!" : "Too much data to delete!");
        EXPECT_EQ(bytes(), pattern(16));
    }
}

// A count of 0 passes the range check and goes through as a successful removal, so the mark is set
// although no byte has changed.
TEST_F(ClipboardTest, RemovingNothingStillMarksTheDocument) {
    document({1, 2, 3});
    ed().caretOffset = 1;
    ok([](Dialog& d) {
        d.check(IDC_COPY_COUNT_RADIO);
        d.set(IDC_COPY_COUNT, "0");
    });
    key(VK_DELETE);
    EXPECT_EQ(bytes(), (Bytes{1, 2, 3}));
    EXPECT_TRUE(marked());
}

TEST_F(ClipboardTest, ARefusedRemovalIsReportedAndTheBytesStay) {
    document({1, 2, 3, 4});
    // Refused after document(), because filling the store needs memory as well. The gates belong
    // to the store and not to this test, so they must be lifted again before anything else changes
    // a document.
    refuseStoreMemory(true);
    ok();
    Dialog& box = answer.next(IDOK);
    key(VK_DELETE);
    refuseStoreMemory(false);
    EXPECT_EQ(box.text, "Could not delete data!");
    EXPECT_EQ(bytes(), (Bytes{1, 2, 3, 4}));
}

// ---- Paste ----

TEST_F(ClipboardTest, CopyOrCutThenPasteGivesBackEveryByte) {
    // The samples cover every byte value in both orders, text that looks like tags, a tag cut off
    // at the end, and mixed bytes. Literal '<' characters matter most, since an unescaped one
    // could be taken for the start of a tag when pasted.
    std::vector<Bytes> samples;
    Bytes all(256), reversed(256);
    for (int i = 0; i < 256; ++i) all[size_t(i)] = uint8_t(i), reversed[size_t(i)] = uint8_t(255 - i);
    samples.push_back(all);
    samples.push_back(reversed);
    const std::string tagLike = "if (a<b) x <bh:41> <bd:65> <<>> a<b<bh:4";
    samples.push_back(Bytes(tagLike.begin(), tagLike.end()));
    // A fixed start value gives the same bytes on each run, so a failure can be repeated. The
    // unsigned arithmetic wraps at 32 bits by definition.
    uint32_t x = 12345;
    for (int n : {1, 7, 100, 999}) {
        Bytes b(static_cast<size_t>(n));
        for (auto& v : b) {
            x = x * 1103515245u + 12345u;
            v = (x >> 16) % 3 == 0 ? uint8_t('<') : uint8_t(x >> 24);  // many '<'
        }
        samples.push_back(b);
    }
    for (const Bytes& sample : samples) {
        SCOPED_TRACE(sample.size());
        document(sample);
        // The end offset is inclusive, so a sample needs at least one byte: for an empty one,
        // size() - 1 would wrap round.
        copyRange(0, uint32_t(sample.size() - 1));
        document({});
        paste();
        EXPECT_EQ(bytes(), sample) << "through Copy";
        // The paste left the caret behind the last byte, and Cut keeps the caret's offset. It is
        // moved to 0 first, so that it is still valid once the document is empty and the second
        // paste ends exactly at sample.size().
        ed().caretOffset = 0;
        ed().setSelection(0, uint32_t(sample.size() - 1));
        ok();
        key('X', Ctrl);
        EXPECT_TRUE(bytes().empty());
        paste();
        EXPECT_EQ(bytes(), sample) << "through Cut";
        EXPECT_EQ(ed().caretOffset, int32_t(sample.size()));
    }
}

// The same clipboard text is pasted twice. Decoded, "<bh:00>A" gives the two original bytes; with
// the box checked it gives its eight characters.
TEST_F(ClipboardTest, PasteDecodesOrTakesTheTextAsItIs) {
    document({0x00, 0x41});
    copyRange(0, 1);
    document({});
    Dialog& d = paste();
    EXPECT_EQ(d.title, "Paste");
    EXPECT_EQ(bytes(), (Bytes{0x00, 0x41}));
    document({});
    paste([](Dialog& p) { p.check(IDC_PASTE_AS_TEXT); });
    const std::string text = "<bh:00>A";
    EXPECT_EQ(bytes(), Bytes(text.begin(), text.end()));
}

TEST_F(ClipboardTest, PasteRepeatsInsertsAndOverwrites) {
    ASSERT_TRUE(setClipboardText(frame(), "ab"));
    document({'x', 'y'});
    ed().caretOffset = 1;
    ed().overwriteMode = 0;
    Fields f;
    // Three copies of two bytes go in at offset 1, so the caret ends at 1 + 3 * 2 = 7. The Fields
    // were recorded before "3" was set, which is why the proposed count below reads "1".
    paste([](Dialog& p) { p.set(IDC_PASTE_TIMES, "3"); }, &f);
    EXPECT_TRUE(f.on[IDC_PASTE_INSERT]) << "the mode follows the editor's";
    EXPECT_EQ(f.text[IDC_PASTE_TIMES], "1");
    EXPECT_FALSE(f.on[IDC_PASTE_AS_TEXT]);
    EXPECT_EQ(bytes(), (Bytes{'x', 'a', 'b', 'a', 'b', 'a', 'b', 'y'}));
    EXPECT_EQ(ed().caretOffset, 7);
    EXPECT_TRUE(marked());

    // Overwrite of 4 bytes: 2 before the end is refused, 4 before is not.
    ASSERT_TRUE(setClipboardText(frame(), "WXYZ"));
    // Overwriting cannot lengthen the document: from offset 8 four bytes would end at 12, past the
    // 10 there are, while from offset 6 they end exactly at 10. overwriteMode is set after
    // document(), which resets it.
    document(pattern(10));
    ed().overwriteMode = 1;
    ed().caretOffset = 8;
    bool overwriteChecked = false;
    ok([&](Dialog& p) { overwriteChecked = p.checked(IDC_PASTE_OVERWRITE); });
    // No answer is queued for another Paste dialog after the box, unlike in the tests where a
    // wrong field keeps the dialog open.
    Dialog& box = answer.next(IDOK);
    key('V', Ctrl);
    EXPECT_TRUE(overwriteChecked);
    EXPECT_EQ(box.text, "Not enough space to write data!");
    EXPECT_EQ(bytes(), pattern(10));
    EXPECT_FALSE(ed().document.modified);
    ed().caretOffset = 6;
    paste();
    Bytes expected = pattern(10);
    std::copy(std::begin("WXYZ"), std::begin("WXYZ") + 4, expected.begin() + 6);
    EXPECT_EQ(bytes(), expected);
    EXPECT_EQ(ed().caretOffset, 10) << "on the end slot";
    ed().overwriteMode = 0;
}

TEST_F(ClipboardTest, PasteZeroTimesChangesNothingButTheMark) {
    ASSERT_TRUE(setClipboardText(frame(), "ab"));
    document({1, 2});
    ed().caretOffset = 1;
    // Zero copies count as a successful paste, not as a failure: no byte goes in and the caret
    // stays, but the document is marked.
    paste([](Dialog& p) { p.set(IDC_PASTE_TIMES, "0"); });
    EXPECT_EQ(bytes(), (Bytes{1, 2}));
    EXPECT_EQ(ed().caretOffset, 1);
    EXPECT_TRUE(marked());
}

TEST_F(ClipboardTest, NonTextFormatsArePastedWholeAndUndecoded) {
    UINT binary = registerFormat("Velmor Test Binary");
    // The 0x3C would be looked at as a possible tag if the block were treated as text, and a last
    // byte taken for a terminator would be missing from the result.
    const Bytes raw = {0x01, 0x3C, 0x02, 0x03};  // '<' and a last byte that is no terminator
    ASSERT_TRUE(setClipboardData(frame(), {{binary, raw}, {CF_DIB, {9, 8, 7}}}));
    document({});
    std::vector<std::string> lines;
    int selected = -1;
    bool textChoice = true;
    paste([&](Dialog& p) {
        lines = p.items(IDC_PASTE_FORMATS);
        selected = p.selection(IDC_PASTE_FORMATS);
        textChoice = p.enabled(IDC_PASTE_AS_TEXT);
    });
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Velmor Test Binary") << "registered formats show their own name";
    EXPECT_EQ(lines[1], "CF_DIB");
    EXPECT_EQ(selected, 0) << "no CF_TEXT: the first line";
    EXPECT_FALSE(textChoice) << "decoding is no choice for binary data";
    EXPECT_EQ(bytes(), raw);

    // The second line, chosen as a click does; 1119 checked changes nothing.
    document({});
    paste([](Dialog& p) {
        // select() also sends LBN_SELCHANGE, as a click would. Setting the list's selection alone
        // sends no notice, so the dialog would not hear of the choice.
        p.select(IDC_PASTE_FORMATS, 1);
        p.check(IDC_PASTE_AS_TEXT);
    });
    EXPECT_EQ(bytes(), (Bytes{9, 8, 7}));
}

TEST_F(ClipboardTest, TextEndsAtItsFirstZeroAndTheViewerShowsIt) {
    Bytes block = {'h', 'i', 0};
    // The block is 64 bytes long, but the text ends at its third byte, so two bytes are shown and
    // pasted.
    block.resize(64, 0);
    ASSERT_TRUE(setClipboardData(frame(), CF_TEXT, block));
    document({});
    std::string shown;
    std::vector<std::string> lines;
    paste([&](Dialog& p) {
        shown = viewerText(p);
        lines = p.items(IDC_PASTE_FORMATS);
    });
    EXPECT_EQ(shown, "hi");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "CF_TEXT");
    EXPECT_EQ(bytes(), (Bytes{'h', 'i'}));

    // 100 KiB without any zero byte (a registered format: the system
    // leaves it as it is, where it may terminate a text format itself):
    // all of it is shown, nothing beyond.
    UINT raw = registerFormat("Velmor Test Unterminated");
    ASSERT_TRUE(setClipboardData(frame(), raw, Bytes(100 * 1024, 'q')));
    answer.next([&](Dialog& p) {
        shown = viewerText(p);
        p.press(IDCANCEL);
    });
    key('V', Ctrl);
    // The size is checked on its own and the contents through EXPECT_TRUE, so a failure does not
    // print 100 KiB of text.
    EXPECT_EQ(shown.size(), 100u * 1024);
    EXPECT_TRUE(shown == std::string(100 * 1024, 'q'));
}

TEST_F(ClipboardTest, ABitmapIsListedButGivesNoData) {
    ASSERT_TRUE(setClipboardBitmap(frame(), "shown"));
    document({1, 2});
    std::string shownText, shownBitmap;
    // The line is checked after key() and not inside the action: a failing ASSERT there would
    // leave just the lambda, before the button is pressed, and the dialog would stay open.
    int bitmapLine = -1;
    answer.next([&](Dialog& p) {
        // The text is read before and after the bitmap is chosen, because keeping the old text can
        // only be told from showing nothing if there was some text to begin with.
        shownText = viewerText(p);
        bitmapLine = selectFormat(p, "CF_BITMAP");
        shownBitmap = viewerText(p);
        p.press(IDC_OK);
    });
    Dialog& box = answer.next(IDOK);
    key('V', Ctrl);
    EXPECT_EQ(shownText, "shown");
    ASSERT_GE(bitmapLine, 0);
    EXPECT_EQ(shownBitmap, "shown") << "the viewer keeps its text";
    EXPECT_EQ(box.text, "Could not get data from clipboard!");
    EXPECT_EQ(bytes(), (Bytes{1, 2}));
    EXPECT_FALSE(ed().document.modified);
}

TEST_F(ClipboardTest, OtherHandleFormatsAreListedButGiveNoData) {
    // A palette and an enhanced metafile are handles like a bitmap: never
    // sized, locked or pasted, whatever the system makes of them.
    for (UINT format : {UINT(CF_PALETTE), UINT(CF_ENHMETAFILE)}) {
        // The name comes from the program's own function, so it is the spelling to look for in the
        // dialog's list.
        char name[kFormatNameSize];
        clipboardFormatName(format, name);
        SCOPED_TRACE(name);
        ASSERT_TRUE(setClipboardObject(frame(), format, "shown"));
        document({1, 2});
        std::string shownFormat;
        int line = -1;
        answer.next([&](Dialog& p) {
            line = selectFormat(p, name);
            shownFormat = viewerText(p);
            p.press(IDC_OK);
        });
        Dialog& box = answer.next(IDOK);
        key('V', Ctrl);
        ASSERT_GE(line, 0) << "listed";
        EXPECT_EQ(shownFormat, "shown") << "the viewer keeps its text";
        EXPECT_EQ(box.text, "Could not get data from clipboard!");
        EXPECT_EQ(bytes(), (Bytes{1, 2}));
        EXPECT_FALSE(ed().document.modified);
    }
}

TEST_F(ClipboardTest, AMetafilePictureIsPastedAsItsBlockOnly) {
    // CF_METAFILEPICT is a memory block (the picture's header, holding a
    // metafile handle): its bytes are what is pasted, nothing beyond them.
    ASSERT_TRUE(setClipboardObject(frame(), CF_METAFILEPICT));
    Bytes block;
    ASSERT_TRUE(clipboardBytes(CF_METAFILEPICT, &block, frame()));
    // A lower bound, since the system may hand out a block larger than the structure that was
    // asked for.
    ASSERT_GE(block.size(), sizeof(METAFILEPICT));
    document({7});
    int line = -1;
    paste([&](Dialog& p) {
        line = selectFormat(p, "CF_METAFILEPICT");
    });
    ASSERT_GE(line, 0) << "listed";
    const Bytes pasted = bytes();
    ASSERT_EQ(pasted.size(), block.size() + 1) << "the block, then the byte that was there";
    METAFILEPICT header;
    // Copied out because a byte vector's data is no METAFILEPICT object and need not be aligned
    // for one.
    std::memcpy(&header, pasted.data(), sizeof(header));
    EXPECT_EQ(header.mm, MM_ANISOTROPIC);
    EXPECT_EQ(header.xExt, 1000);
    EXPECT_EQ(header.yExt, 2000);
    EXPECT_EQ(pasted.back(), 7);
    EXPECT_TRUE(marked());
}

TEST_F(ClipboardTest, EmptyOrUnrenderedFormatsGiveNoDataAndChangeNothing) {
    // A window of the test's own as the clipboard owner: it renders nothing
    // when a format announced without data is asked for.
    HWND owner = CreateWindowA("STATIC", "owner", 0, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(owner);
    // Registered formats show their own names in the list, so two names keep the empty and the
    // promised case apart.
    const UINT empty = registerFormat("Velmor Test Empty"), promised = registerFormat("Velmor Test Promised");
    const struct {
        const char* name;
        UINT format;
        bool unrendered;  // announced without data; else a block of size 0
    } cases[] = {
        {"Velmor Test Empty", empty, false},
        {"CF_TEXT", CF_TEXT, false},
        {"Velmor Test Promised", promised, true},
        {"CF_TEXT", CF_TEXT, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.unrendered ? " unrendered" : " of size 0"));
        // CF_DIB with real bytes stands beside the tested format. If the program fell back to
        // another format when it got no data, 9, 8, 7 would turn up in the document.
        bool placed = c.unrendered ? setClipboardUnrendered(owner, c.format, {CF_DIB, {9, 8, 7}})
                                   : setClipboardData(frame(), {{c.format, {}}, {CF_DIB, {9, 8, 7}}});
        if (!placed) {
            // Wine refuses blocks of size 0 (Windows may take them).
            std::printf("[   NOTE   ] the system refused %s of size 0\n", c.name);
            // A refusal by the system means this case cannot be set up here, so it is noted and
            // skipped and does not count as a failure.
            continue;
        }
        document({1, 2});
        ed().caretOffset = 1;
        int line = -1;
        std::string shown;
        answer.next([&](Dialog& p) {
            line = selectFormat(p, c.name);
            shown = viewerText(p);
            p.press(IDC_OK);
        });
        Dialog& box = answer.next(IDOK);
        key('V', Ctrl);
        ASSERT_GE(line, 0) << "listed";
        EXPECT_TRUE(shown.empty() || shown == "Error: Invalid format.") << shown;
        EXPECT_EQ(box.text, "Could not get data from clipboard!");
        EXPECT_EQ(bytes(), (Bytes{1, 2}));
        EXPECT_EQ(ed().caretOffset, 1);
        EXPECT_FALSE(ed().document.modified);
    }
    // Emptied while the owner window still exists, so that it no longer owns announced formats
    // when it is destroyed.
    emptyClipboard(frame());
    DestroyWindow(owner);
}

TEST_F(ClipboardTest, TextWithoutTerminatorIsPastedToTheBlocksEnd) {
    // 8-bit text blocks of exactly their characters, no zero byte at the end.
    // Wine ends a CF_TEXT block with a zero in its last byte itself, but
    // leaves CF_DSPTEXT as it is.
    const struct {
        // In "x<bh:41><bh:4" the x stays, <bh:41> becomes 0x41, the letter A, and the unfinished
        // tag gives nothing, which makes 2 bytes. Taken as text, the same block gives all of its
        // 13 characters.
        UINT format;
        const char* text;
        bool asText;
        Bytes expected;
    } cases[] = {
        {CF_DSPTEXT, "abc", false, {'a', 'b', 'c'}},
        {CF_DSPTEXT, "x<bh:41><bh:4", false, {'x', 'A'}},  // a tag cut off by the block's end is dropped
        {CF_DSPTEXT, "x<bh:41><bh:4", true, {'x', '<', 'b', 'h', ':', '4', '1', '>', '<', 'b', 'h', ':', '4'}},
        {CF_DSPTEXT, "<", false, {}},
        {CF_DSPTEXT, "<bh:ff><bh:00>", false, {0xFF, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        ASSERT_TRUE(setClipboardData(frame(), c.format, Bytes(text.begin(), text.end())));
        Bytes block;
        ASSERT_TRUE(clipboardBytes(c.format, &block, frame()));
        // The case means something only if the block really has no zero at its end, so this is
        // checked before the paste.
        ASSERT_EQ(block, Bytes(text.begin(), text.end())) << "the system left the block unterminated";
        // The 5 marks where the document's old contents begin: the caret is at 0, so the pasted
        // bytes must stand right before it, and any byte read beyond the block would push in
        // between.
        document({5});
        std::string shown;
        paste([&](Dialog& p) {
            shown = viewerText(p);
            if (c.asText) p.check(IDC_PASTE_AS_TEXT);
        });
        EXPECT_EQ(shown, text) << "the viewer ends with the block";
        Bytes expected = c.expected;
        expected.push_back(5);
        EXPECT_EQ(bytes(), expected);
        EXPECT_EQ(ed().caretOffset, int32_t(c.expected.size()));
    }

    // CF_TEXT: whatever the system leaves of the block, and nothing beyond it.
    ASSERT_TRUE(setClipboardData(frame(), CF_TEXT, Bytes{'a', 'b', 'c'}));
    Bytes block;
    ASSERT_TRUE(clipboardBytes(CF_TEXT, &block, frame()));
    ASSERT_LE(block.size(), 3u);
    // The expected text is worked out from the block as the system left it. If its last byte was
    // replaced with a zero the paste gives "ab", and if it was left alone it gives "abc".
    Bytes expected(block.begin(), std::find(block.begin(), block.end(), uint8_t(0)));
    document({});
    paste();
    EXPECT_EQ(bytes(), expected);
}

TEST_F(ClipboardTest, FailedPastesChangeNothing) {
    // The text is two bytes long, so 4294967295 copies would need 8589934590 bytes, more than 32
    // bits can count, while 99999999999 does not fit 32 bits even as a count. Both must end in the
    // message and not in a wrapped, smaller size.
    struct Case {
        const char* name;
        const char* times;
        bool gate;
        const char* message;
    } cases[] = {
        {"growth refused", "3", true, "Could not allocate enough memory!"},
        {"total beyond 32 bits", "4294967295", false, "Could not allocate enough memory!"},
        {"count beyond 32 bits", "99999999999", false, "Could not allocate enough memory!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(setClipboardText(frame(), "ab"));
        document(pattern(20));
        ed().caretOffset = 5;
        ok([&](Dialog& p) {
            p.set(IDC_PASTE_TIMES, c.times);
            // Refused from inside the action, after document() has had the memory it needs, so
            // that the paste is the first to be turned down.
            if (c.gate) refuseStoreMemory(true);
        });
        Dialog& box = answer.next(IDOK);
        key('V', Ctrl);
        // Lifted in each round, also where it was not set, so the next document() can fill the
        // store.
        refuseStoreMemory(false);
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(bytes(), pattern(20));
        EXPECT_EQ(ed().caretOffset, 5);
        EXPECT_FALSE(ed().document.modified);
    }
}

TEST_F(ClipboardTest, OkWithTheClipboardHeldElsewhereChangesNothing) {
    ASSERT_TRUE(setClipboardText(frame(), "ab"));
    document({1});
    std::unique_ptr<ClipboardHolder> holder;
    // The dialog has already read its list when the clipboard is taken away, so the failure comes
    // from the read after OK. The holder lives outside the action because it must still hold the
    // clipboard when OK is carried out.
    ok([&](Dialog&) { holder.reset(new ClipboardHolder); });
    Dialog& box = answer.next(IDOK);
    key('V', Ctrl);
    ASSERT_TRUE(holder && holder->holding());
    holder.reset();
    EXPECT_EQ(box.text, "Could not open clipboard!");
    EXPECT_EQ(bytes(), Bytes{1});
}

TEST_F(ClipboardTest, NoFormatSelectedIsRefusedAndTheDialogStays) {
    ASSERT_TRUE(setClipboardText(frame(), "ab"));
    document({});
    // An index of -1 removes the selection, and the list box sends no notice of it, so the dialog
    // has to find out for itself when OK is pressed.
    ok([](Dialog& p) { SendDlgItemMessageA(p.hwnd, IDC_PASTE_FORMATS, LB_SETCURSEL, WPARAM(-1), 0); });
    Dialog& box = answer.next(IDOK);
    bool listFocused = false;
    answer.next([&](Dialog& p) {
        listFocused = focusOn(p, IDC_PASTE_FORMATS);
        p.press(IDCANCEL);
    });
    key('V', Ctrl);
    EXPECT_EQ(box.text, "You have to select a clipboard format first!");
    EXPECT_TRUE(listFocused);
    EXPECT_TRUE(bytes().empty());
}

// Lets the messages of a clipboard change arrive while a dialog's action runs.
void settle() {
    // Ten rounds with a pause of 5 ms give notices from other windows and threads about 50 ms to
    // arrive. PeekMessage also delivers messages sent from other threads, which do not pass
    // through the queue.
    for (int i = 0; i < 10; ++i) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        Sleep(5);
    }
}

TEST_F(ClipboardTest, TheOpenDialogFollowsClipboardChangesAndKeepsTheChain) {
    ASSERT_TRUE(setClipboardText(frame(), "first"));
    document({});
    ClipboardViewer other;  // joined before the dialog: after it in the chain
    ASSERT_NE(other.window(), nullptr);
    std::vector<std::string> before, changed, emptied;
    std::string shownChanged, shownEmptied;
    int noticesWhileOpen = 0;
    answer.next([&](Dialog& p) {
        before = p.items(IDC_PASTE_FORMATS);
        // Counted from here, so notices from before the dialog's action do not count.
        int start = other.notices();
        UINT binary = registerFormat("Velmor Test Binary");
        // The binary format is placed first, so CF_TEXT is on the second line. A viewer showing
        // "second" therefore proves that the dialog looked for CF_TEXT and did not just take the
        // first line.
        setClipboardData(frame(), {{binary, {1, 2}}, {CF_TEXT, textBlock("second")}});
        settle();
        changed = p.items(IDC_PASTE_FORMATS);
        shownChanged = viewerText(p);
        emptyClipboard(frame());  // another window empties it: no box
        settle();
        emptied = p.items(IDC_PASTE_FORMATS);
        shownEmptied = viewerText(p);
        noticesWhileOpen = other.notices() - start;
        p.press(IDCANCEL);
    });
    key('V', Ctrl);
    EXPECT_EQ(answer.seen().size(), 1u) << "no box from a clipboard change";
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before[0], "CF_TEXT");
    ASSERT_GE(changed.size(), 2u);
    EXPECT_EQ(changed[0], "Velmor Test Binary");
    EXPECT_EQ(changed[1], "CF_TEXT");
    EXPECT_EQ(shownChanged, "second") << "CF_TEXT chosen again and shown";
    EXPECT_TRUE(emptied.empty());
    EXPECT_EQ(shownEmptied, "Error: Invalid format.");
    // One notice for the new contents and one for the emptying. The dialog stands before this
    // viewer in the chain, so both reached it only because the dialog passed them on.
    EXPECT_EQ(noticesWhileOpen, 2) << "the next viewer heard of both changes";
    int after = other.notices();
    // By now the dialog has left the chain. A further change must still reach the other viewer,
    // once and not twice.
    ASSERT_TRUE(setClipboardText(frame(), "third"));
    settle();
    EXPECT_EQ(other.notices(), after + 1) << "the chain holds after the dialog closed";
}

// Kept outside the test because the gate's lambda captures nothing and needs a place to count.
int storeRequests = 0;

TEST_F(ClipboardTest, AThousandCopiesAskTheStoreForMemoryOnce) {
    ASSERT_TRUE(setClipboardText(frame(), "abc"));
    const Bytes original = pattern(1000);
    document(original);
    ed().caretOffset = 500;
    storeRequests = 0;
    ok([](Dialog& p) {
        p.set(IDC_PASTE_TIMES, "1000");
        // The comparison is true for each request, so this gate counts without refusing. It is set
        // inside the action so that the memory taken by document() is not counted.
        pieces::setRoomGate([](uint64_t) { return ++storeRequests > 0; });
    });
    key('V', Ctrl);
    // Also takes the counting gate away again, as it puts null in place of both gates.
    refuseStoreMemory(false);
    EXPECT_EQ(storeRequests, 1);
    Bytes expected(original.begin(), original.begin() + 500);
    for (int i = 0; i < 1000; ++i) expected.insert(expected.end(), {'a', 'b', 'c'});
    expected.insert(expected.end(), original.begin() + 500, original.end());
    EXPECT_TRUE(bytes() == expected);
    // 500 + 1000 * 3 = 3500, the offset just after the last copy.
    EXPECT_EQ(ed().caretOffset, 3500);
}

TEST_F(ClipboardTest, RefreshWithTheClipboardHeldElsewhereSaysSoAndKeepsTheList) {
    ASSERT_TRUE(setClipboardText(frame(), "ab"));
    document({7});
    // Declared outside the actions because it spans two of them: the first takes the clipboard and
    // presses Refresh, the box then reports the failure, and the last action releases it once the
    // list has been read.
    std::unique_ptr<ClipboardHolder> holder;
    std::vector<std::string> before, after;
    answer.next([&](Dialog& p) {
        before = p.items(IDC_PASTE_FORMATS);
        holder.reset(new ClipboardHolder);
        p.press(IDC_PASTE_REFRESH);
    });
    Dialog& box = answer.next(IDOK);
    answer.next([&](Dialog& p) {
        after = p.items(IDC_PASTE_FORMATS);
        holder.reset();
        p.press(IDCANCEL);
    });
    key('V', Ctrl);
    EXPECT_EQ(box.text, "Could not open clipboard!");
    EXPECT_FALSE(before.empty());
    // A failed refresh must not clear the list first and fill it later, or it would be empty here.
    EXPECT_EQ(after, before);
    EXPECT_EQ(bytes(), Bytes{7});
}

TEST_F(ClipboardTest, AnotherThreadEmptyingTheClipboardEmptiesTheListWithoutABox) {
    ASSERT_TRUE(setClipboardText(frame(), "ab"));
    document({});
    std::vector<std::string> before, whileHeld, after;
    std::string shown;
    answer.next([&](Dialog& p) {
        before = p.items(IDC_PASTE_FORMATS);
        ClipboardHolder holder;
        // Emptied on the holder's own thread, since that is the one that has the clipboard open; a
        // call from this thread would fail.
        holder.onHolder([] { EmptyClipboard(); });
        settle();
        whileHeld = p.items(IDC_PASTE_FORMATS);
        holder.release();  // its CloseClipboard tells the viewers
        settle();
        after = p.items(IDC_PASTE_FORMATS);
        shown = viewerText(p);
        p.press(IDCANCEL);
    });
    key('V', Ctrl);
    // The one dialog seen is Paste itself. A change made elsewhere is nothing the user asked for,
    // so it must not raise a box, in contrast to a failed Refresh.
    EXPECT_EQ(answer.seen().size(), 1u) << "no box";
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(whileHeld, before) << "nothing changes while the other thread holds it";
    EXPECT_TRUE(after.empty());
    EXPECT_EQ(shown, "Error: Invalid format.");
}
