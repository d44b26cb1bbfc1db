// Status bar texts, grouping and bits, and the mapping of clicks to targets.
#include <gtest/gtest.h>

#include <vector>

#include "shell/StatusText.h"
#include "shell/TitleText.h"

using namespace status;

namespace {

// Fills the static document and spans, then returns a State that points at them. They are static
// so that the pointer stays valid after the return. Each call overwrites them, so an earlier State
// then reads the newer document: use one State at a time. Five bytes give size 6, with offset 5 as
// the end slot.
State stateFor(const std::vector<uint8_t>& doc, uint32_t caret) {
    static std::vector<uint8_t> bytes;
    static CMemorySpans spans;
    bytes = doc;
    spans = CMemorySpans(bytes, 1);  // one byte a span: the values read across borders
    State s;
    s.bytes = &spans;
    s.size = uint32_t(bytes.size()) + 1;  // with the end slot
    s.caretOffset = caret;
    return s;
}

// With every character 6 pixels wide, a pixel position is the text's start plus 6 times the
// character index, so the click tables below can be worked out by hand.
const Measure sixPixels = [](const char*, size_t n) { return int(6 * n); };

}  // namespace

TEST(StatusFormat, GroupedAndBits) {
    EXPECT_EQ(formatGrouped(0), "0");
    EXPECT_EQ(formatGrouped(999), "999");
    EXPECT_EQ(formatGrouped(1000), "1.000");
    EXPECT_EQ(formatGrouped(1048576), "1.048.576");
    EXPECT_EQ(formatGrouped(4294967295u), "4.294.967.295");
    // The room must exceed the estimated length, not just equal it. When it does not, the digits
    // come back ungrouped rather than cut off.
    EXPECT_EQ(formatGrouped(123456, 7), "123456");   // 6 + 6/4 = 7 reaches the room
    EXPECT_EQ(formatGrouped(123456, 8), "123.456");
    EXPECT_EQ(formatBits(0x41), "01000001");
    EXPECT_EQ(formatBits(0x80), "10000000");
    EXPECT_EQ(formatBits(0), "00000000");
}

// A value appears only if all its bytes lie in the document; the end slot does not count. At caret
// 2 of five bytes three are left, enough for W but not for L. At caret 0, W is 0x4241 = 16961 in
// little-endian order and 0x4142 = 16706 in big-endian order.
TEST(StatusText, CaretValuesInBothOrdersAndModes) {
    const std::vector<uint8_t> abcde = {0x41, 0x42, 0x43, 0x44, 0x45};
    const std::vector<uint8_t> ff(5, 0xFF);
    struct Case {
        const std::vector<uint8_t>* doc;
        uint32_t caret;
        bool unsignedMode, little;
        const char* text;
    } cases[] = {
        {&abcde, 0, true, true, "Offset: 0=0x0    Bits: 01000001\t\tUnsigned  B:65, W:16961, L:1145258561"},
        {&abcde, 0, true, false, "Offset: 0=0x0    Bits: 01000001\t\tUnsigned  B:65, W:16706, L:1094861636"},
        {&ff, 0, false, true, "Offset: 0=0x0    Bits: 11111111\t\tSigned  B:-1, W:-1, L:-1"},
        {&ff, 0, true, true, "Offset: 0=0x0    Bits: 11111111\t\tUnsigned  B:255, W:65535, L:4294967295"},
        {&abcde, 1, true, true, "Offset: 1=0x1    Bits: 01000010\t\tUnsigned  B:66, W:17218, L:1162101570"},
        {&abcde, 2, true, true, "Offset: 2=0x2    Bits: 01000011\t\tUnsigned  B:67, W:17475"},  // no L
        {&abcde, 3, true, true, "Offset: 3=0x3    Bits: 01000100\t\tUnsigned  B:68, W:17732"},
        {&abcde, 4, false, true, "Offset: 4=0x4    Bits: 01000101\t\tSigned  B:69"},  // last byte: B only
        {&abcde, 5, true, true, "Offset: 5=0x5\t\tEND"},                              // end slot
        {&ff, 9, true, true, "Offset: 9=0x9\t\tEND"},                                 // beyond: never read
    };
    for (const Case& k : cases) {
        // Built inside the loop because the cases switch between two documents and stateFor holds
        // only one at a time.
        State s = stateFor(*k.doc, k.caret);
        s.unsignedMode = k.unsignedMode;
        s.littleEndian = k.little;
        EXPECT_EQ(caretText(s), k.text);
    }
    std::vector<uint8_t> big(0x1000);
    State s = stateFor(big, 0xabc);
    // 0xabc is 2748. The hex digits are lower case and not padded, and the 19 characters compared
    // end with the first blank, so the bits and values after it play no part.
    EXPECT_EQ(caretText(s).substr(0, 19), "Offset: 2748=0xabc ");
}

// Both ends belong to the selection, so 5 to 20 is 20 - 5 + 1 = 16 bytes and equal ends still make
// 1 byte. Anchor and end may come in either order; the text puts the lower one first.
TEST(StatusText, SelectionExtent) {
    State s = stateFor(std::vector<uint8_t>(64), 0);
    s.selectionActive = true;
    s.selectionAnchor = 10;
    s.selectionEnd = 10;
    EXPECT_EQ(caretText(s), "Start Offset: 10=0xa   End Offset: 10=0xa   Size: 1 Byte");
    for (auto ends : {std::pair<uint32_t, uint32_t>{10, 11}, {11, 10}}) {
        s.selectionAnchor = ends.first;
        s.selectionEnd = ends.second;
        EXPECT_EQ(caretText(s), "Start Offset: 10=0xa   End Offset: 11=0xb   Size: 2 Bytes");
    }
    for (auto ends : {std::pair<uint32_t, uint32_t>{5, 20}, {20, 5}}) {
        s.selectionAnchor = ends.first;
        s.selectionEnd = ends.second;
        EXPECT_EQ(caretText(s), "Start Offset: 5=0x5   End Offset: 20=0x14   Size: 16 Bytes");
    }
}

// The size shown is s.size less the end slot, so 1 means an empty document. 0 and 1 both take the
// singular "Byte", and the M part appears from 2 bytes on.
TEST(StatusText, SizesAndModes) {
    State s;
    s.size = 1;
    EXPECT_EQ(sizeText(s), "\tFile Size: 0 Byte");
    s.size = 2;
    EXPECT_EQ(sizeText(s), "\tFile Size: 1 Byte");
    s.size = 3;
    EXPECT_EQ(sizeText(s), "\tFile Size: 2 Bytes; M = 0");
    s.size = 1048577;
    EXPECT_EQ(sizeText(s), "\tFile Size: 1.048.576 Bytes; M = 0");

    // These fields have not been set yet, so this line also pins the defaults of State.
    EXPECT_EQ(modeText(s), "\tLITTLE / ANSI / OVR");
    s.littleEndian = false;
    s.oemCharset = true;
    s.overwrite = false;
    EXPECT_EQ(modeText(s), "\tBIG / OEM / INS");
    // Read-only wins over the typing mode: overwrite is switched back on as well, yet the text
    // says READ and not OVR.
    s.readOnly = true;
    s.overwrite = true;
    EXPECT_EQ(modeText(s), "\tBIG / OEM / READ");
}

TEST(StatusClick, CaretPartTargets) {
    const std::string text = "Offset: 0=0x0    Bits: 01000001\t\tUnsigned  B:65, W:16961, L:1145258561";
    // Left text from x 2 (6 px a character); the right text ends at 500.
    const int left = 2, right = 500, rightStart = right - 6 * 37;
    // 23 characters precede the digits, so x0 = 2 + 138 = 140. Digit 0 still takes x 147, and 148
    // belongs to digit 1. The left text ends at 188; 190 still counts as digit 7, while 191 falls
    // through to GotoOffset.
    const int x0 = left + 6 * 23;  // the bit digits
    struct Case {
        int x;
        bool leftButton;
        bool readOnly;
        Action action;
        // For ToggleBit the digit's index from the left, for EnterDecimal the value's width of 1,
        // 2 or 4 bytes. In the other rows the 0 is a filler that the loop does not compare.
        int arg;
    } cases[] = {
        {left + 6 * 5 + 3, true, false, Action::GotoOffset, 0},    // "Offset"
        {left + 6 * 5 + 3, false, false, Action::None, 0},
        {left + 6 * 13 + 3, true, false, Action::GotoOffset, 0},   // the first blank (position k)
        {left + 6 * 15 + 3, true, false, Action::None, 0},         // the blanks
        {left + 6 * 18 + 3, true, false, Action::ModifyBits, 0},   // "Bits:"
        {left + 6 * 21 + 3, false, false, Action::ModifyBits, 0},  // the colon
        {x0 + 1, true, false, Action::ToggleBit, 0},
        {x0 + 7, false, false, Action::ToggleBit, 0},              // up to 1 px past the digit
        {x0 + 8, true, false, Action::ToggleBit, 1},
        {x0 + 6 * 7 + 3, true, false, Action::ToggleBit, 7},
        {x0 + 6 * 8 + 2, true, false, Action::ToggleBit, 7},       // 2 px past the text
        {x0 + 6 * 8 + 3, true, false, Action::GotoOffset, 0},      // more than 2 px past it
        {x0 + 6 * 7 + 3, true, true, Action::None, 0},             // read-only: no bit toggles
        {left + 6 * 18 + 3, true, true, Action::None, 0},
        {rightStart + 6 * 3, true, false, Action::ToggleDataMode, 0},
        {rightStart + 6 * 8 + 3, true, false, Action::None, 0},    // the blank after "Unsigned"
        {rightStart + 6 * 12 + 3, false, false, Action::EnterDecimal, 1},
        {rightStart + 6 * 14 + 3, true, false, Action::EnterDecimal, 1},  // its comma still counts as B
        {rightStart + 6 * 16 + 3, true, false, Action::EnterDecimal, 2},
        {rightStart + 6 * 30 + 3, true, false, Action::EnterDecimal, 4},
        {rightStart + 6 * 30 + 3, true, true, Action::None, 0},
        {rightStart + 6 * 3, true, true, Action::ToggleDataMode, 0},
    };
    for (const Case& k : cases) {
        Click c;
        c.part = 0;
        c.x = k.x;
        c.partLeft = left;
        c.partRight = right;
        c.left = k.leftButton;
        c.text = text;
        c.readOnly = k.readOnly;
        Target t = clickTarget(c, sixPixels);
        EXPECT_EQ(int(t.action), int(k.action)) << "x " << k.x;
        if (k.action == Action::ToggleBit || k.action == Action::EnterDecimal) {
            EXPECT_EQ(t.arg, k.arg) << "x " << k.x;
        }
    }
}

TEST(StatusClick, SelectionEmptyEndSlotAndOtherParts) {
    Click c;
    c.part = 0;
    c.partLeft = 2;
    c.partRight = 500;
    c.text = "Start Offset: 5=0x5   End Offset: 20=0x14   Size: 16 Bytes";
    c.selectionActive = true;
    c.x = 6 * 10;
    EXPECT_EQ(clickTarget(c, sixPixels).action, Action::SelectBlock);
    c.left = false;
    EXPECT_EQ(clickTarget(c, sixPixels).action, Action::SelectAll);
    c.left = true;
    // x is 6 * 58 = 348. Counted from partLeft 2 that is the last character, inside the Size
    // words, where the left button gives SelectAll too.
    c.x = 6 * int(c.text.size());
    EXPECT_EQ(clickTarget(c, sixPixels).action, Action::SelectAll);

    // Starts from a fresh Click so that the selection flag set above cannot decide the cases
    // below.
    c = Click();
    c.part = 0;
    c.text = "Offset: 0=0x0\t\tEND";
    c.documentEmpty = true;
    c.caretOnEndSlot = true;
    for (bool leftButton : {true, false}) {
        c.left = leftButton;
        EXPECT_EQ(clickTarget(c, sixPixels).action, Action::AppendBytes);
    }
    // caretOnEndSlot stays true, so this separates the end slot of a document with bytes from an
    // empty document, where both buttons append.
    c.documentEmpty = false;
    c.left = true;
    EXPECT_EQ(clickTarget(c, sixPixels).action, Action::GotoOffset);
    c.left = false;
    EXPECT_EQ(clickTarget(c, sixPixels).action, Action::None);

    c = Click();
    c.part = 1;
    EXPECT_EQ(clickTarget(c, sixPixels).action, Action::AppendBytes);
    c.left = false;
    EXPECT_EQ(clickTarget(c, sixPixels).action, Action::FileProperties);
    c.part = -1;
    EXPECT_EQ(clickTarget(c, sixPixels).action, Action::None);
}

// The number of slashes before the click picks the field: none, one or two. The leading tab counts
// as a character, so x 640 + 61 is index 10, the A of ANSI, with one slash before it.
TEST(StatusClick, ModePartCountsSlashesFromTheCentredStart) {
    Click c;
    c.part = 2;
    c.partLeft = 600;
    c.partRight = 800;
    c.text = "\tLITTLE / ANSI / OVR";  // 120 px wide: starts at (600 - 120 + 800) / 2 = 640
    struct Case {
        int x;
        // An active selection blocks the left button's charset toggle but not the right button's
        // dialog.
        bool selection;
        Action leftAction, rightAction;
    } cases[] = {
        {630, false, Action::ToggleByteOrder, Action::BinaryModeDialog},  // left of the text
        {640 + 6 * 3, false, Action::ToggleByteOrder, Action::BinaryModeDialog},
        {640 + 6 * 10 + 1, false, Action::ToggleCharset, Action::CharacterSetDialog},
        {640 + 6 * 10 + 1, true, Action::None, Action::CharacterSetDialog},
        {640 + 6 * 18 + 1, false, Action::TypingModeForward, Action::TypingModeBackward},
    };
    for (const Case& k : cases) {
        c.x = k.x;
        c.selectionActive = k.selection;
        c.left = true;
        EXPECT_EQ(clickTarget(c, sixPixels).action, k.leftAction) << "x " << k.x;
        c.left = false;
        EXPECT_EQ(clickTarget(c, sixPixels).action, k.rightAction) << "x " << k.x;
    }
}

TEST(StatusClick, BitsAndTypingModeSteps) {
    // Digits count from the left, so digit 7 is the lowest bit (0x41 to 0x40) and digit 0 the
    // highest (0x41 to 0xC1). Digit 8 does not exist and leaves the byte unchanged.
    EXPECT_EQ(toggleBitDigit(0x41, 7), 0x40);
    EXPECT_EQ(toggleBitDigit(0x41, 0), 0xC1);
    EXPECT_EQ(toggleBitDigit(0x41, 8), 0x41);
    // Left: OVR → INS → READ → OVR; right the other way.
    uint32_t ro = 0, ovr = 1;
    const char* seen[4];
    // Captures by reference, so each call sees what stepTypingMode has just written to ro and ovr.
    // ro is tested first, so READ hides the value of ovr.
    auto name = [&] { return ro == 1 ? "READ" : ovr == 1 ? "OVR" : "INS"; };
    for (auto& s : seen) {
        // Recorded before the step, so seen[0] is the starting mode and seen[3] shows that three
        // steps lead back to it.
        s = name();
        stepTypingMode(ro, ovr, true);
    }
    // EXPECT_STREQ compares the characters; EXPECT_EQ on these would compare pointers.
    EXPECT_STREQ(seen[0], "OVR");
    EXPECT_STREQ(seen[1], "INS");
    EXPECT_STREQ(seen[2], "READ");
    EXPECT_STREQ(seen[3], "OVR");
    // The loop above made four steps and so ended on INS; the other direction needs to start from
    // OVR again.
    ro = 0;
    ovr = 1;
    for (auto& s : seen) {
        s = name();
        stepTypingMode(ro, ovr, false);
    }
    EXPECT_STREQ(seen[1], "READ");
    EXPECT_STREQ(seen[2], "INS");
    EXPECT_STREQ(seen[3], "OVR");
}

TEST(TitleText, MarkAndPartialMarker) {
    EXPECT_EQ(title::frameTitle(nullptr, false, false), "Velmor - [Untitled]");
    EXPECT_EQ(title::frameTitle("C:\\a.bin", true, false), "Velmor - [C:\\a.bin] - #P");
    EXPECT_EQ(title::frameTitle("C:\\a.bin", false, true), "Velmor - [C:\\a.bin]*");
    EXPECT_EQ(title::withModifiedMark("T"), "T*");
    // Marking twice must not add a second star, and unmarking a title without a star changes
    // nothing.
    EXPECT_EQ(title::withModifiedMark("T*"), "T*");
    EXPECT_EQ(title::withoutModifiedMark("T*"), "T");
    EXPECT_EQ(title::withoutModifiedMark("T"), "T");
    // An empty title has no last character to look at, so both functions need this case.
    EXPECT_EQ(title::withModifiedMark(""), "*");
    EXPECT_EQ(title::withoutModifiedMark(""), "");
    // At 1011 characters, the round trip shows that long paths are not cut.
    const std::string longTitle = "Velmor - [" + std::string(1000, 'p') + "]";
    EXPECT_EQ(title::withoutModifiedMark(title::withModifiedMark(longTitle)), longTitle);
}
