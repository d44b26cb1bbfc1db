// Goto Offset, Select Block, the bookmark dialogs, Find with F3/F4 and
// Replace, opened by their keys and answered from inside their modal loops.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/ByteSource.h"
#include "harness/Clipboard.h"
#include "harness/Harness.h"
#include "harness/StoreMemory.h"
#include "harness/ViewInput.h"
#include "resources/resource.h"
#include "shell/CommandTable.h"
#include "tools/FindDialog.h"

using namespace harness;

namespace {

using Bytes = std::vector<uint8_t>;

// Copies by the string's length, so zero bytes inside it survive, as in the Replace case whose
// result is "x\0x\0".
Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// An answer that checks an error or information box and closes it.
ModalAnswerer::Action expectBox(const std::string& title, const std::string& text, HWND* owner = nullptr) {
    // The texts are captured by value because the action runs later, inside a modal loop, when the
    // arguments are gone. owner is a plain pointer, so the variable behind it has to outlive the
    // command that opens the box. The owner is read before the press, while the box still exists.
    return [title, text, owner](Dialog& box) {
        EXPECT_EQ(box.title, title);
        EXPECT_EQ(box.text, text);
        if (owner) *owner = GetWindow(box.hwnd, GW_OWNER);
        box.press(IDOK);
    };
}
ModalAnswerer::Action expectError(const std::string& text, HWND* owner = nullptr) {
    return expectBox("Error", text, owner);
}

// Shared by the dialog tests. They follow one pattern: queue the answers in the order in which
// dialogs and boxes will appear, then send the key or command. The modal loops run inside that
// call and use up the queue, so results are checked right after it returns.
class SearchTools : public EditorTest {
protected:
    CHexWindow& e() { return *theEditor; }
    // The anchor and the end are stored in the order they were chosen, not sorted. After a
    // selection from 16 back to 4, low() is 4 and high() is 16. The cast gives both arguments of
    // std::min the same type.
    uint64_t low() const {
        return std::min(theEditor->selectionAnchor, uint64_t(theEditor->selectionEnd));
    }
    uint64_t high() const {
        return std::max(theEditor->selectionAnchor, uint64_t(theEditor->selectionEnd));
    }
    // Both bounds are inclusive, so selected(0, 1) means two bytes. The check of hasSelectionEnds
    // comes first because the stored ends mean nothing without a selection.
    bool selected(uint32_t from, uint32_t to) const {
        return theEditor->hasSelectionEnds() && low() == from && high() == to;
    }
    // Every queued answer was used and no other dialog is left open.
    void expectAllAnswered() { EXPECT_EQ(answer.pending(), 0u); }
};

// ---- Goto Offset ----

TEST_F(SearchTools, GotoOffsetModesAndRanges) {
    // A start state, the typed text and the resulting caret. With 200 bytes the caret may stand on
    // 0 to 200, where 200 is the slot behind the last byte. The wrapping cases guard the
    // arithmetic: 16 + xfffffff0 is 0 in 32 bits, which would look like a valid offset if the sum
    // were cut.
    struct Case {
        const char* name;
        int32_t caret;
        bool selection;
        int mode;
        const char* text;
        int32_t expected;  // -1: "The offset is out of range!", caret unchanged
    } cases[] = {
        {"absolute x0 with a selection", 10, true, IDC_GOTO_ABSOLUTE, "x0", 0},
        {"absolute L: the end slot", 3, false, IDC_GOTO_ABSOLUTE, "200", 200},
        {"absolute xc8: the end slot", 3, false, IDC_GOTO_ABSOLUTE, "xc8", 200},
        {"absolute L + 1", 3, false, IDC_GOTO_ABSOLUTE, "201", -1},
        {"absolute x80000000", 3, false, IDC_GOTO_ABSOLUTE, "x80000000", -1},
        {"add", 3, false, IDC_GOTO_ADD, "x10", 19},
        {"add to the end slot", 100, false, IDC_GOTO_ADD, "100", 200},
        {"add past the end", 100, false, IDC_GOTO_ADD, "101", -1},
        {"add wrapping 32 bits", 16, false, IDC_GOTO_ADD, "xfffffff0", -1},
        {"sub", 100, false, IDC_GOTO_SUB, "30", 70},
        {"sub to 0", 100, false, IDC_GOTO_SUB, "100", 0},
        {"sub by caret + 1", 100, false, IDC_GOTO_SUB, "101", -1},
        {"sub wrapping 32 bits", 100, false, IDC_GOTO_SUB, "4294967040", -1},
    };
    setBytes(pattern(200));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The caret is set again in each round because the case before may have moved it, and the
        // add and sub modes count from it.
        e().caretOffset = c.caret;
        e().clearSelection();
        if (c.selection) e().setSelection(5, 20);
        Dialog& dlg = answer.next([&](Dialog& d) {
            EXPECT_EQ(d.get(IDC_GOTO_OFFSET), "");
            // The dialog opens with the mode of the round before preselected. Clearing the three
            // buttons first makes sure that the case's mode is the one in force.
            d.check(IDC_GOTO_ABSOLUTE, false);
            d.check(IDC_GOTO_ADD, false);
            d.check(IDC_GOTO_SUB, false);
            d.check(c.mode);
            d.set(IDC_GOTO_OFFSET, c.text);
            d.press(IDC_OK);
        });
        // Queued before the key is pressed, because the box appears while key() is still running,
        // from within the dialog's OK.
        if (c.expected < 0) answer.next(expectError("The offset is out of range!"));
        key('G', Ctrl);
        EXPECT_EQ(dlg.title, "Goto Offset");
        expectAllAnswered();
        EXPECT_EQ(e().caretOffset, c.expected < 0 ? c.caret : c.expected);
        // A successful jump drops the selection, which the first case sets up beforehand. On the
        // end slot there is no byte, and the caret is expected with caretLowNibble 1 there, as for
        // 200, and with 0 on a real byte.
        if (c.expected >= 0) {
            EXPECT_FALSE(e().selectionActive);
            EXPECT_EQ(e().caretLowNibble, c.expected == 200 ? 1u : 0u);
        }
    }
}

// Two kinds of bad text, then the remembered mode. The first dialog stays open through both
// refusals, so it takes its second answer, the Cancel, after the error box.
TEST_F(SearchTools, GotoOffsetRefusesBadTextsAndRemembersTheMode) {
    setBytes(pattern(50));
    e().caretOffset = 7;
    // xffffffff reads as invalid without a message: the focus returns.
    answer.next([](Dialog& d) {
        EXPECT_TRUE(d.checked(IDC_GOTO_ABSOLUTE));
        d.set(IDC_GOTO_OFFSET, "xffffffff");
        // The focus is moved away first; otherwise the check below would hold even if the dialog
        // did nothing.
        SetFocus(GetDlgItem(d.hwnd, IDC_GOTO_ADD));
        // Sent directly, so the handler has finished when the next line looks at the focus. This
        // works here because the text is refused without a message box that would need an answer.
        SendMessageA(d.hwnd, WM_COMMAND, MAKEWPARAM(IDC_OK, BN_CLICKED), 0);
        EXPECT_EQ(GetFocus(), GetDlgItem(d.hwnd, IDC_GOTO_OFFSET));
        EXPECT_TRUE(IsWindowVisible(d.hwnd));
        d.set(IDC_GOTO_OFFSET, "12a");
        d.press(IDC_OK);  // the parser's box, answered next
    });
    answer.next(expectError("There are invalid characters in a value!"));
    answer.next([](Dialog& d) {
        // The same dialog as before, answered again after the box has closed; the focus has to be
        // back on the faulty field.
        EXPECT_EQ(GetFocus(), GetDlgItem(d.hwnd, IDC_GOTO_OFFSET));
        d.check(IDC_GOTO_ABSOLUTE, false);
        d.check(IDC_GOTO_SUB);
        d.press(IDCANCEL);
    });
    e().executeCommand(cmd::kGotoOffset);
    expectAllAnswered();
    EXPECT_EQ(e().caretOffset, 7);
    // The mode chosen before Cancel is preselected.
    answer.next([](Dialog& d) {
        EXPECT_TRUE(d.checked(IDC_GOTO_SUB));
        EXPECT_FALSE(d.checked(IDC_GOTO_ABSOLUTE));
        d.press(IDCANCEL);
    });
    e().executeCommand(cmd::kGotoOffset);
    expectAllAnswered();
}

// The offset part of the status bar works as a button for the dialog.
TEST_F(SearchTools, ClickOnTheStatusBarOffsetOpensGotoOffset) {
    setClientSize(900, 400);
    setBytes(pattern(20));
    theEditor->redraw();
    pump();
    Dialog& dlg = answer.next(IDCANCEL);
    // The rectangle is fetched after the redraw and the pump, so the click is aimed at the status
    // bar as it stands for the new document. The point lies at the width of "Off" from the left
    // edge, which is within the text and not at its border, and half way down the part.
    RECT r = statusPartRect(0);
    ASSERT_TRUE(clickStatus(r.left + statusTextWidth("Off"), (r.top + r.bottom) / 2));
    pump();
    EXPECT_TRUE(dlg.seen);
    EXPECT_EQ(dlg.title, "Goto Offset");
}

// ---- Select Block ----

TEST_F(SearchTools, SelectBlock) {
    // Forty bytes, so valid ends are 0 to 39. The caret on 40 has no byte under it, and the fields
    // fall back to 39, shown as x27. Unlike Goto Offset, this dialog refuses the end slot.
    setBytes(pattern(40));
    // No selection, caret on the end slot: both fields show the last byte.
    e().caretOffset = 40;
    answer.next([](Dialog& d) {
        EXPECT_EQ(d.title, "Select Block");
        EXPECT_EQ(d.get(IDC_SB_START), "x27");
        EXPECT_EQ(d.get(IDC_SB_END), "x27");
        d.set(IDC_SB_START, "x10");
        d.set(IDC_SB_END, "40");  // the end slot
        d.press(IDC_OK);
    });
    answer.next(expectError("The end offset is out of range!"));
    answer.next([](Dialog& d) {
        EXPECT_EQ(GetFocus(), GetDlgItem(d.hwnd, IDC_SB_END));
        // x28 is 40. The end field still holds the refused 40, so both fields are out of range
        // now, and the start error being the one shown means that the start is checked first.
        d.set(IDC_SB_START, "x28");
        d.press(IDC_OK);
    });
    answer.next(expectError("The start offset is out of range!"));
    answer.next([](Dialog& d) {
        EXPECT_EQ(GetFocus(), GetDlgItem(d.hwnd, IDC_SB_START));
        d.set(IDC_SB_START, "x10");
        // An end before the start is accepted: the range is 4 to 16, the anchor stays on the typed
        // start, 16, and the caret goes there too.
        d.set(IDC_SB_END, "x4");
        d.press(IDC_OK);
    });
    key('E', Ctrl);
    expectAllAnswered();
    EXPECT_TRUE(selected(4, 16));
    EXPECT_EQ(e().selectionAnchor, 16u);
    EXPECT_EQ(e().caretOffset, 16);
    // With a selection the fields show its ends as stored.
    answer.next([](Dialog& d) {
        EXPECT_EQ(d.get(IDC_SB_START), "x10");
        EXPECT_EQ(d.get(IDC_SB_END), "x4");
        d.press(IDCANCEL);
    });
    key('E', Ctrl);
    expectAllAnswered();
}

// ---- bookmarks ----

ModalAnswerer::Action addBookmarkAnswer(const char* offset, const std::string& name) {
    // Copied into a string because the action runs after this function has returned. A null offset
    // leaves the field as the dialog filled it, which is the caret's offset.
    std::string at = offset ? offset : "";
    return [at, name](Dialog& d) {
        if (!at.empty()) d.set(IDC_BM_OFFSET, at);
        d.set(IDC_BM_NAME, name);
        d.press(IDC_OK);
    };
}

TEST_F(SearchTools, AddBookmarkRules) {
    setBytes(pattern(64));
    // 0x1a is 26, inside the 64 bytes, and appears in the field in hex with a leading x.
    e().caretOffset = 0x1a;
    Dialog& first = answer.next([](Dialog& d) {
        EXPECT_EQ(d.get(IDC_BM_OFFSET), "x1a");
        d.set(IDC_BM_NAME, "header");
        d.press(IDC_OK);
    });
    key('K', Ctrl);
    EXPECT_EQ(first.title, "Add Bookmark");
    // A second unnamed one is refused; the same offset with another name and
    // a name differing only in case are accepted.
    answer.next(addBookmarkAnswer("x10", ""));
    answer.next(addBookmarkAnswer("x11", ""));
    answer.next(expectError("A bookmark with this name already exists!"));
    answer.next(IDCANCEL);
    answer.next(addBookmarkAnswer("x1a", "Header"));
    answer.next(addBookmarkAnswer("x7fffffff", "far"));
    answer.next(addBookmarkAnswer("x1", std::string(32, 'n')));
    answer.next(addBookmarkAnswer("xg", "bad"));
    answer.next(expectError("There are invalid characters in a hex value!"));
    answer.next(IDCANCEL);
    // Six commands for six dialogs. Two of them are refused, for the repeated empty name and for
    // xg, and use up an error box and a Cancel more. With the first bookmark that leaves 1 + 4 =
    // 5.
    for (int i = 0; i < 6; ++i) e().executeCommand(cmd::kBookmarkAdd);
    expectAllAnswered();
    ASSERT_EQ(e().bookmarkCount, 5);
    EXPECT_STREQ(e().bookmarks[1].name, "");
    EXPECT_EQ(e().bookmarks[1].offset, 0x10u);
    EXPECT_STREQ(e().bookmarks[2].name, "Header");
    // A bookmark may point behind the document, which has 64 bytes here.
    EXPECT_EQ(e().bookmarks[3].offset, 0x7fffffffu);
    // Of the 32 characters typed 31 are kept; the name is cut without a message.
    EXPECT_EQ(std::string(e().bookmarks[4].name), std::string(31, 'n'));
}

TEST_F(SearchTools, TheEleventhBookmarkIsRefusedAsTheDialogOpens) {
    setBytes(pattern(16));
    // The names have to differ, because a repeated name would be refused before the table is full.
    // The offsets may be equal, and here they all are the caret's.
    for (int i = 0; i < 10; ++i) {
        answer.next(addBookmarkAnswer(nullptr, std::to_string(i)));
        e().executeCommand(cmd::kBookmarkAdd);
    }
    ASSERT_EQ(e().bookmarkCount, 10);
    answer.next(expectError("You can not create more than 10 bookmark entries!"));
    e().executeCommand(cmd::kBookmarkAdd);
    expectAllAnswered();
    // Ten dialogs and one box. A dialog that opened before the refusal would make it twelve.
    EXPECT_EQ(answer.seen().size(), 11u);  // the box, and no dialog to answer
    EXPECT_EQ(e().bookmarkCount, 10);
}

TEST_F(SearchTools, RemoveBookmark) {
    setBytes(pattern(64));
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        e().caretOffset = 10 * i;
        answer.next(addBookmarkAnswer(nullptr, names[i]));
        e().executeCommand(cmd::kBookmarkAdd);
    }
    Dialog& removing = answer.next([](Dialog& d) {
        EXPECT_EQ(d.items(IDC_BM_LIST), (std::vector<std::string>{"1) 0x0 : A", "2) 0xa : B", "3) 0x14 : C"}));
        EXPECT_EQ(d.selection(IDC_BM_LIST), 0);
        EXPECT_EQ(GetFocus(), GetDlgItem(d.hwnd, IDC_BM_LIST));
        // The first line is preselected, so OK without a choice removes A.
        d.press(IDC_OK);
    });
    key('K', Alt);
    EXPECT_EQ(removing.title, "Remove Bookmark");
    answer.next([](Dialog& d) {
        // The numbers in front are positions, not fixed names: after A has gone, B moves up and is
        // shown as 1.
        EXPECT_EQ(d.items(IDC_BM_LIST), (std::vector<std::string>{"1) 0xa : B", "2) 0x14 : C"}));
        // No line selected: nothing is removed.
        SendDlgItemMessageA(d.hwnd, IDC_BM_LIST, LB_SETCURSEL, WPARAM(-1), 0);
        d.press(IDC_OK);
    });
    e().executeCommand(cmd::kBookmarkRemove);
    expectAllAnswered();
    ASSERT_EQ(e().bookmarkCount, 2);
    EXPECT_STREQ(e().bookmarks[0].name, "B");
    EXPECT_STREQ(e().bookmarks[1].name, "C");
}

// The edge of the full table: the removed entry has nothing behind it that could move down, and
// the nine before it have to stay as they are.
TEST_F(SearchTools, RemovingTheTenthOfTenBookmarks) {
    setBytes(pattern(16));
    for (int i = 0; i < 10; ++i) {
        e().caretOffset = i;
        const std::string name = "n" + std::to_string(i);
        answer.next(addBookmarkAnswer(nullptr, name));
        e().executeCommand(cmd::kBookmarkAdd);
    }
    ASSERT_EQ(e().bookmarkCount, 10);
    answer.next([](Dialog& d) {
        std::vector<std::string> lines = d.items(IDC_BM_LIST);
        ASSERT_EQ(lines.size(), 10u);
        EXPECT_EQ(lines[9], "10) 0x9 : n9");
        // List positions count from 0, so 9 is the line that reads "10)".
        d.select(IDC_BM_LIST, 9);
        d.press(IDC_OK);
    });
    e().executeCommand(cmd::kBookmarkRemove);
    expectAllAnswered();
    ASSERT_EQ(e().bookmarkCount, 9);
    EXPECT_STREQ(e().bookmarks[8].name, "n8");
}

// ---- Find, F3 and F4 ----

struct FindCase {
    const char* name;
    Bytes doc;
    int32_t caret;
    const char* text;
    bool unicode, matchCase, downwards;
    // The expected selection runs from hit to hit + length - 1, both included: a hit at 3 of
    // length 2 selects 3 and 4.
    int64_t hit;  // -1: not found
    uint32_t length;
};

TEST_F(SearchTools, FindDialogCases) {
    // The wide "ab" starts at 1 and the wide "AB" at 5. Both offsets are odd, so a search that
    // stepped by whole wide characters from 0 would miss them.
    const Bytes wideLower = {'x', 'a', 0, 'b', 0, 'A', 0, 'B', 0};
    // Some cases sit on an edge. In "abcabcabc" upwards from 7 the hit at 7 reaches past the
    // caret, so 4 is found; in "abcabc" from 2 the hit at 1 would cover the caret and does not
    // count. The last case holds '@' (0x40) and searches '`' (0x60): they differ by the same bit
    // as 'A' and 'a', yet must not match.
    const FindCase cases[] = {
        {"two zero bytes", {1, 0, 2, 0, 0, 3}, 0, "<bh:00><bh:00>", false, true, true, 3, 2},
        {"ab against AB, match case", bytesOf("xxAB"), 0, "ab", false, true, true, -1, 0},
        {"ab against AB, any case", bytesOf("xxAB"), 0, "ab", false, false, true, 2, 2},
        {"unicode AB, match case", wideLower, 0, "AB", true, true, true, 5, 4},
        {"unicode AB, any case", wideLower, 0, "AB", true, false, true, 1, 4},
        {"upwards from the caret", bytesOf("abcabcabc"), 7, "bc", false, true, false, 4, 2},
        {"upwards, must end before the caret", bytesOf("abcabc"), 2, "bc", false, true, false, -1, 0},
        {"a line break is CR LF", bytesOf("a\r\nb"), 0, "a\r\nb", false, true, true, 0, 4},
        {"a text with '<' escaped", bytesOf("if (a<b)"), 0, "a<bh:3c>b", false, true, true, 4, 3},
        {"only A..Z fold", bytesOf("@[\xC0"), 0, "`", false, false, true, -1, 0},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        setBytes(c.doc);
        e().clearSelection();
        e().caretOffset = c.caret;
        Dialog& dlg = answer.next([&](Dialog& d) {
            d.set(IDC_FIND_TEXT, c.text);
            d.check(IDC_FIND_UNICODE, c.unicode);
            d.check(IDC_FIND_MATCHCASE, c.matchCase);
            // Both direction buttons are set in each case, since the dialog may open with the
            // direction of the case before.
            d.check(IDC_FIND_UP, !c.downwards);
            d.check(IDC_FIND_DOWN, c.downwards);
            d.press(IDC_OK);
        });
        // A failed search leaves the dialog open behind the box, so it needs an answer of its own,
        // the Cancel, to end the modal loop.
        if (c.hit < 0) {
            answer.next(expectError("The search string could not be found!"));
            answer.next([](Dialog& d) {
                EXPECT_EQ(GetFocus(), GetDlgItem(d.hwnd, IDC_FIND_TEXT));
                d.press(IDCANCEL);
            });
        }
        key('F', Ctrl);
        expectAllAnswered();
        EXPECT_EQ(dlg.title, "Find");
        if (c.hit < 0) {
            EXPECT_FALSE(e().selectionActive);
            EXPECT_EQ(e().caretOffset, c.caret);
        } else {
            // The caret goes to the first byte of the hit for both directions, not to its end.
            EXPECT_TRUE(selected(uint32_t(c.hit), uint32_t(c.hit) + c.length - 1));
            EXPECT_EQ(e().caretOffset, c.hit);
        }
        // The pattern is kept for F3, found or not.
        ASSERT_FALSE(e().searchChoices.lastSearch.empty());
    }
}

TEST_F(SearchTools, FindThenF3AndF4) {
    // Overlapping hits at 0, 1 and 2. F3 moves on by one byte from the start of the selection, not
    // by the length of the pattern, so it visits all three.
    setBytes(bytesOf("aaaa"));
    answer.next([](Dialog& d) {
        d.set(IDC_FIND_TEXT, "aa");
        d.press(IDC_OK);
    });
    key('F', Ctrl);
    EXPECT_TRUE(selected(0, 1));
    key(VK_F3);
    EXPECT_TRUE(selected(1, 2));
    key(VK_F3);
    EXPECT_TRUE(selected(2, 3));
    // Filled in by the answer. For F3 and F4 there is no dialog, so the box has to belong to the
    // frame.
    HWND owner = nullptr;
    answer.next(expectError("The search string could not be found!", &owner));
    key(VK_F3);
    expectAllAnswered();
    EXPECT_EQ(owner, frame());
    // A failed F3 keeps the previous hit selected.
    EXPECT_TRUE(selected(2, 3));
    key(VK_F4);
    // Upwards a hit has to end before the selection begins. From 2..3 the hit at 1..2 overlaps it,
    // so the next one is 0..1.
    EXPECT_TRUE(selected(0, 1));
    // F4 from offset 0 without a selection finds nothing; nothing changes.
    e().clearSelection();
    e().caretOffset = 0;
    answer.next(expectError("The search string could not be found!", &owner));
    key(VK_F4);
    expectAllAnswered();
    EXPECT_EQ(owner, frame());
    EXPECT_FALSE(e().selectionActive);
    EXPECT_EQ(e().caretOffset, 0);
}

TEST_F(SearchTools, F3WithNothingSearchedOpensFind) {
    setBytes(bytesOf("abc"));
    // Without a remembered pattern the key leads to the dialog, and no error box is queued: one
    // appearing here would take this answer and spoil the title check.
    Dialog& dlg = answer.next(IDCANCEL);
    key(VK_F3);
    EXPECT_EQ(dlg.title, "Find");
    // After a search, New forgets the pattern: F3 opens Find again.
    answer.next([](Dialog& d) {
        d.set(IDC_FIND_TEXT, "b");
        d.press(IDC_OK);
    });
    key('F', Ctrl);
    ASSERT_FALSE(e().searchChoices.lastSearch.empty());
    // New has to clear the remembered pattern. The document is filled again afterwards, so the
    // dialog that follows comes from the missing pattern and not from an empty document.
    e().executeCommand(cmd::kNew);
    setBytes(bytesOf("abc"));
    Dialog& again = answer.next(IDCANCEL);
    key(VK_F4);
    expectAllAnswered();
    EXPECT_TRUE(again.seen);
}

TEST_F(SearchTools, FindReopenedAfterAUnicodeHitFindsTheSameOccurrence) {
    // "AB" in wide characters takes the four bytes 1 to 4, between two bytes that do not belong to
    // it.
    setBytes({'x', 'A', 0, 'B', 0, 'y'});
    answer.next([](Dialog& d) {
        d.set(IDC_FIND_TEXT, "AB");
        d.check(IDC_FIND_UNICODE);
        d.press(IDC_OK);
    });
    key('F', Ctrl);
    // Fatal because the next dialog is filled from this selection.
    ASSERT_TRUE(selected(1, 4));
    // The box shows the typed text with Unicode checked, not the wide bytes.
    answer.next([](Dialog& d) {
        EXPECT_EQ(d.get(IDC_FIND_TEXT), "AB");
        EXPECT_TRUE(d.checked(IDC_FIND_UNICODE));
        d.press(IDC_OK);
    });
    key('F', Ctrl);
    expectAllAnswered();
    // OK on the unchanged text lands on the same hit, so a search from the dialog takes in the
    // start of the selection, where F3 would go past it.
    EXPECT_TRUE(selected(1, 4));
    // Without a selection the last pattern is shown the same way.
    e().clearSelection();
    answer.next([](Dialog& d) {
        EXPECT_EQ(d.get(IDC_FIND_TEXT), "AB");
        EXPECT_TRUE(d.checked(IDC_FIND_UNICODE));
        // A narrow selection shown while Unicode is remembered: clear.
        d.press(IDCANCEL);
    });
    key('F', Ctrl);
    // Bytes 0 and 1 are 'x' and 'A', which are no wide text. The check box has to follow the
    // selection shown, although Unicode was used in the last search.
    e().setSelection(0, 1);
    answer.next([](Dialog& d) {
        EXPECT_EQ(d.get(IDC_FIND_TEXT), "xA");
        EXPECT_FALSE(d.checked(IDC_FIND_UNICODE));
        d.press(IDCANCEL);
    });
    key('F', Ctrl);
    expectAllAnswered();
}

TEST_F(SearchTools, FindRefusesTextsWithoutBytesAndKeepsLongPastes) {
    // The document contains "<bh" literally. If the unclosed tag were taken as plain text it would
    // be found, so the refusal below shows that it yields no bytes.
    setBytes(bytesOf("abc<bh"));
    answer.next([](Dialog& d) {
        d.set(IDC_FIND_TEXT, "");
        d.press(IDC_OK);
    });
    answer.next(expectError("You have to enter a search string first!"));
    answer.next([](Dialog& d) {
        d.set(IDC_FIND_TEXT, "<bh");  // an unclosed tag: no bytes
        d.press(IDC_OK);
    });
    answer.next(expectError("You have to enter a search string first!"));
    answer.next([](Dialog& d) {
        EXPECT_EQ(GetFocus(), GetDlgItem(d.hwnd, IDC_FIND_TEXT));
        // 40,000 characters pasted stay whole.
        std::string text(40000, 'q');
        text += "<bh:41>";
        ASSERT_TRUE(setClipboardText(d.hwnd, text.c_str()));
        HWND box = GetDlgItem(d.hwnd, IDC_FIND_TEXT);
        // Emptied first, so the length measured after the paste is that of the clipboard text:
        // 40,000 characters and the 7 of the tag.
        SetWindowTextA(box, "");
        SendMessageA(box, WM_PASTE, 0, 0);
        EXPECT_EQ(GetWindowTextLengthA(box), 40007);
        d.press(IDC_OK);
    });
    answer.next(expectError("The search string could not be found!"));
    answer.next(IDCANCEL);
    key('F', Ctrl);
    expectAllAnswered();
    // The tag stands for one byte, so 40,007 characters become 40,001 bytes, and the byte at index
    // 40000 is 0x41, 'A'. The pattern is kept although nothing was found.
    ASSERT_EQ(e().searchChoices.lastSearch.length(), 40001u);
    EXPECT_EQ(e().searchChoices.lastSearch.bytes()[40000], 'A');
    EXPECT_FALSE(e().selectionActive);
}

TEST_F(SearchTools, FindWhileTheButtonIsHeldShowsTheLastPattern) {
    setBytes(bytesOf("abcabc"));
    answer.next([](Dialog& d) {
        d.set(IDC_FIND_TEXT, "ca");
        d.press(IDC_OK);
    });
    key('F', Ctrl);
    // The view's state while the left button is down before any drag.
    e().selectionActive = 1;
    e().selectionAnchor = kNoAnchor;
    e().selectionEnd = -1;
    answer.next([](Dialog& d) {
        EXPECT_EQ(d.get(IDC_FIND_TEXT), "ca");
        d.press(IDCANCEL);
    });
    e().executeCommand(cmd::kFind);
    expectAllAnswered();
}

TEST_F(SearchTools, FindShowsASelectionUpToTheLimitAndTheLastPatternAbove) {
    // One byte more than the limit, so that the last selection of the test can exceed it by
    // exactly one.
    Bytes doc(kFindPrefillLimit + 1, 'z');
    doc[0] = '.';
    setBytes(doc);
    e().setSelection(0, 2);
    answer.next([](Dialog& d) {
        // Bytes 0 to 2 are shown, with the '.' written as a tag.
        EXPECT_EQ(d.get(IDC_FIND_TEXT), "<bh:2e>zz");
        // A text that does not occur and differs from the selections below. It becomes the last
        // pattern, and seeing it later tells the fallback apart from a filled-in selection.
        d.set(IDC_FIND_TEXT, "zq");
        d.press(IDC_OK);
    });
    answer.next(expectError("The search string could not be found!"));
    answer.next(IDCANCEL);
    key('F', Ctrl);
    e().setSelection(0, kFindPrefillLimit - 1);
    answer.next([](Dialog& d) {
        // The selection has exactly the limit in bytes. Its '.' takes 7 characters as a tag and
        // the others one each, so the text is limit - 1 + 7 = limit + 6 long.
        EXPECT_EQ(uint32_t(GetWindowTextLengthA(GetDlgItem(d.hwnd, IDC_FIND_TEXT))), kFindPrefillLimit + 6);
        d.press(IDCANCEL);
    });
    key('F', Ctrl);
    // Ends are inclusive, so this selects limit + 1 bytes, the first size that is not filled in.
    e().setSelection(0, kFindPrefillLimit);
    answer.next([](Dialog& d) {
        EXPECT_EQ(d.get(IDC_FIND_TEXT), "zq");
        d.press(IDCANCEL);
    });
    key('F', Ctrl);
    expectAllAnswered();
}

// ---- Replace ----

struct ReplaceCase {
    const char* name;
    std::string doc;
    int32_t caret;
    // With a selection the replacing is confined to it and the caret plays no part; both ends are
    // included.
    int64_t selFrom, selTo;  // -1: no selection
    const char* find;
    const char* with;
    bool downwards, matchCase;
    std::string result;
    // Counts replacements made, also those that leave a byte as it was: "aAxa" with a -> A in any
    // case gives 3, one of them the 'A' that was there already.
    int count;
};

TEST_F(SearchTools, ReplaceCases) {
    // The selection cases put the caret on the far side, 5 for a downward and 0 for an upward run,
    // so using it instead of the selection would change the result. In "ababab" the selection 0..3
    // holds two hits and gives "ccab"; 2..5 gives "abcc". Replacements that contain the search
    // text, as a -> ab, must not be searched again.
    const ReplaceCase cases[] = {
        {"a -> ab downwards", "aaa", 0, -1, -1, "a", "ab", true, true, "ababab", 3},
        {"any case a -> A", "aAxa", 0, -1, -1, "a", "A", true, false, "AAxA", 3},
        {"a -> bb", "aaa", 0, -1, -1, "a", "bb", true, true, "bbbbbb", 3},
        {"first two of three, downwards", "ababab", 5, 0, 3, "ab", "c", true, true, "ccab", 2},
        {"last two of three, upwards", "ababab", 0, 2, 5, "ab", "c", false, true, "abcc", 2},
        {"upwards from the end slot", "xabxab", 6, -1, -1, "ab", "<bh:00>", false, true, std::string("x\0x\0", 4), 2},
        {"tags in both boxes", "a.b.", 0, -1, -1, "<bh:2e>", "<bd:10>", true, true, "a\nb\n", 2},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        setBytes(bytesOf(c.doc));
        e().caretOffset = c.caret;
        // Set after the document and the caret, so that neither of those steps can disturb it.
        if (c.selFrom >= 0) e().setSelection(uint32_t(c.selFrom), uint32_t(c.selTo));
        Dialog& dlg = answer.next([&](Dialog& d) {
            // Empty even in the cases with a selection: Replace does not take it over as Find
            // does.
            EXPECT_EQ(d.get(IDC_REPL_FIND), "");
            EXPECT_TRUE(d.checked(IDC_REPL_SYNTAX));
            d.set(IDC_REPL_FIND, c.find);
            d.set(IDC_REPL_WITH, c.with);
            d.check(IDC_REPL_UP, !c.downwards);
            d.check(IDC_REPL_DOWN, c.downwards);
            d.check(IDC_REPL_MATCHCASE, c.matchCase);
            d.press(IDC_OK);
        });
        HWND owner = nullptr;
        answer.next(expectBox("Information", std::to_string(c.count) + " occurences replaced!", &owner));
        key('H', Ctrl);
        expectAllAnswered();
        EXPECT_EQ(dlg.title, "Replace");
        // The report belongs to the open dialog, not to the frame.
        EXPECT_EQ(owner, dlg.hwnd);
        EXPECT_EQ(bytes(), bytesOf(c.result));
        EXPECT_FALSE(e().selectionActive);
        // The star in the title marks a changed document.
        EXPECT_NE(title().find('*'), std::string::npos);
    }
}

// Four refusals in one run of the dialog: it stays open after the first three, and the answers
// alternate between dialog and error box.
TEST_F(SearchTools, ReplaceRefusalsLeaveTheDocumentAlone) {
    setBytes(bytesOf("abAB"));
    e().caretOffset = 0;
    answer.next([](Dialog& d) {
        d.set(IDC_REPL_FIND, "ab");
        d.press(IDC_OK);  // the replacement is empty
    });
    answer.next(expectError("Not all fields contains valid data!"));
    answer.next([](Dialog& d) {
        EXPECT_EQ(GetFocus(), GetDlgItem(d.hwnd, IDC_REPL_FIND));
        // The find text has no bytes although the field is not empty, so the check has to look at
        // the translated text.
        d.set(IDC_REPL_FIND, "<bh");
        d.set(IDC_REPL_WITH, "x");
        d.press(IDC_OK);
    });
    answer.next(expectError("Not all fields contains valid data!"));
    answer.next([](Dialog& d) {
        // The comparison is made on bytes: the tag and the letter are written differently but both
        // mean 0x41.
        d.set(IDC_REPL_FIND, "<bh:41>");
        d.set(IDC_REPL_WITH, "A");
        d.press(IDC_OK);
    });
    answer.next(expectError("The string to find is the same like the string to replace!"));
    answer.next([](Dialog& d) {
        // The focus goes to the replacement in this case, while the refusals before put it on the
        // find text.
        EXPECT_EQ(GetFocus(), GetDlgItem(d.hwnd, IDC_REPL_WITH));
        d.set(IDC_REPL_FIND, "zz");
        d.set(IDC_REPL_WITH, "y");
        d.press(IDC_OK);
    });
    answer.next(expectError("The search string could not be found!\n0 occurences replaced."));
    key('H', Ctrl);
    expectAllAnswered();
    EXPECT_EQ(bytes(), bytesOf("abAB"));
    EXPECT_EQ(title().find('*'), std::string::npos);

    // Upwards from offset 0 finds nothing.
    answer.next([](Dialog& d) {
        d.set(IDC_REPL_FIND, "ab");
        d.set(IDC_REPL_WITH, "y");
        // Upwards from offset 0 there is no room before the caret, so the "ab" at the very start
        // is not a hit.
        d.check(IDC_REPL_DOWN, false);
        d.check(IDC_REPL_UP);
        d.press(IDC_OK);
    });
    answer.next(expectError("The search string could not be found!\n0 occurences replaced."));
    key('H', Ctrl);
    // The direction is remembered, also the cleared Use Syntax.
    answer.next([](Dialog& d) {
        EXPECT_TRUE(d.checked(IDC_REPL_UP));
        d.check(IDC_REPL_SYNTAX, false);
        d.press(IDCANCEL);
    });
    key('H', Ctrl);
    answer.next([](Dialog& d) {
        // The setting survives even though the dialog was left with Cancel. The direction seen
        // before had been kept after an OK.
        EXPECT_FALSE(d.checked(IDC_REPL_SYNTAX));
        d.press(IDCANCEL);
    });
    key('H', Ctrl);
    expectAllAnswered();
    EXPECT_EQ(bytes(), bytesOf("abAB"));
}

TEST_F(SearchTools, ReplaceWithoutSyntaxTakesTheTextLiterally) {
    // The document holds both the literal tag text and an 'A'. Translated as a tag, the search
    // would hit the 'A' and leave the text; taken literally it is the other way round, and "<>"
    // goes in as two characters.
    setBytes(bytesOf("x<bh:41>A"));
    answer.next([](Dialog& d) {
        d.set(IDC_REPL_FIND, "<bh:41>");
        d.set(IDC_REPL_WITH, "<>");
        d.check(IDC_REPL_SYNTAX, false);
        d.press(IDC_OK);
    });
    answer.next(expectBox("Information", "1 occurences replaced!"));
    key('H', Ctrl);
    expectAllAnswered();
    EXPECT_EQ(bytes(), bytesOf("x<>A"));
}


TEST_F(SearchTools, AReplaceThatCannotGetItsMemoryChangesNothing) {
    setBytes(bytesOf("abab"));
    answer.next([](Dialog& d) {
        d.set(IDC_REPL_FIND, "a");
        d.set(IDC_REPL_WITH, "xyz");
        // Refused from here on, after the fields are filled, so that the shortage meets the
        // replacing itself and not the opening of the dialog.
        refuseStoreMemory(true);
        d.press(IDC_OK);
    });
    answer.next([](Dialog& box) {
        // Lifted before the box is closed, so that whatever follows in the dialog has memory
        // again.
        refuseStoreMemory(false);
        EXPECT_EQ(box.text, "Could not allocate enough memory!");
        box.press(IDOK);
    });
    key('H', Ctrl);
    // Lifted a second time in case the box did not appear; otherwise the refusal would carry over
    // into the checks below and later tests.
    refuseStoreMemory(false);
    expectAllAnswered();
    EXPECT_EQ(bytes(), bytesOf("abab"));
    EXPECT_EQ(title().find('*'), std::string::npos);
}

TEST_F(SearchTools, AfterReplaceTheCaretIsOnTheLastReplacementAndInView) {
    // A 64 KiB document grows to 128 KiB: the caret goes beyond the old
    // scroll range and must still be scrolled into view.
    setClientSize(700, 300);
    // One-byte hits throughout, replaced by two bytes each, give 65536 replacements and exactly
    // twice the size.
    Bytes doc(65536, 'q');
    setBytes(doc);
    answer.next([](Dialog& d) {
        d.set(IDC_REPL_FIND, "q");
        d.set(IDC_REPL_WITH, "rr");
        d.press(IDC_OK);
    });
    answer.next(expectBox("Information", "65536 occurences replaced!"));
    key('H', Ctrl);
    expectAllAnswered();
    ASSERT_EQ(bytes().size(), 131072u);
    // The last replacement takes the bytes 131070 and 131071, and the caret is on the first of
    // them.
    EXPECT_EQ(e().caretOffset, 131070);
    const uint32_t perRow = e().bytesPerLine;
    EXPECT_LE(e().topOffset, 131070u);
    // The visible range starts at topOffset and covers perRow bytes in each visible line. With the
    // check above this puts the caret's byte between the first and the last one shown.
    EXPECT_GT(e().topOffset + perRow * e().visibleLines(), 131070u);
}

}  // namespace

// ---- a file that cannot be read ----

// A file of 1 MiB whose bytes from 64 KiB on cannot be read (a removed
// medium); the first rows are 'a'.
class CUnreadableTail : public IByteSource {
public:
    // The first 65536 bytes can be read. The source still reports 1 MiB, so a search runs on into
    // the part that fails.
    static constexpr uint64_t kReadable = 64u << 10;
    uint64_t size() const override { return 1u << 20; }
    bool read(uint64_t pos, size_t len, uint8_t* destination) const override {
        // A read that crosses the limit fails as a whole and leaves the destination untouched,
        // while one that ends exactly at 65536 succeeds.
        if (pos + len > kReadable) return false;
        std::memset(destination, 'a', len);
        return true;
    }
};

TEST_F(SearchTools, FindFindNextFindAllAndReplaceAllSayWhenTheFileCouldNotBeRead) {
    {
        // The inner block ends the guard's lifetime before the layout and the redraw below.
        CHexWindow::QuietDocument quiet(e());
        e().document.open(std::make_shared<CUnreadableTail>());
    }
    e().caretOffset = 0;
    e().updateLayout();
    e().redraw();
    pump();
    // Drawing must not have met the bad part yet; an error left from here would be mistaken for
    // one of the searches.
    EXPECT_FALSE(e().document.takeReadError());  // the first rows were read
    answer.next([](Dialog& d) {
        // The readable part is nothing but 'a', so the search has to reach the unreadable bytes.
        // "Not found" would be a claim about bytes that were not read, hence the other message.
        d.set(IDC_FIND_TEXT, "zz");
        d.press(IDC_OK);
    });
    answer.next(expectError("Could not read file!"));
    key('F', Ctrl);
    expectAllAnswered();
    EXPECT_FALSE(e().hasSelectionEnds());
    // F3 searches the remembered pattern again and says the same.
    answer.next(expectError("Could not read file!"));
    key(VK_F3);
    expectAllAnswered();
    EXPECT_EQ(e().caretOffset, 0);
    // Find All shows no list of hits that are not the file's.
    answer.next([](Dialog& d) {
        d.set(IDC_FA_TEXT, "zz");
        d.press(IDC_OK);
    });
    answer.next(expectError("Could not read file!"));
    key('F', Ctrl | Shift);
    pump();
    expectAllAnswered();
    // Replace All replaces none of the hits it found before the error.
    answer.next([](Dialog& d) {
        // There are 65536 hits in the readable part alone. The run still has to end without a
        // change, which the first byte and the empty undo history show.
        d.set(IDC_REPL_FIND, "a");
        d.set(IDC_REPL_WITH, "b");
        d.press(IDC_OK);
    });
    answer.next(expectError("Could not read file!"));
    key('H', Ctrl);
    pump();
    expectAllAnswered();
    EXPECT_EQ(e().document.byteAt(0), 'a');
    EXPECT_FALSE(e().document.canUndo());
    EXPECT_FALSE(e().document.takeReadError());  // each read error told once
}

// ---- long searches: the progress window and its Cancel ----

namespace {

// The progress window is recognised by this title, both by the watch and by the checks that it has
// gone.
const char kProgressTitle[] = "Opening in progress ...";

// Watches the progress window from a thread timer, which fires in the
// search's message pump: notes its status text and optionally presses its
// Cancel once; once the operation is over it closes the dialog whose search
// it was (the answerer skips a dialog it answered already) and notes
// whether that dialog had stayed open.
struct CancelWatch {
    // Hook and timer callbacks get no pointer of their own, so they find the watch here. This
    // allows one instance at a time; the tests give each an enclosing block or loop round where
    // another follows.
    static CancelWatch* active;
    bool cancel;
    bool pressed = false;
    std::string status;
    // The dialog to close after the cancelled search; null for F3 and F4, which have none.
    Dialog* searchDialog = nullptr;
    bool dialogStayed = false;
    UINT_PTR timer;
    HHOOK hook;

    // The progress window is caught as it is shown (its status is set
    // before), however short the search: Cancel is then posted to it and
    // taken at the search's next step.
    explicit CancelWatch(bool pressCancel, Dialog* dialog = nullptr) : cancel(pressCancel), searchDialog(dialog) {
        // Set before the hook and the timer are installed, because both callbacks read it.
        active = this;
        // This kind of hook is called after the window procedure has handled a message, so a
        // status text can be read back as it now stands. It is limited to this thread.
        hook = SetWindowsHookExA(WH_CALLWNDPROCRET, shown, nullptr, GetCurrentThreadId());
        // A timer without a window: its messages are handed to fire by whichever message loop of
        // the thread is running, the dialog's or the search's. The returned id is needed to stop
        // it.
        timer = SetTimer(nullptr, 0, 5, fire);
    }
    ~CancelWatch() {
        // Timer and hook go first, then the pointer, so neither callback outlives the object it
        // refers to.
        KillTimer(nullptr, timer);
        UnhookWindowsHookEx(hook);
        active = nullptr;
    }
    CancelWatch(const CancelWatch&) = delete;
    CancelWatch& operator=(const CancelWatch&) = delete;
    static bool isProgress(HWND window) {
        char title[64] = {};
        GetWindowTextA(window, title, sizeof(title));
        return std::string(title) == kProgressTitle;
    }
    // The progress window as it is shown, and each status it shows then.
    static LRESULT CALLBACK shown(int code, WPARAM wp, LPARAM lp) {
        const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lp);
        if (code >= 0 && active) {
            // wParam is nonzero when the window is being shown and 0 when it is hidden, which must
            // not count as a sighting.
            if (message->message == WM_SHOWWINDOW && message->wParam && isProgress(message->hwnd)) {
                active->seen(message->hwnd);
            } else if (message->message == WM_SETTEXT && GetDlgCtrlID(message->hwnd) == IDC_PROGRESS_STATUS) {
                HWND dlg = GetParent(message->hwnd);
                // Texts set while the window is still hidden are passed over; the one in place
                // when it appears is read by the branch above.
                if (dlg && IsWindowVisible(dlg) && isProgress(dlg)) active->seen(dlg);
            }
        }
        // Passed on in every case, so that other hooks of the thread keep working.
        return CallNextHookEx(nullptr, code, wp, lp);
    }
    static void CALLBACK fire(HWND, UINT, UINT_PTR, DWORD) {
        if (active) active->tick();
    }
    void seen(HWND dlg) {
        char text[64] = {};
        GetDlgItemTextA(dlg, IDC_PROGRESS_STATUS, text, sizeof(text));
        status = text;
        // seen() runs again for later status texts, and the flag keeps it to one Cancel. Posting
        // leaves the message being handled undisturbed, since this code runs inside the hook.
        if (cancel && !pressed) {
            pressed = true;
            PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_PROGRESS_CANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDC_PROGRESS_CANCEL)));
        }
    }
    // After a cancelled search: whether its dialog stayed open, then closed.
    void tick() {
        // Waits until the operation is no longer busy, so the dialog is judged after the search
        // has wound up. Without this step a dialog that stayed open would keep its modal loop, and
        // the test, waiting.
        if (pressed && searchDialog && searchDialog->hwnd && !theEditor->operation.busy) {
            // Read before the press, which closes the dialog. Clearing the pointer afterwards
            // makes later ticks do nothing.
            dialogStayed = IsWindowVisible(searchDialog->hwnd) != FALSE;
            searchDialog->press(IDCANCEL);
            searchDialog = nullptr;
        }
    }
};
CancelWatch* CancelWatch::active = nullptr;

}  // namespace

// The document is made large enough for a search to take a while, so the progress window appears
// and there is time to cancel.
class LongSearch : public SearchTools {
protected:
    // 2 GiB of 'x' in shared pieces of 1 MiB (no memory), "needle" 100
    // bytes before the end; caret and selection as given.
    void SetUp() override {
        SearchTools::SetUp();
        setBytes(Bytes(1u << 20, 'x'));
        // Appends the document to itself: 1 MiB doubled 11 times is 2048 MiB, that is 2 GiB.
        for (int i = 0; i < 11; ++i) ASSERT_TRUE(e().document.copy(0, e().document.size(), e().document.size()));
        ASSERT_EQ(e().document.size(), uint64_t(2) << 30);
        ASSERT_TRUE(e().document.write(needle(), 6, "needle"));
        e().updateLayout();
        e().redraw();
        pump();
    }
    // 2147483648 - 100 = 2147483548, which still fits the 32-bit ends that selected() takes.
    static uint64_t needle() { return (uint64_t(2) << 30) - 100; }
    // A snapshot to compare before and after a cancelled search. Of the bytes just the last 100
    // are kept, which include the needle, the one place where a replacement could happen; the size
    // covers the rest.
    struct State {
        int64_t caret;
        bool selected;
        uint64_t anchor, end, size;
        uint32_t modified;
        std::string tail;
        bool operator==(const State& o) const {
            return caret == o.caret && selected == o.selected && anchor == o.anchor && end == o.end &&
                   size == o.size && modified == o.modified && tail == o.tail;
        }
    };
    State state() {
        char tail[100] = {};
        e().document.read(needle(), sizeof tail, tail);
        // The length is given explicitly, so the string has 100 characters whatever the bytes are.
        return {e().caretOffset, e().hasSelectionEnds(), e().selectionAnchor, uint64_t(e().selectionEnd),
                e().document.size(), e().document.modified, std::string(tail, sizeof tail)};
    }
};

// Cancel in the progress window of Find, F3 and F4 stops the search: the
// caret, the selection and the document stay, no box follows, and the Find
// dialog stays open.
TEST_F(LongSearch, CancelOfFindF3AndF4LeavesEverythingAsItWas) {
    e().caretOffset = 5;
    // Taken before the key, since the search runs entirely within key().
    const State before = state();
    Dialog& find = answer.next([](Dialog& d) {
        d.set(IDC_FIND_TEXT, "needle");
        d.check(IDC_FIND_DOWN);
        d.check(IDC_FIND_UP, false);
        d.press(IDC_OK);
    });
    {
        // The inner block ends this watch before the next one is created.
        CancelWatch watch(true, &find);
        key('F', Ctrl);
        EXPECT_TRUE(watch.pressed);
        EXPECT_EQ(watch.status, "Searching ...");
        EXPECT_TRUE(watch.dialogStayed);
    }
    // One dialog seen, namely Find itself. A "not found" or error box would raise the count.
    EXPECT_EQ(answer.seen().size(), 1u) << "no box after the Cancel";
    EXPECT_TRUE(state() == before);
    EXPECT_FALSE(e().operation.busy);
    // Holds in either case, whether the window was destroyed, when FindWindowA returns null, or
    // just hidden. #32770 is the window class of dialogs.
    EXPECT_FALSE(IsWindowVisible(FindWindowA("#32770", kProgressTitle)));

    // F3 from a selection, F4 from the end: the pattern was kept.
    e().setSelection(10, 20);
    e().caretOffset = 20;
    for (UINT vk : {VK_F3, VK_F4}) {
        if (vk == VK_F4) {  // from before the needle: nothing near
            e().clearSelection();
            // F4 goes upwards from here, away from the needle, through almost 2 GiB of 'x', which
            // leaves time for the Cancel.
            e().caretOffset = int64_t(needle() - 100);
        }
        const State was = state();
        // No dialog is passed, so tick() has nothing to close. The count of dialogs below stays at
        // the 1 from the Find before.
        CancelWatch watch(true);
        key(vk);
        EXPECT_TRUE(watch.pressed) << vk;
        EXPECT_TRUE(state() == was) << vk;
        EXPECT_EQ(answer.seen().size(), 1u) << vk;
    }
    // Not cancelled, F3 finds the needle at the end behind the window.
    e().caretOffset = 0;
    // This watch just notes the status, so the search runs to its end.
    CancelWatch watch(false);
    key(VK_F3);
    EXPECT_EQ(watch.status, "Searching ...");
    EXPECT_TRUE(selected(uint32_t(needle()), uint32_t(needle() + 5)));
    EXPECT_FALSE(IsWindowVisible(FindWindowA("#32770", kProgressTitle)));
    expectAllAnswered();
}

// Cancel during Replace All replaces nothing: the hits are only collected
// before it, and the dialog stays open without a box.
TEST_F(LongSearch, CancelOfReplaceAllReplacesNothing) {
    // From offset 0 downwards the needle lies at the far end, so the Cancel comes long before the
    // hit.
    e().caretOffset = 0;
    const State before = state();
    const std::string titleBefore = title();
    Dialog& replace = answer.next([](Dialog& d) {
        d.set(IDC_REPL_FIND, "needle");
        d.set(IDC_REPL_WITH, "pin");
        d.check(IDC_REPL_DOWN);
        d.check(IDC_REPL_UP, false);
        d.press(IDC_OK);
    });
    {
        CancelWatch watch(true, &replace);
        key('H', Ctrl);
        EXPECT_TRUE(watch.pressed);
        EXPECT_EQ(watch.status, "Replacing ...");
        EXPECT_TRUE(watch.dialogStayed);
    }
    // Neither a count of replacements nor "not found" may follow a Cancel.
    EXPECT_EQ(answer.seen().size(), 1u) << "no box after the Cancel";
    EXPECT_TRUE(state() == before);
    EXPECT_EQ(title(), titleBefore);

    // Upwards from the end, not cancelled: the one hit is replaced.
    e().caretOffset = int64_t(e().document.size());
    // Starting at the end, the search meets the needle almost at once but still has to go on to
    // offset 0 for further hits, so the progress window shows here too.
    answer.next([](Dialog& d) {
        d.set(IDC_REPL_FIND, "needle");
        d.set(IDC_REPL_WITH, "pin");
        d.check(IDC_REPL_UP);
        d.check(IDC_REPL_DOWN, false);
        d.press(IDC_OK);
    });
    answer.next(expectBox("Information", "1 occurences replaced!"));
    CancelWatch watch(false);
    key('H', Ctrl);
    expectAllAnswered();
    EXPECT_EQ(watch.status, "Replacing ...");
    // Six bytes became three, so the document is 3 bytes shorter.
    EXPECT_EQ(e().document.size(), (uint64_t(2) << 30) - 3);
    char got[4] = {};
    e().document.read(needle(), 4, got);
    // The fourth byte is the 'x' that followed the needle and has moved up, which shows that the
    // gap was closed.
    EXPECT_EQ(std::string(got, 4), "pinx");
}
