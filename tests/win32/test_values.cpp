// The value tools, Append Bytes, Move/Copy and the hexdump export through the
// real keys, dialogs, message boxes, clipboard and files.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/Clipboard.h"
#include "harness/Clipboard.h"
#include "harness/Harness.h"
#include "harness/StoreMemory.h"
#include "resources/resource.h"
#include "tools/EnterDecimal.h"

using namespace harness;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Clicks a check box or radio button as the mouse does: the dialog hears of
// it before this returns.
void click(Dialog& d, int id) { SendMessageA(GetDlgItem(d.hwnd, id), BM_CLICK, 0, 0); }

// GetFocus reports a window of the calling thread, so this has to run inside an answer handler
// while the dialog is still open; with no focus there the result is 0, which matches no control.
int focusedId() { return GetDlgCtrlID(GetFocus()); }

// Fixture for commands that open modal dialogs. A test first queues its answers in the order the
// dialogs will appear, then sends the key that starts the command, and checks results once the key
// returns. Locals captured by reference in a handler are therefore filled during the key call and
// must outlive it.
class Values : public EditorTest {
protected:
    CHexWindow& ed() { return *theEditor; }
    void start(const Bytes& data, uint32_t caret = 0) {
        setBytes(data);
        ed().caretOffset = int32_t(caret);
        // Cleared after the bytes are set, so that a later check of the modified flag sees the
        // effect of the command under test alone.
        ed().clearModified();
        // 1 reads and writes the low byte first, 0 the high byte first: in four bytes the value 1
        // is 01 00 00 00 with 1 and 00 00 00 01 with 0. Tests that need the other order change it
        // after this call.
        ed().binaryMode = 1;
    }
    // Queues what a refusal looks like: the box (its text recorded), then the
    // dialog again, where the focused field is recorded and Cancel pressed.
    void expectRefusal(std::string* box, int* focus) {
        // The pointers are stored now and written later, so the variables behind them must live
        // until the key call is over. Call this after queuing the handler that fills in the
        // dialog, since answers are used in order.
        answer.next([box](Dialog& b) {
            *box = b.text;
            b.press(IDOK);
        });
        // The focus is read before Cancel closes the dialog, because it is the sole trace of which
        // field was refused.
        answer.next([focus](Dialog& d) {
            *focus = focusedId();
            d.press(IDCANCEL);
        });
    }
    // Presses OK and waits for it here: for refusals without a box, after
    // which the answerer would not see the same dialog again. Records the
    // focused field and cancels.
    static void okThenCancel(Dialog& d, int* focus) {
        // SendMessage returns after the dialog has handled the click, so the focus has already
        // moved when the next line reads it.
        SendMessageA(d.hwnd, WM_COMMAND, MAKEWPARAM(IDC_OK, BN_CLICKED), LPARAM(GetDlgItem(d.hwnd, IDC_OK)));
        *focus = focusedId();
        d.press(IDCANCEL);
    }
};


}  // namespace

// ---- Modify Bits ----

TEST_F(Values, ModifyBitsShowsTheByteAndWritesTheBoxes) {
    Bytes data(30, 0);
    // 0xA5 is 1010 0101 in binary, a pattern that is not the same read backwards with its bits
    // inverted by mistake; as a signed byte it is 165 - 256 = -91.
    data[26] = 0xA5;
    start(data, 26);
    std::vector<bool> boxes;
    std::string offset, before, after;
    answer.next([&](Dialog& d) {
        // The ids run from the highest bit to the lowest: 1055 is bit 7 (0x80) and 1062 is bit 0.
        for (int id = 1055; id <= 1062; ++id) boxes.push_back(d.checked(id));
        offset = d.get(1068);
        before = d.get(1067);
        // Unchecks bit 7, so 0xA5 becomes 0x25, or 37 both signed and unsigned. The text is read
        // again before OK, which shows that it follows the boxes and does not wait for the dialog
        // to close.
        click(d, 1055);
        after = d.get(1067);
        d.press(IDC_OK);
    });
    key('B', Ctrl);
    EXPECT_EQ(boxes, (std::vector<bool>{true, false, true, false, false, true, false, true}));
    EXPECT_EQ(offset, "26=0x1a");
    EXPECT_EQ(before, "0xa5,  Signed -91,  Unsigned 165");
    EXPECT_EQ(after, "0x25,  Signed 37,  Unsigned 37");
    EXPECT_EQ(bytes()[26], 0x25);
    EXPECT_EQ(ed().document.modified, 1u);
    EXPECT_EQ(title(), "Velmor - [Untitled]*");
}

TEST_F(Values, ModifyBitsOkWithoutChangeStillMarksAndCancelDoesNot) {
    struct Case {
        uint8_t byte;
        const char* text;
    };
    // Both bytes have the top bit set, where the two readings differ: 0xFF is 255 or -1, and 0x80
    // is 128 or -128, the lowest signed byte.
    for (const Case& c : {Case{0xFF, "0xff,  Signed -1,  Unsigned 255"}, Case{0x80, "0x80,  Signed -128,  Unsigned 128"}}) {
        for (int button : {IDC_OK, IDCANCEL}) {
            start({0x11, c.byte}, 1);
            std::string shown;
            answer.next([&](Dialog& d) {
                shown = d.get(1067);
                d.press(button);
            });
            key('B', Ctrl);
            EXPECT_EQ(shown, c.text);
            EXPECT_EQ(bytes(), (Bytes{0x11, c.byte}));
            // The bytes are equal after either button, so the flag is what tells them apart: OK
            // counts as a change even when it writes the same value.
            EXPECT_EQ(ed().document.modified, button == IDC_OK ? 1u : 0u) << int(c.byte) << " " << button;
        }
    }
}

// ---- Enter Decimal ----

TEST_F(Values, EnterDecimalWritesSaturatedValuesInTheChosenOrder) {
    struct Case {
        uint32_t binaryMode;
        int size;  // radio button
        const char *value, *offset, *times;
        Bytes expected;  // of a 20-byte document of zeros, from offset 14
    };
    // Buttons 1071, 1072 and 1073 choose one, two and four bytes. A value too big for its size
    // becomes the largest one: 70000 in two bytes gives FF FF, where wrapping would give 0x1170.
    // Offsets and values are decimal unless they start with x, so x10 and 16 are the same place,
    // and x13 is 19, the last byte.
    const Case cases[] = {
        {1, 1072, "70000", "x10", "2", {0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},  // ends on the last byte
        {0, 1073, "1", "16", "1", {0, 0, 0, 0, 0, 1}},
        {1, 1073, "1", "16", "1", {0, 0, 1, 0, 0, 0}},
        {0, 1072, "x1234", "14", "3", {0x12, 0x34, 0x12, 0x34, 0x12, 0x34}},
        {1, 1071, "300", "x13", "1", {0, 0, 0, 0, 0, 0xFF}},
        {1, 1071, "4294967296", "x13", "1", {0, 0, 0, 0, 0, 0xFF}},  // never wrapped to 0
        {1, 1073, "4294967295", "16", "1", {0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        // The caret stands at 3, away from the offsets written to, so the check further down
        // proves that writing elsewhere leaves it alone.
        start(Bytes(20, 0), 3);
        ed().binaryMode = c.binaryMode;
        answer.next([&](Dialog& d) {
            click(d, c.size);
            d.set(1017, c.value);
            d.set(1048, c.offset);
            d.set(1016, c.times);
            d.press(IDC_OK);
        });
        key('D', Ctrl);
        EXPECT_EQ(answer.pending(), 0u) << c.value;
        // Fourteen untouched zeros and the six bytes of the case make up the full 20, so the
        // comparison also catches a write before the offset or a change of length.
        Bytes expected(14, 0);
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(bytes(), expected) << c.value << " " << c.offset;
        EXPECT_EQ(ed().document.modified, 1u);
        EXPECT_EQ(ed().caretOffset, 3);
        // Drops what the case left behind, so that an answer unused after a failure is not given
        // to the next case's dialog.
        answer.clear();
    }
}

TEST_F(Values, EnterDecimalRefusals) {
    struct Case {
        int size;
        const char *value, *offset, *times;
        const char* box;  // "" when the field only gets the focus back
        int focus;        // 0: the dialog closes
    };
    const char* noCount = "Number of times must be greater then 0!";
    // The limits are met from just outside: two bytes at x13 would end at 21 of 20, and so would
    // five single bytes from x10. 1073741824 times four bytes is 2^32, which is 0 in 32 bits and
    // would seem to fit. A count of 2147483648 is one past the largest signed 32-bit number and is
    // refused like a negative one.
    const Case cases[] = {
        {1071, "1", "x0", "0", noCount, 1016},
        {1071, "1", "x0", "", noCount, 1016},
        {1071, "1", "x0", "-5", noCount, 1016},
        {1071, "1", "x0", "2147483648", noCount, 1016},
        {1071, "1", "", "1", "You have to enter an offset first!", 1048},
        {1071, "1", "xffffffff", "1", "", 1048},
        {1071, "1", "x1g", "1", "There are invalid characters in a hex value!", 1048},
        {1071, "1-", "x0", "1", "There are invalid characters in a value!", 1017},
        {1073, "9999999999", "x0", "1", "", 1017},
        {1072, "1", "x13", "1", "There is not enough place to write decimal!", 0},
        {1071, "1", "x10", "5", "There is not enough place to write decimals!", 0},
        {1073, "1", "x0", "1073741824", "There is not enough place to write decimals!", 0},
    };
    for (const Case& c : cases) {
        start(Bytes(20, 0x33));
        std::string box;
        // Stays 0 when the dialog closes after the box, since no handler records a focus then;
        // that is the value such cases expect.
        int focus = 0;
        answer.next([&](Dialog& d) {
            click(d, c.size);
            d.set(1017, c.value);
            d.set(1048, c.offset);
            d.set(1016, c.times);
            // With a box expected the press must not wait here, because the box needs the next
            // queued answer; without one, the refusal is checked inside this same handler.
            if (*c.box) d.press(IDC_OK);
            else okThenCancel(d, &focus);
        });
        // The dialog does not come back after these boxes, so the box alone is queued. Queuing the
        // dialog as well would leave an answer pending and fail the check below.
        if (c.focus == 0) {
            answer.next([&](Dialog& b) {
                box = b.text;
                b.press(IDOK);
            });
        } else if (*c.box) {
            expectRefusal(&box, &focus);
        }
        key('D', Ctrl);
        EXPECT_EQ(answer.pending(), 0u) << c.value << " " << c.offset << " " << c.times;
        EXPECT_EQ(box, c.box) << c.value << " " << c.offset << " " << c.times;
        EXPECT_EQ(focus, c.focus) << c.value << " " << c.offset << " " << c.times;
        EXPECT_EQ(bytes(), Bytes(20, 0x33));
        EXPECT_EQ(ed().document.modified, 0u);
        answer.clear();
    }
}

TEST_F(Values, EnterDecimalProposesTheValueAtTheCaretThatOkWritesBack) {
    struct Case {
        Bytes data;
        uint32_t caret, binaryMode;
        unsigned size;
        const char* field;
    };
    // The proposed number depends on size and byte order: 00 01 is 256 low byte first and 1 high
    // byte first. In the last case the missing bytes count as zero, so 12 34 is read as
    // 0x12340000, which is 305397760.
    const Case cases[] = {
        {{0x00, 0x01, 0x00, 0x00}, 0, 1, 1, "0"},       // a byte, not the 256 of four bytes
        {{0x00, 0x01, 0x00, 0x00}, 0, 1, 2, "256"},
        {{0x00, 0x01, 0x00, 0x00}, 0, 0, 2, "1"},
        {{0x00, 0x00, 0x00, 0x80}, 0, 1, 4, "2147483648"},  // unsigned: accepted by its own OK
        {{0xFF, 0xFF, 0xFF, 0xFF}, 0, 1, 4, "4294967295"},
        {{0x00, 0x12, 0x34}, 1, 0, 4, "305397760"},        // two bytes left: 12 34 00 00
    };
    for (const Case& c : cases) {
        start(c.data, c.caret);
        ed().binaryMode = c.binaryMode;
        std::string field, offset, times;
        answer.next([&](Dialog& d) {
            field = d.get(1017);
            offset = d.get(1048);
            times = d.get(1016);
            // OK is pressed where the value fits. Four bytes from offset 1 of a three-byte
            // document do not, so that case cancels after reading the fields.
            if (c.size != 4 || c.data.size() - c.caret >= 4) d.press(IDC_OK);
            else d.press(IDCANCEL);
        });
        // The size is an argument of this call, so the test opens the dialog directly; pump then
        // handles the messages still queued.
        showEnterDecimal(ed().tools(), c.size);
        pump();
        EXPECT_EQ(field, c.field);
        EXPECT_EQ(offset, c.caret ? "x1" : "x0");
        EXPECT_EQ(times, "1");
        // Unchanged bytes after OK show that the proposed text is read back to the value it came
        // from, in the same byte order.
        EXPECT_EQ(bytes(), c.data) << c.field;
        EXPECT_EQ(answer.pending(), 0u) << c.field;
        answer.clear();
    }
}

// ---- Floating point value ----

TEST_F(Values, FloatValueShowsBothReadingsAndCopiesThemWithCrLf) {
    // Low byte first these are 0x3FF0000000000000, the double 1.0, whose first four bytes are all
    // zero and make the float 0.
    start({0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
    // Starting from an empty clipboard means the text found later can only have been put there by
    // this command.
    ASSERT_TRUE(emptyClipboard(frame()));
    // The reference is filled in when the box appears, so its title, icon and text are read after
    // the key call.
    Dialog& box = answer.next(IDYES);
    key('P', Ctrl);
    EXPECT_EQ(box.title, "Floating Point Value");
    EXPECT_EQ(box.icon, "information");
    EXPECT_EQ(box.text, "Float Value:\n0.000000\n\nDouble Value:\n1\n\nDo you want to copy the above text to clipboard?\n");
    // The copy leaves out the closing question and turns each line feed of the box into CR LF.
    const std::string copied = "Float Value:\r\n0.000000\r\n\r\nDouble Value:\r\n1";
    EXPECT_EQ(clipboardText(frame()), copied);
    std::vector<uint8_t> wide;
    ASSERT_TRUE(clipboardBytes(CF_UNICODETEXT, &wide, frame()));
    std::string narrow;
    // The text is UTF-16 with the low byte first, so it is walked two bytes at a time up to the
    // zero unit that ends it. Taking the low byte is enough because the expected text is plain
    // ASCII.
    for (size_t i = 0; i + 1 < wide.size() && (wide[i] || wide[i + 1]); i += 2) narrow += char(wide[i]);
    EXPECT_EQ(narrow, copied);

    // Big endian, three bytes short of a double; No leaves the clipboard alone.
    start({0x40, 0x49, 0x0F, 0xDB, 0x00});
    // Has to follow start, which sets the order back to 1. High byte first, 40 49 0F DB is the
    // float nearest to pi.
    ed().binaryMode = 0;
    Dialog& second = answer.next(IDNO);
    key('P', Ctrl);
    EXPECT_EQ(second.text, "Float Value:\n3.141593\n\nDouble Value: Not enough space to read!\n\n"
                           "Do you want to copy the above text to clipboard?\n");
    EXPECT_EQ(clipboardText(frame()), copied);
    EXPECT_EQ(ed().document.modified, 0u);
}

// ---- Append Bytes ----

TEST_F(Values, AppendBytes) {
    struct Case {
        const char *count, *value;
        Bytes expected;
        const char* box;
    };
    // Here a value is cut to its low byte, not saturated as in Enter Decimal: 300 is 0x12C and
    // appends 0x2C. A count of 0 is accepted, and still marks the document as modified.
    const Case cases[] = {
        {"3", "xff", {0x41, 0xFF, 0xFF, 0xFF}, ""},
        {"0", "xff", {0x41}, ""},
        {"2", "300", {0x41, 0x2C, 0x2C}, ""},
        {"4294967295", "x1", {0x41}, "Not enough free memory avaible!"},  // would wrap the size
        {"2147483647", "x1", {0x41}, "Not enough free memory avaible!"},
    };
    for (const Case& c : cases) {
        start({0x41}, 0);
        std::string limit;
        answer.next([&](Dialog& d) {
            d.set(1074, c.count);
            d.set(1075, c.value);
            d.press(IDC_OK);
        });
        std::string box;
        // Queued only when a box is expected. A box that fails to appear leaves its answer
        // pending, which the check after the key reports.
        if (*c.box) answer.next([&](Dialog& b) {
                box = b.text;
                b.press(IDOK);
            });
        key('Q', Ctrl);
        EXPECT_EQ(answer.pending(), 0u) << c.count;
        EXPECT_EQ(bytes(), c.expected) << c.count;
        EXPECT_EQ(box, c.box) << c.count;
        EXPECT_EQ(ed().document.modified, *c.box ? 0u : 1u) << c.count;
        EXPECT_EQ(ed().caretOffset, 0);
        answer.clear();
    }
    // The store cannot grow.
    start({0x41}, 1);
    answer.next([](Dialog& d) {
        d.set(1074, "100");
        d.press(IDC_OK);
    });
    Dialog& box = answer.next(IDOK);
    // Refusal is switched on after the document is set up and off again right after the key, so
    // that it hits the command and not the store's work in other steps.
    refuseStoreMemory(true);
    key('Q', Ctrl);
    refuseStoreMemory(false);
    EXPECT_EQ(box.text, "Not enough free memory avaible!");
    EXPECT_EQ(bytes(), Bytes{0x41});
    EXPECT_EQ(ed().document.modified, 0u);
}

// ---- Move/Copy ----

TEST_F(Values, MoveAndCopy) {
    struct Case {
        const char *offset, *count;
        int operation, mode;
        const char* distance;
        std::string expected;
        int caret;
    };
    // 1142 moves and 1141 copies; 1049 counts the distance forward from the offset, 1050 backward,
    // and 1051 takes it as the new offset itself. For a move the target is where the block starts
    // in the result: BCDE from 1 moved forward by 1 gives A F BCDE, starting at 2. The caret ends
    // on the block's new start.
    const Case cases[] = {
        {"x0", "2", 1142, 1049, "1", "CABDEF", 1},
        {"x0", "2", 1141, 1049, "0", "ABABCDEF", 0},
        {"x4", "2", 1142, 1050, "4", "EFABCD", 0},
        {"x4", "2", 1141, 1051, "x1", "AEFBCDEF", 1},
        {"1", "3", 1141, 1049, "2", "ABCBCDDEF", 3},  // the copy goes inside the block
        {"x1", "4", 1142, 1049, "1", "AFBCDE", 2},
        {"x0", "6", 1142, 1049, "0", "ABCDEF", 0},  // a + len = L
    };
    for (const Case& c : cases) {
        // No case has 5 as its target, so the caret check cannot pass just because the caret
        // stayed put.
        start(bytesOf("ABCDEF"), 5);
        answer.next([&](Dialog& d) {
            d.set(1048, c.offset);
            d.set(1074, c.count);
            click(d, c.operation);
            click(d, c.mode);
            d.set(1075, c.distance);
            d.press(IDC_OK);
        });
        key('M', Ctrl);
        EXPECT_EQ(answer.pending(), 0u) << c.expected;
        EXPECT_EQ(bytes(), bytesOf(c.expected));
        EXPECT_EQ(ed().caretOffset, c.caret) << c.expected;
        EXPECT_EQ(ed().document.modified, 1u);
        answer.clear();
    }
}

TEST_F(Values, MoveCopyRefusalsChangeNothing) {
    struct Case {
        const char *offset, *count;
        int mode;
        const char* distance;
        const char* box;
        int focus;
    };
    // With six bytes, two from x5 would end at 7, and a move of two to 5 would end at 7 as well.
    // Going back 5 from x4 gives -1, and x80000000 is negative as a signed 32-bit number, so both
    // get the message about a too small offset.
    const Case cases[] = {
        {"x0", "0", 1049, "1", "Number of bytes must be greater than 0!", 1074},
        {"x5", "2", 1049, "0", "Too much data to copy!", 1074},
        {"x4", "2", 1050, "5", "The new offset must be greater than 0!", 1075},
        {"x0", "2", 1051, "6", "The new offset is out of range!", 1075},
        {"x0", "2", 1051, "5", "The new offset is out of range!", 1075},
        {"x0", "2", 1051, "x80000000", "The new offset must be greater than 0!", 1075},
        {"x0", "1", 1049, "xFFFFFFFA", "The new offset is out of range!", 1075},  // 32 bits would give a target of 0
        {"x0", "1", 1049, "xffffffff", "", 1075},
        {"-1", "1", 1049, "0", "There are invalid characters in a value!", 1048},
    };
    for (const Case& c : cases) {
        start(bytesOf("ABCDEF"), 1);
        std::string box;
        int focus = 0;
        answer.next([&](Dialog& d) {
            d.set(1048, c.offset);
            d.set(1074, c.count);
            click(d, 1142);
            click(d, c.mode);
            d.set(1075, c.distance);
            if (*c.box) d.press(IDC_OK);
            else okThenCancel(d, &focus);
        });
        if (*c.box) expectRefusal(&box, &focus);
        key('M', Ctrl);
        EXPECT_EQ(answer.pending(), 0u) << c.distance;
        EXPECT_EQ(box, c.box) << c.offset << " " << c.count << " " << c.distance;
        EXPECT_EQ(focus, c.focus) << c.offset << " " << c.count << " " << c.distance;
        EXPECT_EQ(bytes(), bytesOf("ABCDEF"));
        EXPECT_EQ(ed().document.modified, 0u);
        EXPECT_EQ(ed().caretOffset, 1);
        answer.clear();
    }
}

TEST_F(Values, MoveCopyStartsFromTheSelectionAndAFailedCopyChangesNothing) {
    start(bytesOf("0123456789ABCDEF"), 0);
    // The selection runs backwards, yet the dialog proposes its lower end x8 and the count 11 - 8
    // + 1 = 4, as both ends belong to it.
    ed().setSelection(11, 8);
    std::string offset, count, distance;
    bool copy = false, add = false;
    answer.next([&](Dialog& d) {
        offset = d.get(1048);
        count = d.get(1074);
        distance = d.get(1075);
        copy = d.checked(1141) && !d.checked(1142);
        add = d.checked(1049) && !d.checked(1050) && !d.checked(1051);
        // Only the offset and distance are replaced; the count of 4 and the forward mode stay as
        // proposed. So 0123 moves to offset 8, behind 456789AB.
        d.set(1048, "x0");
        click(d, 1142);
        d.set(1075, "x8");
        d.press(IDC_OK);
    });
    key('M', Ctrl);
    EXPECT_EQ(offset, "x8");
    EXPECT_EQ(count, "4");
    EXPECT_EQ(distance, "x0");
    EXPECT_TRUE(copy);
    EXPECT_TRUE(add);
    EXPECT_EQ(bytes(), bytesOf("456789AB0123CDEF"));  // the bytes at 0..3, not the selected ones
    EXPECT_EQ(ed().selectionActive, 0u);
    EXPECT_EQ(ed().caretOffset, 8);

    // A move or a copy that cannot get the store's memory changes nothing.
    for (int operation : {1142, 1141}) {
        start(bytesOf("ABCDEF"), 0);
        answer.next([&](Dialog& d) {
            d.set(1074, "2");
            click(d, operation);
            d.set(1075, "2");
            d.press(IDC_OK);
        });
        std::string box;
        answer.next([&](Dialog& b) {
            box = b.text;
            b.press(IDOK);
        });
        refuseStoreMemory(true);
        key('M', Ctrl);
        refuseStoreMemory(false);
        EXPECT_EQ(answer.pending(), 0u);
        // The two operations report the same lack of memory with different texts, so the expected
        // one depends on the button.
        EXPECT_EQ(box, operation == 1142 ? "Not enough free memory avaible!" : "Could not insert new data!");
        EXPECT_EQ(bytes(), bytesOf("ABCDEF"));
        EXPECT_EQ(ed().document.modified, 0u);
        EXPECT_EQ(ed().caretOffset, 0);
        answer.clear();
    }
}

namespace {

// The progress dialog (hidden between operations) and what it last showed.
std::string progressText(int id) {
    HWND dlg = FindWindowA("#32770", "Opening in progress ...");
    char text[64] = {};
    if (dlg) GetDlgItemTextA(dlg, id, text, sizeof(text));
    return text;
}


// Compares size and content in one go. getSize is one more than the number of bytes held, hence
// the + 1. The whole document is copied out, so with large blocks this needs as much memory again.
bool storeHolds(const CDocument& store, const Bytes& expected) {
    Bytes held(size_t(store.size()));
    store.read(0, held.size(), held.data());
    return store.getSize() == expected.size() + 1 && held == expected;
}

}  // namespace

// A move or copy of a large block rotates or shares pieces: it is done at
// once, with no progress dialog, as one undoable step that undo takes back.
TEST_F(Values, LongMoveAndCopyAreDoneAtOnceAndUndoneAsOneStep) {
    const uint32_t mib = 1u << 20;
    const Bytes doc = pattern(192 * mib, 3);
    // 64 MiB from 0 to 128 MiB: a rotation of the whole document.
    Bytes moved = doc;
    std::rotate(moved.begin(), moved.begin() + 64 * mib, moved.end());
    // Then 64 MiB from x100 copied to x10.
    Bytes copied = moved;
    // The source range lies in moved, a different vector from the one being inserted into, so a
    // reallocation of copied cannot invalidate it.
    copied.insert(copied.begin() + 0x10, moved.begin() + 0x100, moved.begin() + 0x100 + 64 * mib);
    struct Case {
        const char* name;
        std::function<void(Dialog&)> fill;
        // Points to the expected bytes instead of holding them, since they are 192 and 256 MiB
        // long.
        const Bytes* after;
        int32_t caret;
    } cases[] = {
        {"move",
         [](Dialog& d) {
             d.set(1048, "x0");
             d.set(1074, "67108864");
             click(d, 1142);
             click(d, 1049);
             // x8000000 is 134217728, or 128 MiB, and the count 67108864 is 64 MiB, so the moved
             // block ends exactly at the end of the 192 MiB document.
             d.set(1075, "x8000000");
             d.press(IDC_OK);
         },
         &moved, int32_t(128 * mib)},
        {"copy",
         [](Dialog& d) {
             d.set(1048, "x100");
             d.set(1074, "67108864");
             click(d, 1141);
             click(d, 1051);
             d.set(1075, "x10");
             d.press(IDC_OK);
         },
         &copied, 0x10},
    };
    // Set up once, outside the loop: the copy works on the result of the move, and both steps must
    // remain in the history for the undo checks.
    start(doc, 5);
    size_t steps = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer.next(c.fill);
        key('M', Ctrl);
        EXPECT_EQ(answer.pending(), 0u);
        EXPECT_EQ(answer.seen().size(), 1u);  // the dialog alone: no progress, no box
        answer.clear();
        EXPECT_TRUE(storeHolds(ed().document, *c.after));
        EXPECT_EQ(ed().document.modified, 1u);
        EXPECT_EQ(ed().caretOffset, c.caret);
        EXPECT_EQ(ed().document.history().undoCount(), ++steps);
    }
    // Undo runs newest first, so the first one removes the copy and gives the moved document, and
    // the second gives the original. The modified flag is then clear again and nothing is left to
    // undo.
    key('Z', Ctrl);
    EXPECT_TRUE(storeHolds(ed().document, moved));
    key('Z', Ctrl);
    EXPECT_TRUE(storeHolds(ed().document, doc));
    EXPECT_EQ(ed().document.modified, 0u);
    EXPECT_FALSE(ed().document.canUndo());
}

// ---- Hexdump export ----

namespace {

// The last line is padded so that its characters line up: sixteen digit pairs with their gaps take
// 50 columns and three spaces follow, while four pairs take 11, leaving 42 to fill. No line break
// ends the text.
const std::string kTwentyDump =
    "0000000   30 31 32 33  34 35 36 37  38 39 41 42  43 44 45 46   0123456789ABCDEF\r\n"
    "0000010   47 48 49 4a" + std::string(42, ' ') + "GHIJ";

}  // namespace

TEST_F(Values, HexdumpToTheClipboard) {
    start(bytesOf("0123456789ABCDEFGHIJ"), 0);
    ed().bytesPerLine = 16;
    ed().setSelection(19, 0);  // backwards: the same text
    std::string from, to;
    bool clipboard = false, view = false;
    answer.next([&](Dialog& d) {
        from = d.get(1090);
        to = d.get(1091);
        clipboard = d.checked(1094);
        view = d.checked(1093);
        d.press(IDC_OK);
    });
    Dialog& done = answer.next(IDOK);
    key('H', Ctrl | Shift);
    EXPECT_EQ(from, "x13");
    EXPECT_EQ(to, "x0");
    EXPECT_TRUE(clipboard);
    EXPECT_TRUE(view);
    EXPECT_EQ(done.text, "Hexdump copied to clipboard!");
    EXPECT_EQ(clipboardText(frame()), kTwentyDump);

    // One line of digits; a block opened with file offsets.
    ed().clearSelection();
    ed().caretOffset = 20;  // the end slot: the last byte is proposed
    answer.next([&](Dialog& d) {
        from = d.get(1090);
        // The end is left as proposed, so x10 to x13 gives the last four bytes, both ends
        // included. Button 1092 then writes bare digits with no offsets, gaps or characters.
        d.set(1090, "x10");
        click(d, 1092);
        d.press(IDC_OK);
    });
    answer.next(IDOK);
    key('H', Ctrl | Shift);
    EXPECT_EQ(from, "x13");
    EXPECT_EQ(clipboardText(frame()), "4748494a");

    // The dialog still takes offsets within the document; the block's start is added for the
    // printed column alone. x8 prints as ffffff8 and the next row as 10000000, so the column grows
    // from seven digits to eight where needed.
    ed().document.partialOffset = 0x0FFFFFF0u;
    ed().showFileOffsets = 1;
    ed().bytesPerLine = 8;
    answer.next([&](Dialog& d) {
        d.set(1090, "x8");
        d.set(1091, "x11");
        d.press(IDC_OK);
    });
    answer.next(IDOK);
    key('H', Ctrl | Shift);
    EXPECT_EQ(clipboardText(frame()),
              "ffffff8   38 39 41 42  43 44 45 46   89ABCDEF\r\n10000000   47 48" + std::string(22, ' ') + "GH");
    EXPECT_EQ(ed().document.modified, 0u);
}

TEST_F(Values, HexdumpRefusalsAndABusyClipboard) {
    start(bytesOf("0123456789"), 0);
    struct Case {
        const char *from, *to;
        const char* box;
        int focus;
    };
    // The document has ten bytes, so 9 is the last valid offset and the decimal 10 is the first
    // one refused. Each refusal returns the focus to the field at fault, 1090 for the start or
    // 1091 for the end.
    const Case cases[] = {
        {"x10", "x0", "The start offset is out of range!", 1090},
        {"x0", "10", "The end offset is out of range!", 1091},
        {"x0", "xfffffffe", "The end offset is out of range!", 1091},
        {"q", "x0", "There are invalid characters in a value!", 1090},
    };
    for (const Case& c : cases) {
        answer.next([&](Dialog& d) {
            d.set(1090, c.from);
            d.set(1091, c.to);
            d.press(IDC_OK);
        });
        std::string box;
        int focus = 0;
        expectRefusal(&box, &focus);
        key('H', Ctrl | Shift);
        EXPECT_EQ(box, c.box) << c.from << " " << c.to;
        EXPECT_EQ(focus, c.focus) << c.from << " " << c.to;
        answer.clear();
    }

    // Put there by no window of the program's, so that nobody has to be asked
    // when the other thread opens the clipboard.
    ASSERT_TRUE(setClipboardText(nullptr, "before"));
    std::unique_ptr<ClipboardHolder> holder(new ClipboardHolder);
    ASSERT_TRUE(holder->holding());
    answer.next(IDC_OK);
    Dialog& box = answer.next(IDOK);
    key('H', Ctrl | Shift);
    EXPECT_EQ(box.text, "Could not open clipboard!");
    EXPECT_EQ(answer.pending(), 0u);
    EXPECT_EQ(answer.seen().size(), 2u);  // and no "copied" notice after it
    // The holder must let go first, or reading the clipboard on the next line could not open it
    // either.
    holder->release();
    EXPECT_EQ(clipboardText(frame()), "before");
}

TEST_F(Values, HexdumpTooLargeForTheClipboardIsRefused) {
    // 60 MiB at one byte per line: 18 characters a byte, past the 256 MiB
    // the clipboard takes.
    start(Bytes(60u << 20, 0x41), 0);
    // A line is 7 digits of offset, 3 spaces, 2 digits, 3 spaces, the character and CR LF, 18 in
    // all, so the dump would be about 1080 MiB.
    ed().bytesPerLine = 1;
    ASSERT_TRUE(setClipboardText(nullptr, "before"));
    answer.next([](Dialog& d) {
        d.set(1090, "x0");
        // x3bfffff is 60 MiB less one, the last byte of the document, so the range is valid and
        // the refusal comes from the size of the text.
        d.set(1091, "x3bfffff");
        d.press(IDC_OK);
    });
    Dialog& box = answer.next(IDOK);
    key('H', Ctrl | Shift);
    EXPECT_EQ(box.text, kClipboardLimitText);
    EXPECT_EQ(box.icon, "error");
    EXPECT_EQ(answer.pending(), 0u);
    EXPECT_EQ(answer.seen().size(), 2u);
    EXPECT_EQ(clipboardText(frame()), "before");
}

TEST_F(Values, HexdumpToAFile) {
    TempDir dir;
    const std::string target = dir.path("dump.txt");
    // The file exists beforehand so that choosing it brings up the question about replacing it,
    // which needs its own answer in the queue.
    dir.write("dump.txt", bytesOf("old contents"));
    start(bytesOf("0123456789ABCDEFGHIJ"), 0);
    ed().bytesPerLine = 16;
    answer.next([&](Dialog& d) {
        d.set(1090, "x0");
        d.set(1091, "x13");
        click(d, 1095);
        d.press(IDC_OK);
    });
    std::string proposed;
    answer.next([&](Dialog& d) {
        proposed = d.get(1148);
        d.set(1148, target);
        d.press(IDOK);
    });
    answer.next(IDYES);  // replace the file
    Dialog& saved = answer.next(IDOK);
    key('H', Ctrl | Shift);
    EXPECT_EQ(proposed, "Hexdump.txt");
    EXPECT_EQ(saved.text, "Hexdump saved to file!");
    EXPECT_EQ(TempDir::read(target), bytesOf(kTwentyDump));
    EXPECT_EQ(answer.pending(), 0u);

    // A cancelled file choice writes nothing and says nothing.
    answer.next([&](Dialog& d) {
        click(d, 1095);
        d.press(IDC_OK);
    });
    answer.next(IDCANCEL);
    key('H', Ctrl | Shift);
    EXPECT_EQ(answer.pending(), 0u);
    // The answers are not cleared between the two exports: four dialogs from the first, then the
    // export dialog and the file choice of the second.
    EXPECT_EQ(answer.seen().size(), 6u);
    EXPECT_EQ(TempDir::read(target), bytesOf(kTwentyDump));
}

TEST_F(Values, CancelledHexdumpExportKeepsTheOldFile) {
    TempDir dir;
    const std::string target = dir.path("dump.txt");
    dir.write("dump.txt", bytesOf("old contents"));
    // Large enough for the export to show its progress dialog, whose Cancel button is pressed
    // below; x1ffffff is the last byte of these 32 MiB.
    start(pattern(32u << 20), 0);
    answer.next([&](Dialog& d) {
        d.set(1090, "x0");
        d.set(1091, "x1ffffff");
        click(d, 1095);
        d.press(IDC_OK);
    });
    answer.next([&](Dialog& d) {
        d.set(1148, target);
        d.press(IDOK);
    });
    answer.next(IDYES);
    Dialog& progress = answer.next(IDC_PROGRESS_CANCEL);
    key('H', Ctrl | Shift);
    EXPECT_TRUE(progress.seen);
    EXPECT_EQ(answer.pending(), 0u);
    // The export dialog, the file choice, the question about replacing and the progress dialog.
    EXPECT_EQ(answer.seen().size(), 4u);  // no notice after the cancel
    // Replacing was already confirmed, yet the old contents must survive, so an export may not
    // touch the target before it is complete.
    EXPECT_EQ(TempDir::read(target), bytesOf("old contents"));
    // Nothing but the old file is left in the folder.
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(dir.path("*").c_str(), &found);
    int files = 0;
    if (find != INVALID_HANDLE_VALUE) {
        do {
            // The search also returns the entries . and .., which are directories and must not be
            // counted.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    EXPECT_EQ(files, 1);
}
