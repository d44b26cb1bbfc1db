// Typing and keyboard navigation through real key messages: the accelerator
// table for the commands, TranslateMessage's WM_CHAR for the characters.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "harness/Harness.h"
#include "shell/CommandHandlers.h"
#include "shell/CommandTable.h"
#include "resources/resource.h"

using namespace harness;

namespace {

using Bytes = std::vector<uint8_t>;

// Tests set a starting state straight in the window's fields, send keys, and compare bytes, caret
// and selection. A caret is a byte offset, a digit within the byte (0 high, 1 low) and a column
// flag. One position past the last byte, the end slot, is valid too, and typing there appends.
class Keyboard : public EditorTest {
protected:
    CHexWindow& ed() { return *theEditor; }
    // Writes the fields only: nothing scrolls and a selection stays. Left at their defaults, the
    // last two arguments mean the first digit in the hex column.
    void caretAt(int32_t offset, uint32_t lowNibble = 0, uint8_t charColumn = 0) {
        ed().caretOffset = offset;
        ed().caretLowNibble = lowNibble;
        ed().caretInCharColumn = charColumn;
    }
    void expectCaret(int32_t offset, uint32_t lowNibble) {
        EXPECT_EQ(ed().caretOffset, offset);
        EXPECT_EQ(ed().caretLowNibble, lowNibble);
    }
    // Both ends belong to the selection, and end may lie before anchor. The caret is not checked
    // here.
    void expectSelection(uint32_t anchor, int32_t end) {
        EXPECT_EQ(ed().selectionActive, 1u);
        EXPECT_EQ(ed().selectionAnchor, anchor);
        EXPECT_EQ(ed().selectionEnd, end);
    }
    // An end of -1 marks the absence of a selection.
    void expectNoSelection() {
        EXPECT_EQ(ed().selectionActive, 0u);
        EXPECT_EQ(ed().selectionEnd, -1);
    }
    // The title ends in an asterisk once the document has been changed.
    bool titleMarked() const {
        std::string t = title();
        return !t.empty() && t.back() == '*';
    }
};

TEST_F(Keyboard, TwoDigitsInAnEmptyDocumentMakeOneByte) {
    type("4");
    EXPECT_EQ(bytes(), Bytes{0x40});
    expectCaret(0, 1);
    type("1");
    EXPECT_EQ(bytes(), Bytes{0x41});
    expectCaret(1, 0);  // the new end slot's first digit
    EXPECT_EQ(ed().document.getSize(), 2u);
    EXPECT_TRUE(titleMarked());
    EXPECT_EQ(ed().document.modified, 1u);
}

TEST_F(Keyboard, HexDigitsInBothModes) {
    // caret and nibble give the starting position and overwrite the mode (1 overwrites, 0
    // inserts); the members ending in After hold the position once all of typed has arrived.
    struct Case {
        const char* name;
        Bytes start;
        int32_t caret;
        uint32_t nibble;
        uint32_t overwrite;
        const char* typed;
        Bytes expected;
        int32_t caretAfter;
        uint32_t nibbleAfter;
    };
    // In insert mode only a first digit makes a new byte. Typing "41" before 0x99 inserts 0x40
    // with the 4 and then fills its low digit with the 1, giving 0x41 0x99 and not a third byte. A
    // caret already on a second digit changes that digit in either mode.
    const Case cases[] = {
        {"upper and lower F give 15 (overwrite)", {0x00, 0x11}, 0, 0, 1, "Ff", {0xFF, 0x11}, 1, 0},
        {"upper and lower F give 15 (insert)", {0x11}, 0, 0, 0, "Ff", {0xFF, 0x11}, 1, 0},
        {"second digit of 0x12", {0x12, 0x34}, 0, 1, 1, "a", {0x1A, 0x34}, 1, 0},
        {"insert before 0x99, first digit", {0x99}, 0, 0, 0, "4", {0x40, 0x99}, 0, 1},
        {"insert before 0x99, both digits", {0x99}, 0, 0, 0, "41", {0x41, 0x99}, 1, 0},
        {"insert on an existing byte's second digit", {0x12, 0x34}, 0, 1, 0, "c", {0x1C, 0x34}, 1, 0},
        {"overwrite at the end slot grows", {0x12}, 1, 0, 1, "7e", {0x12, 0x7E}, 2, 0},
        {"overwrite on the end slot's second digit", {0x12}, 1, 1, 1, "5", {0x12, 0x05}, 2, 0},
        // Insert mode on the end slot's second digit appends a byte holding
        // the digit in its low nibble, as overwrite mode does there.
        {"insert on the end slot's second digit", {0x12}, 1, 1, 0, "5", {0x12, 0x05}, 2, 0},
        {"insert at the end slot's first digit", {0x12}, 1, 0, 0, "9b", {0x12, 0x9B}, 2, 0},
        {"typing goes on across bytes", {0, 0, 0}, 0, 0, 1, "c0ffee", {0xC0, 0xFF, 0xEE}, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bytes come first so that the caret's offset fits the new document. The mode is set
        // in each round because it would otherwise carry over from the previous row.
        setBytes(c.start);
        caretAt(c.caret, c.nibble);
        ed().overwriteMode = c.overwrite;
        type(c.typed);
        EXPECT_EQ(bytes(), c.expected);
        expectCaret(c.caretAfter, c.nibbleAfter);
    }
}

TEST_F(Keyboard, NonDigitsInTheHexColumnChangeNothing) {
    for (uint32_t overwrite : {1u, 0u}) {
        setBytes({0x12, 0x34});
        ed().overwriteMode = overwrite;
        caretAt(1, 0);
        type("g z!");
        key(VK_RETURN);  // Enter in the hex column: a beep, nothing else
        EXPECT_EQ(bytes(), (Bytes{0x12, 0x34}));
        expectCaret(1, 0);
        EXPECT_FALSE(titleMarked());
    }
}

// In the character column a key stores a whole byte and the caret moves one byte on. Enter stores
// 0x0D alone, with no line feed after it.
TEST_F(Keyboard, CharacterColumnStoresEveryCharacterEnterIncluded) {
    setBytes({0x00, 0x00, 0x00, 0x00});
    caretAt(0, 0, 1);
    type("Ab");
    key(VK_RETURN);
    EXPECT_EQ(bytes(), (Bytes{'A', 'b', 0x0D, 0x00}));
    expectCaret(3, 0);
    ed().overwriteMode = 0;
    // The low-digit flag is set on purpose: it must not matter in this column, and "z" goes in
    // whole before "b".
    caretAt(1, 1, 1);
    type("z");
    EXPECT_EQ(bytes(), (Bytes{'A', 'z', 'b', 0x0D, 0x00}));
    EXPECT_EQ(ed().caretOffset, 2);
}

// With the OEM set, a character typed over a byte is converted to its OEM code, while an inserted
// one keeps its ANSI code.
TEST_F(Keyboard, OemCharacterSetConvertsOnlyWhenOverwriting) {
    // CharToOemA works on strings, hence the terminator beside the single character.
    char ansi[2] = {char(0xE4), 0}, oem[2] = {};  // a-umlaut in the ANSI code page
    CharToOemA(ansi, oem);
    // If both code pages agreed on this character, the checks below could not tell whether it was
    // converted.
    ASSERT_NE(uint8_t(oem[0]), 0xE4);  // the OEM code page puts it elsewhere
    ed().characterSet = OEM_CHARSET;
    setBytes({0x00, 0x00});
    caretAt(0, 0, 1);
    // Posted as a finished character, so no keyboard layout needs a key for it.
    PostMessageA(frame(), WM_CHAR, 0xE4, 1);
    pump();
    EXPECT_EQ(bytes(), (Bytes{uint8_t(oem[0]), 0x00}));
    ed().overwriteMode = 0;
    PostMessageA(frame(), WM_CHAR, 0xE4, 1);
    pump();
    // The caret stood on offset 1 after the first character, so 0xE4 goes in there and pushes the
    // zero back.
    EXPECT_EQ(bytes(), (Bytes{uint8_t(oem[0]), 0xE4, 0x00}));
    // With the ANSI set the byte is stored as typed.
    ed().characterSet = ANSI_CHARSET;
    ed().overwriteMode = 1;
    caretAt(0, 0, 1);
    PostMessageA(frame(), WM_CHAR, 0xE4, 1);
    pump();
    EXPECT_EQ(bytes()[0], 0xE4);
}

TEST_F(Keyboard, TypingWithASelectionChangesNothing) {
    setBytes({1, 2, 3, 4});
    ed().setSelection(1, 2);
    type("ff");
    EXPECT_EQ(bytes(), (Bytes{1, 2, 3, 4}));
    expectSelection(1, 2);
    EXPECT_FALSE(titleMarked());
}

TEST_F(Keyboard, ReadOnlyTypingShowsTheErrorFirst) {
    setBytes({0x12});
    // Goes through the accelerator, so the key binding is tested along with the mode.
    key('R', Alt);
    ASSERT_EQ(ed().readOnly, 1u);
    // Also for a character that is not a hex digit: the check comes first.
    for (const char* text : {"a", "x"}) {
        // The record is filled when the box appears, so it has to be queued before the typing.
        Dialog& box = answer.next(IDOK);
        type(text);
        EXPECT_TRUE(box.seen);
        EXPECT_EQ(box.title, "Error");
        EXPECT_EQ(box.icon, "error");
        EXPECT_EQ(box.text, "Can not edit file, because readonly mode is on!");
    }
    EXPECT_EQ(bytes(), Bytes{0x12});
    // Insert does nothing in read-only mode; Alt+R again allows typing.
    key(VK_INSERT);
    // Overwrite mode was on before, so 1 means that Insert had no effect.
    EXPECT_EQ(ed().overwriteMode, 1u);
    key('R', Alt);
    // Replaces the high digit of 0x12 and keeps the low one, giving 0x32.
    type("3");
    EXPECT_EQ(bytes(), Bytes{0x32});
}

// An allocation gate is asked for each size, and false makes that allocation fail. It is set on
// the class, not on one store, so each test must set it back to nullptr.
bool refuseAll(uint32_t) { return false; }

TEST_F(Keyboard, StoreThatCannotGrowReportsAndKeepsEverything) {
    struct Case {
        uint32_t overwrite;
        uint8_t charColumn;
        int32_t caret;
        const char* typed;
    };
    // Each row needs one more byte: overwriting does so only on the end slot, offset 2 here, while
    // inserting does so anywhere.
    const Case cases[] = {{1, 0, 2, "4"}, {1, 1, 2, "x"}, {0, 0, 0, "4"}, {0, 1, 1, "x"}};
    for (const Case& c : cases) {
        setBytes({0xAA, 0xBB});
        ed().overwriteMode = c.overwrite;
        caretAt(c.caret, 0, c.charColumn);
        Dialog& box = answer.next(IDOK);
        // Set after setBytes, which needs memory itself, and lifted before the checks, so that
        // only the typed character meets it.
        CByteStore::setAllocGate(refuseAll);
        type(c.typed);
        CByteStore::setAllocGate(nullptr);
        EXPECT_EQ(box.text, "Not enough free memory avaible!");
        EXPECT_EQ(box.title, "Error");
        EXPECT_EQ(bytes(), (Bytes{0xAA, 0xBB}));
        // The caret must not move ahead of a byte that was never stored.
        expectCaret(c.caret, 0);
        EXPECT_FALSE(titleMarked());
    }
}

// In the hex column an arrow moves one digit, so Left from 5/0 gives 4/1. In the character column
// it moves a whole byte.
TEST_F(Keyboard, LeftAndRightStepDigitsAndBytes) {
    setBytes(pattern(40));
    struct Case {
        UINT vk;
        int32_t caret;
        uint32_t nibble;
        uint8_t charColumn;
        int32_t caretAfter;
        uint32_t nibbleAfter;
    };
    // With 40 bytes, offset 40 is the end slot. Right stops on its second digit and Left on the
    // first digit of byte 0. A move in the character column ends on the low digit, except at the
    // start, where it ends on 0/0.
    const Case cases[] = {
        {VK_LEFT, 5, 0, 0, 4, 1},   {VK_LEFT, 5, 1, 0, 5, 0},  {VK_RIGHT, 5, 0, 0, 5, 1},
        {VK_RIGHT, 5, 1, 0, 6, 0},  {VK_LEFT, 0, 0, 0, 0, 0},  {VK_RIGHT, 40, 1, 0, 40, 1},
        {VK_RIGHT, 40, 0, 0, 40, 1}, {VK_LEFT, 5, 0, 1, 4, 1}, {VK_RIGHT, 5, 0, 1, 6, 1},
        {VK_LEFT, 0, 1, 1, 0, 0},   {VK_RIGHT, 40, 1, 1, 40, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vk " << c.vk << " from " << c.caret << "/" << c.nibble
                                        << (c.charColumn ? " chars" : " hex"));
        caretAt(c.caret, c.nibble, c.charColumn);
        key(c.vk);
        expectCaret(c.caretAfter, c.nibbleAfter);
    }
}

TEST_F(Keyboard, RowAndPageMovesClampAtBothEnds) {
    // The window size decides how many rows are visible, and so how far a page move goes.
    setClientSize(640, 400);
    setBytes(pattern(1000));
    const int32_t page = int32_t(ed().visibleLines()) * ed().bytesPerLine;
    ASSERT_EQ(ed().bytesPerLine, 16);
    ASSERT_GT(page, 0);
    // Keeps one page well inside the 1000 bytes, so the rows that start at 0 and at page + 2 are
    // not clamped.
    ASSERT_LT(page, 900);
    struct Case {
        UINT vk;
        unsigned mods;
        int32_t caret;
        uint32_t nibble;
        int32_t caretAfter;
        uint32_t nibbleAfter;
    };
    // A row has 16 bytes: Down takes 3 to 19 and keeps the digit. A move past an end stops there
    // and sets the digit as well, 0 at the start and 1 on the end slot: 995 + 16 = 1011 becomes
    // 1000/1, and Up from 3/1 gives 0/0. End at 21 goes to 31/1, the last digit of the row 16 to
    // 31.
    const Case cases[] = {
        {VK_DOWN, None, 3, 1, 19, 1},      {VK_UP, None, 19, 0, 3, 0},
        {VK_UP, None, 3, 1, 0, 0},         {VK_DOWN, None, 995, 0, 1000, 1},
        {VK_NEXT, None, 0, 0, page, 0},    {VK_PRIOR, None, page + 2, 1, 2, 1},
        {VK_NEXT, None, 990, 0, 1000, 1},   {VK_PRIOR, None, 5, 0, 0, 0},
        {VK_HOME, None, 21, 1, 16, 0},     {VK_END, None, 21, 0, 31, 1},
        {VK_END, None, 993, 0, 1000, 1},  // the last row: clamped to the end slot
        {VK_HOME, Ctrl, 77, 1, 0, 0},      {VK_END, Ctrl, 77, 0, 1000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vk " << c.vk << " mods " << c.mods << " from " << c.caret);
        caretAt(c.caret, c.nibble);
        key(c.vk, c.mods);
        expectCaret(c.caretAfter, c.nibbleAfter);
    }
}

// Offset 0 is the end slot here, so going to the top and going to the bottom differ only in the
// digit.
TEST_F(Keyboard, GotoBottomOfAnEmptyDocumentIsTheEndSlotsSecondDigit) {
    key(VK_END, Ctrl);
    expectCaret(0, 1);
    key(VK_HOME, Ctrl);
    expectCaret(0, 0);
}

TEST_F(Keyboard, MovementFromASelectionStartsAtItsEnds) {
    setBytes(pattern(40));
    struct Case {
        UINT vk;
        int32_t caretAfter;
        uint32_t nibbleAfter;
    };
    // The selection covers 10 to 20. Left and Up start from its lower end, Right and Down from its
    // upper: 10/0 steps back to 9/1, 20/0 steps on to 20/1, 10 - 16 is clamped to 0, and 20 + 16
    // is 36. The caret at 15 plays no part.
    const Case cases[] = {{VK_LEFT, 9, 1}, {VK_RIGHT, 20, 1}, {VK_UP, 0, 0}, {VK_DOWN, 36, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        caretAt(15, 0);
        ed().setSelection(20, 10);  // unordered ends
        key(c.vk);
        expectNoSelection();
        expectCaret(c.caretAfter, c.nibbleAfter);
    }
    // Home drops the selection and moves from the caret, not from an end.
    caretAt(15, 1);
    ed().setSelection(30, 35);
    // The caret's row starts at 0; had Home started from an end of the selection, 30 or 35, the
    // result would be 16 or 32.
    key(VK_HOME);
    expectNoSelection();
    expectCaret(0, 0);
}

// The first Shift move anchors the selection at the caret, and later ones move only its end, by
// whole bytes. The end may cross the anchor, here from 8 through 7 to 6.
TEST_F(Keyboard, ShiftMovesTheSelectionEndFromTheCaret) {
    setBytes(pattern(100));
    caretAt(7);
    key(VK_RIGHT, Shift);
    expectSelection(7, 8);
    key(VK_LEFT, Shift);
    expectSelection(7, 7);
    key(VK_LEFT, Shift);
    expectSelection(7, 6);
    EXPECT_EQ(ed().caretOffset, 7);
    // Moving the caret drops it again.
    key(VK_RIGHT);
    expectNoSelection();

    struct Case {
        UINT vk;
        unsigned mods;
        int32_t caret;
        int32_t end;
        uint32_t anchor;
    };
    // The end stays on real bytes, 0 to 99, and never reaches the end slot: 90 + 16 = 106 becomes
    // 99. Shift+End from 40 stops at 47, the last byte of the row that starts at 32. A caret on
    // the end slot moves to byte 99 first, since the anchor needs a real byte too.
    const Case cases[] = {
        {VK_DOWN, Shift, 90, 99, 90},       // past the end: the last byte
        {VK_UP, Shift, 5, 0, 5},            // before the start: byte 0
        {VK_END, Shift | Ctrl, 40, 99, 40}, {VK_HOME, Shift | Ctrl, 40, 0, 40},
        {VK_END, Shift, 40, 47, 40},        {VK_HOME, Shift, 40, 32, 40},
        {VK_END, Shift, 97, 99, 97},        // the last row ends before its row's end
        {VK_LEFT, Shift, 100, 99, 99},      // from the end slot: anchored on the last byte
        {VK_RIGHT, Shift, 100, 99, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vk " << c.vk << " mods " << c.mods << " from " << c.caret);
        // Drops what the previous row selected, or the next Shift key would extend it. The key may
        // also move the caret, so the caret is placed afterwards.
        key(VK_LEFT);  // no selection
        caretAt(c.caret);
        key(c.vk, c.mods);
        expectSelection(c.anchor, c.end);
        EXPECT_EQ(ed().caretOffset, int32_t(c.anchor));
    }
}

TEST_F(Keyboard, ShiftPageMovesScrollTheMovingEndIntoView) {
    setClientSize(640, 300);
    setBytes(pattern(4000));
    const unsigned v = ed().visibleLines();
    ASSERT_GT(v, 2u);
    caretAt(0);
    key(VK_NEXT, Shift);
    expectSelection(0, int32_t(v * 16));
    key(VK_NEXT, Shift);
    // With 10 visible rows, two pages put the end in row 20. The view then starts at row 11, which
    // makes row 20 its last one.
    expectSelection(0, int32_t(2 * v * 16));
    // The row of the moving end is the last visible row.
    EXPECT_EQ(ed().topOffset, (2 * v - v + 1) * 16);
    key(VK_HOME, Shift | Ctrl);
    expectSelection(0, 0);
    EXPECT_EQ(ed().topOffset, 0u);
    key(VK_END, Shift | Ctrl);
    expectSelection(0, 3999);
    // Together the two checks say that byte 3999 is visible, without fixing the exact top row.
    EXPECT_LE(ed().topOffset, 3999u);
    EXPECT_GT(ed().topOffset + v * 16, 3999u);
}

TEST_F(Keyboard, SelectionKeysDoNothingInAnEmptyDocument) {
    const std::pair<UINT, unsigned> keys[] = {
        {VK_LEFT, Shift}, {VK_RIGHT, Shift}, {VK_UP, Shift}, {VK_DOWN, Shift}, {VK_HOME, Shift},
        {VK_END, Shift},  {VK_PRIOR, Shift}, {VK_NEXT, Shift}, {VK_HOME, Shift | Ctrl},
        {VK_END, Shift | Ctrl}, {'A', Ctrl},
    };
    for (auto& k : keys) {
        key(k.first, k.second);
        EXPECT_EQ(ed().selectionActive, 0u) << k.first;
        EXPECT_EQ(ed().selectionEnd, -1);
        EXPECT_EQ(ed().selectionAnchor, kNoAnchor);
    }
}

TEST_F(Keyboard, SelectAllKeepsTheCaret) {
    setBytes(pattern(50));
    caretAt(13);
    key('A', Ctrl);
    expectSelection(0, 49);
    EXPECT_EQ(ed().caretOffset, 13);
}

TEST_F(Keyboard, TabSwitchesColumnsAndInsertTheMode) {
    setBytes({1, 2});
    caretAt(1, 1);
    key(VK_TAB);
    EXPECT_EQ(ed().caretInCharColumn, 1);
    // Switching to the character column also sets the caret back to the first digit.
    EXPECT_EQ(ed().caretLowNibble, 0u);
    key(VK_TAB);
    EXPECT_EQ(ed().caretInCharColumn, 0);
    EXPECT_EQ(bytes(), (Bytes{1, 2}));  // no WM_CHAR for an accelerator key
    key(VK_INSERT);
    EXPECT_EQ(ed().overwriteMode, 0u);
    key(VK_INSERT);
    EXPECT_EQ(ed().overwriteMode, 1u);
}

// In overwrite mode Backspace only moves, a whole byte at a time and keeping the digit. In insert
// mode it removes the byte before the caret and the caret follows.
TEST_F(Keyboard, BackspaceStepsBackOrRemoves) {
    // Overwrite mode: a step back, nothing deleted, also in read-only mode.
    setBytes({1, 2, 3});
    caretAt(2, 1);
    key(VK_BACK);
    EXPECT_EQ(bytes(), (Bytes{1, 2, 3}));
    expectCaret(1, 1);
    ed().readOnly = 1;
    key(VK_BACK);
    expectCaret(0, 1);
    key(VK_BACK);  // at offset 0: nothing
    expectCaret(0, 1);
    EXPECT_FALSE(titleMarked());

    // Insert mode: the byte before the caret goes; read-only does nothing.
    ed().overwriteMode = 0;
    caretAt(2, 0);
    // Read-only mode stops the removal without a message, so no box is queued here.
    key(VK_BACK);
    EXPECT_EQ(bytes(), (Bytes{1, 2, 3}));
    EXPECT_EQ(ed().caretOffset, 2);
    ed().readOnly = 0;
    // The caret at 2 removes the byte at index 1, which leaves 1 and 3 with the caret between
    // them.
    key(VK_BACK);
    EXPECT_EQ(bytes(), (Bytes{1, 3}));
    EXPECT_EQ(ed().caretOffset, 1);
    EXPECT_TRUE(titleMarked());
    caretAt(2);  // the end slot: the last byte goes
    key(VK_BACK);
    EXPECT_EQ(bytes(), Bytes{1});
    EXPECT_EQ(ed().caretOffset, 1);
    caretAt(0);
    key(VK_BACK);
    EXPECT_EQ(bytes(), Bytes{1});

    // With a selection nothing happens in either mode.
    setBytes({1, 2, 3});
    for (uint32_t overwrite : {0u, 1u}) {
        ed().overwriteMode = overwrite;
        caretAt(2);
        ed().setSelection(0, 1);
        key(VK_BACK);
        EXPECT_EQ(bytes(), (Bytes{1, 2, 3}));
        expectSelection(0, 1);
        EXPECT_EQ(ed().caretOffset, 2);
    }
}

TEST_F(Keyboard, ADigitTypedOnTheEndSlotAfterARemovalStartsFromZero) {
    setBytes({1, 2, 0x3F});
    ed().overwriteMode = 0;
    caretAt(3);
    key(VK_BACK);  // removes 0x3F; the end slot keeps it as a stale byte
    ASSERT_EQ(bytes(), (Bytes{1, 2}));
    ed().overwriteMode = 1;
    caretAt(2, 0);  // the end slot's first digit, where typing appends
    // Only the high digit was typed, and the low one must come out as 0. Had the stale 0x3F been
    // used as the base, the result would be 0x4F.
    type("4");
    EXPECT_EQ(bytes(), (Bytes{1, 2, 0x40}));
    expectCaret(2, 1);
}

// Refuses each size up to 3, whether the store grows or shrinks. Three bytes and the end slot take
// 4, so removing one asks for 3 and fails.
bool refuseShrinking(uint32_t size) { return size > 3; }

TEST_F(Keyboard, BackspaceThatCannotRemoveReports) {
    setBytes({1, 2, 3});
    ed().overwriteMode = 0;
    caretAt(2);
    Dialog& box = answer.next(IDOK);
    CByteStore::setAllocGate(refuseShrinking);
    key(VK_BACK);
    CByteStore::setAllocGate(nullptr);
    EXPECT_EQ(box.text, "Could not remove byte!");
    EXPECT_EQ(box.icon, "error");
    // The caret may step back only after the byte is really gone.
    EXPECT_EQ(ed().caretOffset, 2);
    EXPECT_FALSE(titleMarked());
}

// Delete and Cut through their keys with watching handlers in the table: the
// guard refuses on the end slot and in read-only mode, so neither handler runs
// (and nothing else happens), while on a byte of a writable document both do.
unsigned handlerCalls = 0;
// Stands in for the real handler, so no dialog opens. Both watched commands share the one counter.
void countingHandler(CHexWindow&, unsigned) { ++handlerCalls; }

// Puts the counting handler in the command table for its lifetime and restores the previous one
// when it goes, also when an assertion leaves the test early. It cannot be copied, as a second
// destructor would restore the handler again.
class HandlerWatch {
public:
    explicit HandlerWatch(unsigned command) : id(command), old(swapHandler(command, countingHandler)) {}
    ~HandlerWatch() { swapHandler(id, old); }
    HandlerWatch(const HandlerWatch&) = delete;
    HandlerWatch& operator=(const HandlerWatch&) = delete;

private:
    unsigned id;
    CommandHandler old;
};

TEST_F(Keyboard, DeleteOnTheEndSlotOrReadOnlyOpensNothing) {
    HandlerWatch del(cmd::kDelete_), cut(cmd::kCut);
    // The counter is global, so it has to start from zero here.
    handlerCalls = 0;
    // An unexpected dialog would fail the test.
    setBytes({1, 2});
    caretAt(2);
    key(VK_DELETE);
    EXPECT_EQ(bytes(), (Bytes{1, 2}));
    EXPECT_EQ(handlerCalls, 0u);
    ed().readOnly = 1;
    caretAt(0);
    key(VK_DELETE);
    ed().setSelection(0, 1);
    key(VK_DELETE);
    key('X', Ctrl);
    EXPECT_EQ(bytes(), (Bytes{1, 2}));
    EXPECT_TRUE(answer.seen().empty());
    EXPECT_EQ(handlerCalls, 0u);

    ed().readOnly = 0;
    // Without a selection, both commands below depend on the byte under the caret, which has to be
    // a real one.
    ed().clearSelection();
    caretAt(0);
    key(VK_DELETE);
    key('X', Ctrl);
    EXPECT_EQ(handlerCalls, 2u);
}

TEST_F(Keyboard, TypingPastTheLastVisibleRowScrollsTheView) {
    setClientSize(640, 200);
    const unsigned v = ed().visibleLines();
    setBytes(pattern(v * 16));
    // The caret stands on the last byte of a document that fills the visible rows exactly. Two
    // digits complete that byte and take the caret to the end slot, the start of the first hidden
    // row, so the view moves down by one row of 16 bytes.
    caretAt(int32_t(v * 16 - 1), 0);
    EXPECT_EQ(ed().topOffset, 0u);
    type("00");
    EXPECT_EQ(ed().caretOffset, int32_t(v * 16));
    EXPECT_EQ(ed().topOffset, 16u);
}

}  // namespace

namespace {

// Counts the frame's WM_PAINT messages and what the title said at each.
class PaintCounter {
public:
    explicit PaintCounter(HWND frame) : wnd(frame) {
        active = this;
        original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaintCounter::procedure)));
    }
    ~PaintCounter() {
        SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        active = nullptr;
    }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;
    int paints = 0;

private:
    static LRESULT CALLBACK procedure(HWND w, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_PAINT) ++active->paints;
        return CallWindowProcA(active->original, w, msg, wParam, lParam);
    }
    static PaintCounter* active;
    HWND wnd;
    WNDPROC original = nullptr;
};
PaintCounter* PaintCounter::active = nullptr;

}  // namespace

// The document's change notice marks the title, the scroll range, the
// toolbar and the view; each keystroke then paints exactly once, also when
// the document grows by a row, and a command's edit (Delete, Undo) too.
TEST_F(Keyboard, EachEditPaintsTheViewOnceFromTheChangeNotice) {
    setBytes(Bytes(15, 0x11));
    ed().overwriteMode = 0;
    caretAt(0);
    ed().updateToolbarButtons();
    ASSERT_EQ(SendMessageA(ed().toolbar.hwnd, TB_ISBUTTONENABLED, IDM_UNDO, 0), 0);  // no step yet
    pump();
    PaintCounter counter(frame());
    const uint64_t rowsBefore = view::totalLines(ed().document.slotCount(), ed().bytesPerLine);
    for (int i = 0; i < 4; ++i) {
        counter.paints = 0;
        type("a");
        EXPECT_EQ(counter.paints, 1) << "digit " << i;
    }
    EXPECT_EQ(bytes().size(), 17u);  // two bytes inserted: past the first row
    EXPECT_GT(view::totalLines(ed().document.slotCount(), ed().bytesPerLine), rowsBefore);
    EXPECT_TRUE(titleMarked());
    SCROLLINFO si = {sizeof(si), SIF_RANGE};
    GetScrollInfo(ed().scrollbar.hwnd, SB_CTL, &si);
    EXPECT_EQ(uint64_t(si.nMax), view::totalLines(ed().document.slotCount(), ed().bytesPerLine));
    EXPECT_NE(SendMessageA(ed().toolbar.hwnd, TB_ISBUTTONENABLED, IDM_UNDO, 0), 0);  // Undo has a step

    counter.paints = 0;
    key(VK_BACK);  // removes the byte before the caret through its command
    EXPECT_EQ(bytes().size(), 16u);
    EXPECT_EQ(counter.paints, 1);
    counter.paints = 0;
    key('Z', Ctrl);
    EXPECT_EQ(bytes().size(), 17u);
    EXPECT_EQ(counter.paints, 1);
}
