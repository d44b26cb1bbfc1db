// Undo and redo through the real keys: after typing, Backspace, a bit click
// and each tool; the modified mark across save points; the menu and toolbar
// states and the guards; read-only mode.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "harness/Clipboard.h"
#include "harness/FileTest.h"
#include "harness/Harness.h"
#include "document/PieceHistory.h"
#include "harness/ViewInput.h"
#include "resources/resource.h"

using namespace harness;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

size_t firstDifference(const Bytes& a, const Bytes& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i;
}

void click(Dialog& d, int id) { SendMessageA(GetDlgItem(d.hwnd, id), BM_CLICK, 0, 0); }

class Undo : public FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        setClientSize(900, 400);
    }
    CHexWindow& ed() { return *theEditor; }
    void start(const Bytes& data, int32_t caret) {
        ed().clearSelection();
        setBytes(data);
        ed().caretOffset = caret;
        ed().caretLowNibble = 0;
        ed().caretInCharColumn = 0;
        ed().overwriteMode = 1;
        ed().readOnly = 0;
        ed().clearModified();
        pump();
    }
    bool marked() const { return title().back() == '*'; }
    // Clicks digit l (0 = the most significant bit) of the status bar's Bits.
    void clickBit(int l) {
        const std::string text = statusText(0);
        const std::string left = text.substr(0, text.find("\t\t"));
        const size_t at = left.find("Bits: ") + 6 + size_t(l);
        RECT r = statusPartRect(0);
        int x = r.left + statusTextWidth(left.substr(0, at)) + statusTextWidth(left.substr(at, 1)) / 2;
        ASSERT_TRUE(clickStatus(x, (r.top + r.bottom) / 2, true));
        pump();
    }
    // Clicks the value of size 'B', 'W' or 'L' in part 0's right text.
    void clickValue(char size) {
        const std::string text = statusText(0);
        const std::string right = text.substr(text.find("\t\t") + 2);
        const size_t at = right.find(std::string(1, size) + ":") + 2;
        RECT r = statusPartRect(0);
        int x = r.right - statusTextWidth(right) + statusTextWidth(right.substr(0, at)) +
                statusTextWidth(right.substr(at, 1)) / 2;
        ASSERT_TRUE(clickStatus(x, (r.top + r.bottom) / 2, true));
        pump();
    }
    bool menuGrey(UINT id) {
        HMENU edit = GetSubMenu(GetMenu(frame()), 1);
        SendMessageA(frame(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);
        return (GetMenuState(edit, id, MF_BYCOMMAND) & MF_GRAYED) != 0;
    }
    bool buttonEnabled(int id) {
        return SendMessageA(ed().toolbar.hwnd, TB_ISBUTTONENABLED, WPARAM(id), 0) != 0;
    }
};

// A selection expected after an undo or redo; from -1: not checked.
struct Span {
    int32_t from = -1, to = -1;
};

struct Row {
    const char* name;
    std::string data;
    int32_t caret;
    std::function<void()> change;
    Span undone = {}, redone = {};  // the bytes selected after Ctrl+Z and Ctrl+Y
};

// Ctrl+H, the pattern and its replacement typed as escaped text, downwards,
// OK; then the count's information box.
void replaceThrough(ModalAnswerer& answer, const std::string& find, const std::string& with, int count) {
    answer.next([find, with](Dialog& d) {
        d.set(IDC_REPL_FIND, find);
        d.set(IDC_REPL_WITH, with);
        d.check(IDC_REPL_SYNTAX);
        d.check(IDC_REPL_UP, false);
        d.check(IDC_REPL_DOWN);
        d.check(IDC_REPL_MATCHCASE);
        d.press(IDC_OK);
    });
    answer.next([count](Dialog& box) {
        EXPECT_EQ(box.text, std::to_string(count) + " occurences replaced!");
        box.press(IDOK);
    });
}

}  // namespace

// Each change is one step: Ctrl+Z gives the document back as it was, with the
// caret at the change and the mark gone; Ctrl+Y and Ctrl+Shift+Z bring the
// change back, marked again.
TEST_F(Undo, EveryKindOfChangeIsOneStepThatUndoesAndRedoes) {
    const Row rows[] = {
        {"overwrite digits", "ABCDEF", 1, [this] { type("4f2a"); }},
        {"overwrite characters", "ABCDEF", 2,
         [this] {
             key(VK_TAB);
             type("xyz");
         }},
        {"overwrite at the end slot", "ABC", 3, [this] { type("4142"); }},
        {"insert digits", "ABCDEF", 2,
         [this] {
             key(VK_INSERT);
             type("7a7b");
         }},
        {"insert characters", "ABCDEF", 0,
         [this] {
             key(VK_TAB);
             key(VK_INSERT);
             type("Hi");
         }},
        {"Backspace in insert mode", "ABCDEF", 4,
         [this] {
             key(VK_INSERT);
             key(VK_BACK);
         }},
        {"bit click", "ABCDEF", 3, [this] { clickBit(7); }},
        {"Cut", "ABCDEF", 1,
         [this] {
             ed().setSelection(1, 3);
             answer.next(IDC_OK);
             key('X', Ctrl);
         }},
        {"Delete", "ABCDEF", 2,
         [this] {
             answer.next(IDC_OK);
             key(VK_DELETE);
         }},
        {"Paste inserting", "ABCDEF", 1,
         [this] {
             ASSERT_TRUE(setClipboardText(frame(), "xy"));
             key(VK_INSERT);
             answer.next(IDC_OK);
             key('V', Ctrl);
         }},
        {"Paste overwriting twice", "ABCDEF", 1,
         [this] {
             ASSERT_TRUE(setClipboardText(frame(), "<bh:00>q"));
             answer.next([](Dialog& d) {
                 d.set(IDC_PASTE_TIMES, "2");
                 d.press(IDC_OK);
             });
             key('V', Ctrl);
         }},
        {"Insert File", "ABCDEF", 2,
         [this] {
             const std::string path = dir.write("three.bin", {0xA1, 0xA2, 0xA3});
             answer.next([path](Dialog& d) {
                 d.set(1148, path);  // the open dialog's file name
                 d.press(IDOK);
             });
             key('I', Ctrl | Shift);
         }},
        {"Modify Bits", "ABCDEF", 1,
         [this] {
             answer.next([](Dialog& d) {
                 click(d, IDC_MB_BIT1);
                 d.press(IDC_OK);
             });
             key('B', Ctrl);
         }},
        {"Enter Decimal", "ABCDEFGH", 0,
         [this] {
             answer.next([](Dialog& d) {
                 click(d, IDC_ED_WORD);
                 d.set(IDC_ED_VALUE, "x1234");
                 d.set(IDC_ED_OFFSET, "2");
                 d.set(IDC_ED_TIMES, "2");
                 d.press(IDC_OK);
             });
             key('D', Ctrl);
         }},
        {"Append Bytes", "ABC", 0,
         [this] {
             answer.next([](Dialog& d) {
                 d.set(IDC_AB_COUNT, "3");
                 d.set(IDC_AB_VALUE, "xff");
                 d.press(IDC_OK);
             });
             key('Q', Ctrl);
         }},
        {"Move", "ABCDEF", 5,
         [this] {
             answer.next([](Dialog& d) {
                 d.set(IDC_MC_OFFSET, "x4");
                 d.set(IDC_MC_COUNT, "2");
                 click(d, IDC_MC_MOVE);
                 click(d, IDC_MC_SUB);
                 d.set(IDC_MC_DISTANCE, "4");
                 d.press(IDC_OK);
             });
             key('M', Ctrl);
         }},
        {"Copy", "ABCDEF", 5,
         [this] {
             answer.next([](Dialog& d) {
                 d.set(IDC_MC_OFFSET, "1");
                 d.set(IDC_MC_COUNT, "3");
                 click(d, IDC_MC_COPY);
                 click(d, IDC_MC_ADD);
                 d.set(IDC_MC_DISTANCE, "2");
                 d.press(IDC_OK);
             });
             key('M', Ctrl);
         }},
        // The Replace dialog runs one pass: one occurrence, all of the
        // document's from the caret, or those within the selection.
        {"Replace, one occurrence", "ABCDEF", 0,
         [this] {
             replaceThrough(answer, "CD", "<bh:00>", 1);
             key('H', Ctrl);
         },
         {2, 3}, {2, 2}},
        {"Replace All over the document", "abXabYab", 0,
         [this] {
             replaceThrough(answer, "ab", "Q", 3);
             key('H', Ctrl);
         },
         {0, 7}, {0, 4}},
        {"Replace All over a selection", "abababab", 0,
         [this] {
             ed().setSelection(2, 5);
             replaceThrough(answer, "ab", "xyz", 2);
             key('H', Ctrl);
         },
         {2, 5}, {2, 7}},
    };
    auto expectSelection = [this](const Span& span) {
        if (span.from < 0) return;
        ASSERT_EQ(ed().selectionActive, 1u);
        EXPECT_EQ(int32_t(std::min<uint32_t>(ed().selectionAnchor, uint32_t(ed().selectionEnd))), span.from);
        EXPECT_EQ(int32_t(std::max<uint32_t>(ed().selectionAnchor, uint32_t(ed().selectionEnd))), span.to);
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        start(bytesOf(row.data), row.caret);
        const Bytes before = bytes();
        row.change();
        pump();
        EXPECT_EQ(answer.pending(), 0u);
        const Bytes after = bytes();
        ASSERT_NE(after, before);
        ASSERT_TRUE(marked());
        const int32_t at = int32_t(firstDifference(before, after));

        key('Z', Ctrl);
        EXPECT_EQ(bytes(), before);
        EXPECT_FALSE(marked()) << title();
        EXPECT_EQ(ed().document.modified, 0u);
        EXPECT_EQ(ed().caretOffset, at);
        expectSelection(row.undone);
        EXPECT_FALSE(ed().document.canUndo());
        key('Z', Ctrl);  // nothing more to undo
        EXPECT_EQ(bytes(), before);

        key('Y', Ctrl);
        EXPECT_EQ(bytes(), after);
        EXPECT_TRUE(marked());
        EXPECT_EQ(ed().document.modified, 1u);
        EXPECT_EQ(ed().caretOffset, at);
        expectSelection(row.redone);
        key('Z', Ctrl);
        key('Z', Ctrl | Shift);
        EXPECT_EQ(bytes(), after);
        EXPECT_FALSE(ed().document.canRedo());
        answer.clear();
    }
}

TEST_F(Undo, RedoSelectsTheBytesItBringsBack) {
    start(bytesOf("ABCDEFGH"), 2);
    key(VK_INSERT);
    key(VK_TAB);
    type("xyz");
    key('Z', Ctrl);
    EXPECT_EQ(ed().selectionActive, 0u);
    EXPECT_EQ(ed().caretOffset, 2);
    key('Y', Ctrl);
    ASSERT_EQ(ed().selectionActive, 1u);
    EXPECT_EQ(ed().selectionAnchor, 2u);
    EXPECT_EQ(ed().selectionEnd, 4);
}

TEST_F(Undo, TypingRunsEndWhenTheCaretOrTheModeMoves) {
    start(bytesOf("ABCDEFGH"), 0);
    type("1111");     // one run: bytes 0 and 1
    key(VK_RIGHT);    // caret moved: a new run
    key(VK_RIGHT);
    type("22");       // byte 3
    key(VK_INSERT);   // typing mode switched: a new run
    type("33");       // inserted before byte 4
    EXPECT_EQ(bytes(), (Bytes{0x11, 0x11, 'C', 0x22, 0x33, 'E', 'F', 'G', 'H'}));
    key('Z', Ctrl);
    EXPECT_EQ(bytes(), (Bytes{0x11, 0x11, 'C', 0x22, 'E', 'F', 'G', 'H'}));
    key('Z', Ctrl);
    EXPECT_EQ(bytes(), (Bytes{0x11, 0x11, 'C', 'D', 'E', 'F', 'G', 'H'}));
    key('Z', Ctrl);
    EXPECT_EQ(bytes(), bytesOf("ABCDEFGH"));
    EXPECT_FALSE(ed().document.canUndo());
}

TEST_F(Undo, TheMarkFollowsTheHistoryAcrossSavePoints) {
    std::string path = dir.write("doc.bin", bytesOf("ABCDEF"));
    load(path);
    const std::string plain = "Velmor - [" + path + "]";
    ASSERT_EQ(title(), plain);
    ed().caretOffset = 0;
    type("11");
    key(VK_RIGHT);
    key(VK_LEFT);  // back where the typing stopped, but a command came between
    type("22");    // bytes 0 and 1 changed, two steps
    key('S', Ctrl);
    pump();
    EXPECT_EQ(TempDir::read(path), (Bytes{0x11, 0x22, 'C', 'D', 'E', 'F'}));
    EXPECT_EQ(title(), plain);
    ASSERT_TRUE(ed().document.canUndo());  // a save keeps the history
    key(VK_RIGHT);
    key(VK_RIGHT);
    type("33");
    EXPECT_EQ(title(), plain + "*");
    key('Z', Ctrl);  // back to what was saved
    EXPECT_EQ(title(), plain);
    EXPECT_EQ(ed().document.modified, 0u);
    key('Z', Ctrl);  // before the save
    EXPECT_EQ(title(), plain + "*");
    EXPECT_EQ(ed().document.modified, 1u);
    key('Y', Ctrl);
    EXPECT_EQ(title(), plain);
    key('Y', Ctrl);
    EXPECT_EQ(title(), plain + "*");
    // Save again after undoing: the file follows.
    key('Z', Ctrl);
    key('Z', Ctrl);
    key('S', Ctrl);
    pump();
    EXPECT_EQ(TempDir::read(path), (Bytes{0x11, 'B', 'C', 'D', 'E', 'F'}));
    // Loading, New and Close start afresh.
    load(path);
    EXPECT_FALSE(ed().document.canUndo());
    EXPECT_FALSE(ed().document.canRedo());
    type("44");
    answer.next(IDNO);  // do not save
    key('N', Ctrl);
    pump();
    EXPECT_FALSE(ed().document.canUndo());
}

// Under a tight bound the oldest steps go: the saved state stays reachable
// while its steps are kept (the mark goes there), and once they are gone
// undoing everything leaves the mark, for the bytes are not the file's.
// A bound set lower with every step undone (as a load or save fits it to
// the memory left) drops the newest redoable steps: redo still follows on
// from the saved state, and undo comes back to it.
TEST_F(Undo, TheMarkUnderATightBoundFollowsTheStepsKept) {
    const Bytes file = pattern(64, 5);
    std::string path = dir.write("doc.bin", file);
    load(path);
    const std::string plain = "Velmor - [" + path + "]";
    // Each run of two hex digits overwrites one byte twice: 2 bytes added.
    auto typeAt = [&](int64_t offset) {
        ed().caretOffset = offset;
        ed().caretLowNibble = 0;
        type("ab");
    };
    ed().document.setHistoryLimit(10);
    for (int64_t at : {0, 8, 16}) typeAt(at);
    key('S', Ctrl);
    pump();
    ASSERT_EQ(title(), plain);
    ed().document.setHistoryLimit(10);  // the save fitted it to the memory left
    for (int64_t at : {24, 32, 40}) typeAt(at);  // 12 bytes: the first step goes
    EXPECT_EQ(ed().document.history().undoCount(), 5u);
    const Bytes saved = TempDir::read(path);
    for (int i = 0; i < 3; ++i) key('Z', Ctrl);
    EXPECT_EQ(title(), plain);
    EXPECT_EQ(bytes(), saved);
    for (int i = 0; i < 30; ++i) key('Z', Ctrl);  // more than there are steps
    EXPECT_EQ(title(), plain + "*");
    EXPECT_EQ(bytes()[0], 0xAB);  // the first step could not be undone
    EXPECT_EQ(bytes()[8], file[8]);
    key('Y', Ctrl);
    key('Y', Ctrl);
    EXPECT_EQ(title(), plain);
    EXPECT_EQ(bytes(), saved);

    load(path);
    ed().document.setHistoryLimit(10);
    for (int64_t at : {2, 10, 18}) typeAt(at);
    ASSERT_EQ(ed().document.history().undoCount(), 3u);
    for (int i = 0; i < 5; ++i) key('Z', Ctrl);
    ASSERT_EQ(title(), plain);
    ed().document.setHistoryLimit(4);
    EXPECT_EQ(ed().document.history().redoCount(), 2u);
    key('Y', Ctrl);
    Bytes once = saved;
    once[2] = 0xAB;
    EXPECT_EQ(bytes(), once);
    EXPECT_EQ(title(), plain + "*");
    key('Z', Ctrl);
    EXPECT_EQ(bytes(), saved);
    EXPECT_EQ(title(), plain);
    key('Y', Ctrl);
    key('Y', Ctrl);
    key('Y', Ctrl);
    once[10] = 0xAB;
    EXPECT_EQ(bytes(), once);  // the third step went
    ed().document.setHistoryLimit(CPieceHistory::kDefaultLimit);
}

TEST_F(Undo, APartialBlockKeepsItsHistory) {
    Bytes file = pattern(300, 3);
    std::string path = dir.write("big.bin", file);
    load(path, 100, 50, 1);
    ASSERT_EQ(bytes().size(), 50u);
    ed().caretOffset = 0;
    type("ffff");
    key('S', Ctrl);
    pump();
    key('Z', Ctrl);
    EXPECT_EQ(bytes(), part(file, 100, 150));
    EXPECT_EQ(ed().document.modified, 1u);
    key('S', Ctrl);
    pump();
    EXPECT_EQ(TempDir::read(path), file);
    key('Y', Ctrl);
    EXPECT_EQ(bytes()[0], 0xFF);
    EXPECT_EQ(bytes()[1], 0xFF);
}

TEST_F(Undo, MenuItemsButtonsAndGuards) {
    start(bytesOf("ABCD"), 0);
    EXPECT_TRUE(menuGrey(IDM_UNDO));
    EXPECT_TRUE(menuGrey(IDM_REDO));
    EXPECT_FALSE(buttonEnabled(IDM_UNDO));
    EXPECT_FALSE(buttonEnabled(IDM_REDO));
    type("99");
    EXPECT_FALSE(menuGrey(IDM_UNDO));
    EXPECT_TRUE(menuGrey(IDM_REDO));
    EXPECT_TRUE(buttonEnabled(IDM_UNDO));
    EXPECT_FALSE(buttonEnabled(IDM_REDO));
    // The toolbar button and the menu item send the command too.
    SendMessageA(frame(), WM_COMMAND, MAKEWPARAM(IDM_UNDO, BN_CLICKED), LPARAM(ed().toolbar.hwnd));
    pump();
    EXPECT_EQ(bytes(), bytesOf("ABCD"));
    EXPECT_TRUE(menuGrey(IDM_UNDO));
    EXPECT_FALSE(menuGrey(IDM_REDO));
    EXPECT_FALSE(buttonEnabled(IDM_UNDO));
    EXPECT_TRUE(buttonEnabled(IDM_REDO));
    SendMessageA(frame(), WM_COMMAND, MAKEWPARAM(IDM_REDO, 0), 0);
    pump();
    EXPECT_EQ(bytes()[0], 0x99);

    // Read-only: both greyed, the keys do nothing.
    key('R', Alt);
    ASSERT_EQ(ed().readOnly, 1u);
    EXPECT_TRUE(menuGrey(IDM_UNDO));
    EXPECT_TRUE(menuGrey(IDM_REDO));
    EXPECT_FALSE(buttonEnabled(IDM_UNDO));
    key('Z', Ctrl);
    EXPECT_EQ(bytes()[0], 0x99);
    key('R', Alt);
    key('Z', Ctrl);
    EXPECT_EQ(bytes(), bytesOf("ABCD"));
    key('Y', Ctrl);
    key('Y', Ctrl);  // nothing more to redo
    EXPECT_EQ(bytes()[0], 0x99);

    // The buttons' tool tips.
    char tip[64] = {};
    EXPECT_GT(LoadStringA(GetModuleHandleA(nullptr), IDM_UNDO, tip, sizeof(tip)), 0);
    EXPECT_STREQ(tip, "Undo");
    EXPECT_GT(LoadStringA(GetModuleHandleA(nullptr), IDM_REDO, tip, sizeof(tip)), 0);
    EXPECT_STREQ(tip, "Redo");
}

TEST_F(Undo, AChangeTooLargeForTheHistoryIsDoneAndSaysSo) {
    // Enter Decimal by its key and from the status bar's value click.
    const struct {
        const char* way;
        std::function<void()> open;
    } ways[] = {
        {"Ctrl+D", [this] { key('D', Ctrl); }},
        {"status bar", [this] { clickValue('B'); }},
    };
    for (const auto& w : ways) {
        start(Bytes(4000, 'a'), 0);
        ed().document.setHistoryLimit(1000);
        type("11");
        ASSERT_TRUE(ed().document.canUndo()) << w.way;
        answer.next([](Dialog& d) {
            d.set(IDC_ED_VALUE, "7");
            d.set(IDC_ED_OFFSET, "0");
            d.set(IDC_ED_TIMES, "3000");  // 3000 bytes of history
            d.press(IDC_OK);
        });
        Dialog& box = answer.next(IDOK);
        w.open();
        pump();
        ed().document.setHistoryLimit(CPieceHistory::kDefaultLimit);
        EXPECT_EQ(answer.pending(), 0u) << w.way;  // the box came with the change
        EXPECT_EQ(bytes()[2999], 7) << w.way;
        EXPECT_EQ(box.icon, "information") << w.way;
        EXPECT_EQ(box.text, "This change cannot be undone: it needs more memory than the undo history may hold.")
            << w.way;
        EXPECT_FALSE(ed().document.canUndo()) << w.way;
        EXPECT_FALSE(buttonEnabled(IDM_UNDO)) << w.way;
        EXPECT_TRUE(marked()) << w.way;
    }
}

namespace {

uint64_t availVirtual() {
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof(status);
    EXPECT_TRUE(GlobalMemoryStatusEx(&status));
    return status.ullAvailVirtual;
}

}  // namespace

// Each load, New and Close sets the bound again from the address space left
// (the arithmetic's cases are in the native tests). Wine reports the space
// left as the total less the working set, so a test cannot make it tight
// cheaply; here it is plenty, and the bound is the default.
TEST_F(Undo, LoadAndNewSetTheBoundFromTheAddressSpaceLeft) {
    const std::string path = dir.write("doc.bin", bytesOf("ABCDEF"));
    ed().document.setHistoryLimit(1000);
    uint64_t before = availVirtual();
    load(path);
    uint64_t after = availVirtual();
    uint64_t limit = ed().document.history().limit();
    EXPECT_GE(limit, CPieceHistory::limitFor(std::min(before, after)));
    EXPECT_LE(limit, CPieceHistory::limitFor(std::max(before, after)));
    ASSERT_GE(std::min(before, after), 1024ull << 20);
    EXPECT_EQ(limit, CPieceHistory::kDefaultLimit);

    ed().document.setHistoryLimit(1000);
    key('N', Ctrl);
    pump();
    EXPECT_EQ(answer.seen().size(), 0u);
    EXPECT_EQ(ed().document.history().limit(), CPieceHistory::kDefaultLimit);

    load(path);
    ed().document.setHistoryLimit(1000);
    key('I', Ctrl);  // Close
    pump();
    EXPECT_EQ(ed().document.history().limit(), CPieceHistory::kDefaultLimit);
}
