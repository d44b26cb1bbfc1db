// The command executor and the menus: guards observed through effects, the
// small commands, and the item states after a real WM_INITMENUPOPUP.
#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "harness/Clipboard.h"
#include "harness/Harness.h"
#include "resources/resource.h"
#include "shell/CommandHandlers.h"
#include "shell/CommandTable.h"
#include "shell/MenuRules.h"

using namespace harness;

namespace {

// "id text", the way the tests below list menu items.
std::string item(unsigned id, const char* text) { return std::to_string(id) + " " + text; }

using Bytes = std::vector<uint8_t>;

// Gives the tests two ways in: ed() exposes the editor's fields, so a state can be set up without
// running a command, and open() followed by grey(), checked() or texts() reads what the program
// made of it.
class Commands : public EditorTest {
protected:
    CHexWindow& ed() { return *theEditor; }
    HMENU bar() { return GetMenu(frame()); }
    // The drop-down at a position of the menu bar, or a submenu of one.
    HMENU dropDown(int top, int sub = -1) {
        // Positions count from 0 and include separators, so dropDown(0, 15) is the sixteenth entry
        // of the first drop-down. Adding or moving an entry in the menu resource shifts the
        // numbers used below.
        HMENU m = GetSubMenu(bar(), top);
        return sub < 0 ? m : GetSubMenu(m, sub);
    }
    // Sends WM_INITMENUPOPUP as the system does when the menu opens.
    void open(HMENU menu, LPARAM position) {
        // SendMessage returns only after the frame has handled the message, so the item states can
        // be read right after open(). The low word of position is the menu's place in the bar and
        // the high word is the system menu flag.
        SendMessageA(frame(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), position);
    }
    // GetMenuState returns 0xFFFFFFFF for an id the menu does not hold, which reads as grey and as
    // checked. Only an expectation of false therefore also shows that the item exists.
    static bool grey(HMENU m, UINT id) { return (GetMenuState(m, id, MF_BYCOMMAND) & MF_GRAYED) != 0; }
    static bool checked(HMENU m, UINT id) { return (GetMenuState(m, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
    // Lists a menu in the format of item(): the id, then "grey" if the entry is greyed, then the
    // text with its & and tab. Meant for menus without submenus, since for a submenu entry
    // GetMenuState returns an item count in the bits that hold MF_SEPARATOR.
    static std::vector<std::string> texts(HMENU m) {
        std::vector<std::string> out;
        for (int i = 0; i < GetMenuItemCount(m); ++i) {
            char text[1100] = {};
            UINT state = GetMenuState(m, UINT(i), MF_BYPOSITION);
            // A separator is handled first because it has no text or command id worth comparing.
            if (state & MF_SEPARATOR) {
                out.push_back("-");
                continue;
            }
            GetMenuStringA(m, UINT(i), text, sizeof(text), MF_BYPOSITION);
            out.push_back(std::to_string(GetMenuItemID(m, i)) + (state & MF_GRAYED ? " grey " : " ") + text);
        }
        return out;
    }
    // Appends straight to the editor's array and does not compare the offset with the document,
    // which is how tests get bookmarks beyond the end. The caller must stay within the array's
    // capacity.
    void addBookmark(uint32_t offset, const char* name) {
        Bookmark& b = ed().bookmarks[ed().bookmarkCount++];
        b.offset = offset;
        // strncpy fills the rest of the field with zeros, so nothing of an earlier name remains.
        // The name must be shorter than the field to end in a zero.
        std::strncpy(b.name, name, sizeof(b.name));
    }
};

// ---- the handler table ----

TEST(Handlers, EveryCommandHasOneEntryWithAHandler) {
    unsigned commands = 0, handlers = 0;
    const cmd::CommandEntry* table = cmd::table(&commands);
    const HandlerEntry* run = handlerTable(&handlers);
    // Must stop the test on a mismatch: the loop indexes both tables with one counter and would
    // run past the end of a shorter handler table.
    ASSERT_EQ(handlers, commands);
    for (unsigned i = 0; i < commands; ++i) {
        // The tables are parallel, so a handler has to sit in the same row as its command and not
        // merely be present.
        EXPECT_EQ(run[i].id, table[i].id) << "row " << i;
        EXPECT_NE(run[i].run, nullptr) << "command " << run[i].id;
    }
}

// ---- guards observed through the commands that act already ----

struct GuardCase {
    const char* name;
    // Runs after the mode fields are reset too, so what it sets wins, such as readOnly = 1.
    std::function<void(CHexWindow&)> arrange;  // after setBytes
    Bytes document;
    UINT vk;
    unsigned mods;
    // The expected result, where "runs" means that at least one of the values watched by the test
    // changed.
    bool runs;
};

// A guard is not asked directly. Each row builds a state, records the watched values, presses the
// key and compares: any difference counts as the command having run.
TEST_F(Commands, GuardsDecideWhetherACommandRuns) {
    auto onByte = [](CHexWindow& e) { e.caretOffset = 2; };
    auto endSlot = [](CHexWindow& e) { e.caretOffset = int32_t(e.document.getSize() - 1); };
    auto selection = [](CHexWindow& e) { e.caretOffset = 1; e.setSelection(1, 2); };
    auto readOnly = [](CHexWindow& e) { e.caretOffset = 2; e.readOnly = 1; };
    auto atZero = [](CHexWindow& e) { e.caretOffset = 0; };
    const Bytes four = {1, 2, 3, 4};
    // Rows for one command differ in state only, so a failure points at the guard. Backspace with
    // the caret at 2 must change something, while at offset 0 or with a selection everything must
    // stay as it was.
    const GuardCase cases[] = {
        // Select All, the selection keys: not on an empty document.
        {"select all, empty", atZero, {}, 'A', Ctrl, false},
        {"select all, end slot", endSlot, four, 'A', Ctrl, true},
        {"select all, read-only", readOnly, four, 'A', Ctrl, true},
        {"shift+right, empty", atZero, {}, VK_RIGHT, Shift, false},
        {"shift+right, end slot", endSlot, four, VK_RIGHT, Shift, true},
        {"shift+right, read-only", readOnly, four, VK_RIGHT, Shift, true},
        // Insert: not read-only.
        {"insert, empty", atZero, {}, VK_INSERT, None, true},
        {"insert, selection", selection, four, VK_INSERT, None, true},
        {"insert, read-only", readOnly, four, VK_INSERT, None, false},
        // Backspace: no selection and an offset above 0.
        {"backspace, byte", onByte, four, VK_BACK, None, true},
        {"backspace, end slot", endSlot, four, VK_BACK, None, true},
        {"backspace, offset 0", atZero, four, VK_BACK, None, false},
        {"backspace, selection", selection, four, VK_BACK, None, false},
        {"backspace, read-only (overwrite: a step)", readOnly, four, VK_BACK, None, true},
        // Always: Tab and the readonly toggle, whatever the state.
        {"tab, empty", atZero, {}, VK_TAB, None, true},
        {"tab, read-only", readOnly, four, VK_TAB, None, true},
        {"readonly, selection", selection, four, 'R', Alt, true},
        // Nothing at all.
        {"ctrl+shift+a", onByte, four, 'A', Ctrl | Shift, false},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one editor, so the document and modes are set again each time and no row
        // depends on the one before.
        setBytes(c.document);
        ed().readOnly = 0;
        // Overwrite mode makes Backspace a mere caret step, which is why its read-only row still
        // expects a change.
        ed().overwriteMode = 1;
        ed().caretInCharColumn = 0;
        c.arrange(ed());
        // Everything the commands above may change.
        const uint32_t selActive = ed().selectionActive;
        const int32_t selEnd = ed().selectionEnd;
        const int32_t caret = ed().caretOffset;
        // The name readOnlyBefore keeps clear of the readOnly lambda above.
        const uint32_t overwrite = ed().overwriteMode, readOnlyBefore = ed().readOnly;
        const uint8_t column = ed().caretInCharColumn;
        const Bytes before = bytes();
        key(c.vk, c.mods);
        // The values were recorded after arrange, so its own changes do not count. A row for a
        // command with some other effect needs that effect added here, or it will look as if the
        // command did not run.
        const bool changed = ed().selectionActive != selActive || ed().selectionEnd != selEnd ||
                             ed().caretOffset != caret || ed().overwriteMode != overwrite ||
                             ed().readOnly != readOnlyBefore || ed().caretInCharColumn != column ||
                             bytes() != before;
        EXPECT_EQ(changed, c.runs);
        // Select All and the Shift rows can leave a selection, which would change the starting
        // state of the next row.
        if (ed().selectionActive) ed().clearSelection();
    }
}

TEST_F(Commands, RemoveAllBookmarksAsksAndOnlyYesClears) {
    // Without bookmarks the command does not run: no question.
    key('K', Ctrl | Shift);
    // No dialog has been recorded, so the guard stopped the command before its question.
    EXPECT_TRUE(answer.seen().empty());

    setBytes(pattern(64));
    addBookmark(3, "a");
    addBookmark(9, "");
    // The reply is queued before the key is pressed, because the question comes up while the key
    // is being handled. The reference is kept since the dialog's title, icon and text are filled
    // in at that point.
    Dialog& no = answer.next(IDNO);
    key('K', Ctrl | Shift);
    EXPECT_EQ(no.title, "Question");
    EXPECT_EQ(no.icon, "question");
    EXPECT_EQ(no.text, "Do you really want to remove all bookmarks?");
    EXPECT_EQ(ed().bookmarkCount, 2);
    // The second entry is checked as well as the count, so a No that cleared the entries but kept
    // the count would fail.
    EXPECT_EQ(ed().bookmarks[1].offset, 9u);

    answer.next(IDYES);
    SendMessageA(frame(), WM_COMMAND, IDM_BOOKMARK_REMOVE_ALL, 0);  // the menu item
    EXPECT_EQ(ed().bookmarkCount, 0);
    // Yes must wipe the slots and not just reset the count: the first one held offset 3 and the
    // name "a".
    EXPECT_EQ(ed().bookmarks[0].offset, 0u);
    EXPECT_EQ(ed().bookmarks[0].name[0], 0);
}

TEST_F(Commands, GotoBookmarkPlacesTheCaretAndDropsTheSelection) {
    // A small window over 5000 bytes keeps offset 4500 out of view at the start, so the jump has
    // to scroll.
    setClientSize(640, 300);
    setBytes(pattern(5000));
    addBookmark(4500, "far");
    addBookmark(5000, "end slot");
    addBookmark(9000, "beyond");
    ed().setSelection(0, 10);
    SendMessageA(frame(), WM_COMMAND, IDM_BOOKMARK_FIRST, 0);
    EXPECT_EQ(ed().selectionActive, 0u);
    EXPECT_EQ(ed().caretOffset, 4500);
    // On a byte the caret starts at the high nibble. At the end slot, offset 5000 here, the tests
    // below expect the low nibble flag to be 1.
    EXPECT_EQ(ed().caretLowNibble, 0u);
    EXPECT_LE(ed().topOffset, 4500u);  // scrolled into view
    // A line shows 16 bytes, so the view ends at topOffset plus 16 times the visible lines, and
    // 4500 must lie before that.
    EXPECT_GT(ed().topOffset + ed().visibleLines() * 16u, 4500u);
    SendMessageA(frame(), WM_COMMAND, IDM_BOOKMARK_FIRST + 1, 0);
    EXPECT_EQ(ed().caretOffset, 5000);
    EXPECT_EQ(ed().caretLowNibble, 1u);
    SendMessageA(frame(), WM_COMMAND, IDM_BOOKMARK_FIRST + 2, 0);  // clamped to the end slot
    EXPECT_EQ(ed().caretOffset, 5000);
    EXPECT_EQ(ed().caretLowNibble, 1u);
    // Moves the caret off 5000 first, so a jump wrongly clamped to the end slot would show.
    // Command ids count from 0, so + 5 asks for a sixth bookmark where three exist.
    ed().caretOffset = 7;
    SendMessageA(frame(), WM_COMMAND, IDM_BOOKMARK_FIRST + 5, 0);  // no such bookmark
    EXPECT_EQ(ed().caretOffset, 7);
}

TEST_F(Commands, MakeBackupsChecksItsItemAtOnce) {
    ASSERT_EQ(ed().makeBackups, 0u);
    key('M', Alt);
    EXPECT_EQ(ed().makeBackups, 1u);
    // Looks the item up from the menu bar: a search by command id also covers the drop-downs. No
    // WM_INITMENUPOPUP was sent, so the command itself must have set the check mark.
    EXPECT_TRUE(checked(bar(), IDM_MAKE_BACKUPS));  // before any opening
    SendMessageA(frame(), WM_COMMAND, IDM_MAKE_BACKUPS, 0);
    EXPECT_EQ(ed().makeBackups, 0u);
    EXPECT_FALSE(checked(bar(), IDM_MAKE_BACKUPS));
}

TEST_F(Commands, ToolbarAndStatusbarToggles) {
    const unsigned linesBefore = ed().visibleLines();
    SendMessageA(frame(), WM_COMMAND, IDM_TOOLBAR, 0);
    EXPECT_EQ(ed().toolbarVisible, 0u);
    EXPECT_FALSE(IsWindowVisible(ed().toolbar.hwnd));
    SendMessageA(frame(), WM_COMMAND, IDM_STATUSBAR, 0);
    EXPECT_EQ(ed().statusbarVisible, 0u);
    EXPECT_FALSE(IsWindowVisible(ed().statusbar.hwnd));
    // With both bars hidden the hex view gains their height, so more lines must fit.
    EXPECT_GT(ed().visibleLines(), linesBefore);  // laid out again
    HMENU windows = dropDown(3, 11);
    open(windows, menus::kWindowsMenu);
    EXPECT_FALSE(checked(windows, IDM_TOOLBAR));
    EXPECT_FALSE(checked(windows, IDM_STATUSBAR));
    SendMessageA(frame(), WM_COMMAND, IDM_TOOLBAR, 0);
    SendMessageA(frame(), WM_COMMAND, IDM_STATUSBAR, 0);
    // IsWindowVisible also requires every parent window to be shown, so this relies on a visible
    // frame.
    EXPECT_TRUE(IsWindowVisible(ed().toolbar.hwnd));
    EXPECT_TRUE(IsWindowVisible(ed().statusbar.hwnd));
    // Showing both bars again must give back exactly the earlier line count.
    EXPECT_EQ(ed().visibleLines(), linesBefore);
    open(windows, menus::kWindowsMenu);
    EXPECT_TRUE(checked(windows, IDM_TOOLBAR));
    EXPECT_TRUE(checked(windows, IDM_STATUSBAR));
}

TEST_F(Commands, ScrollCommandsMoveTheViewNotTheCaret) {
    setClientSize(640, 300);
    setBytes(pattern(8000));
    const uint32_t page = ed().visibleLines();
    ed().caretOffset = 20;
    key(VK_DOWN, Ctrl);
    // One line down is 16 bytes, so the top goes from 0 to 16.
    EXPECT_EQ(ed().topOffset, 16u);
    key(VK_NEXT, Ctrl);
    EXPECT_GT(ed().topOffset, 16u);
    // A page moves the top by at least something and by no more than the number of visible lines.
    EXPECT_LE(ed().topOffset, 16u + page * 16u);
    SendMessageA(frame(), WM_COMMAND, IDM_SCROLL_PAGE_UP, 0);
    // Page Up must undo Page Down exactly, back to 16, and the line step up then returns to 0.
    EXPECT_EQ(ed().topOffset, 16u);
    SendMessageA(frame(), WM_COMMAND, IDM_SCROLL_UP, 0);
    EXPECT_EQ(ed().topOffset, 0u);
    EXPECT_EQ(ed().caretOffset, 20);
}

TEST_F(Commands, HelpWithoutTheFileReportsIt) {
    // The test program's folder holds no Velmor.chm.
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof(exe));
    // Keeps everything up to and including the last backslash: "C:\t\x.exe" becomes "C:\t\" before
    // the file name is added.
    std::string chm = std::string(exe).substr(0, std::string(exe).rfind('\\') + 1) + "Velmor.chm";
    // A precondition of the test: with a help file present the error box would not be the expected
    // outcome.
    ASSERT_EQ(GetFileAttributesA(chm.c_str()), INVALID_FILE_ATTRIBUTES);
    Dialog& box = answer.next(IDOK);
    key(VK_F1);
    EXPECT_EQ(box.title, "Error");
    EXPECT_EQ(box.text, "Helpfile could not be found!");
}

TEST_F(Commands, CloseAndNewAskFirstAndStopOnCancel) {
    for (UINT id : {IDM_CLOSE, IDM_NEW}) {
        SCOPED_TRACE(id);
        setBytes({1, 2, 3});
        type("9");
        // The question depends on unsaved changes, so the test stops here if typing did not mark
        // the document.
        ASSERT_EQ(ed().document.modified, 1u);
        Dialog& cancel = answer.next(IDCANCEL);
        SendMessageA(frame(), WM_COMMAND, id, 0);
        EXPECT_EQ(cancel.title, "Question");
        // Typing 9 replaced only the high nibble of the first byte, 0x01 to 0x91. Cancel must keep
        // that edit.
        EXPECT_EQ(bytes(), (Bytes{0x91, 2, 3}));
        answer.next(IDNO);
        SendMessageA(frame(), WM_COMMAND, id, 0);
        // No discards the edit, and both commands end with an empty untitled document.
        EXPECT_TRUE(bytes().empty());
        EXPECT_EQ(title(), "Velmor - [Untitled]");
    }
}

TEST_F(Commands, SaveWritesTheNamedFileAndAsksForANameWhenUntitled) {
    TempDir dir;
    // Untitled: the save dialog (cancelled here) and nothing written.
    setBytes({1, 2});
    Dialog& saveAs = answer.next(IDCANCEL);
    key('S', Ctrl);
    EXPECT_TRUE(saveAs.seen);
    // Named: Ctrl+S writes the file in place.
    std::string path = dir.write("a.bin", {1, 2, 3});
    // Setting the name directly makes the document a named one without going through the open
    // command.
    std::strcpy(ed().document.fileName, path.c_str());
    setBytes({1, 2, 3});
    type("ab");
    key('S', Ctrl);
    // The file began with 1, so 0xAB on disk can only come from the save. The two typed digits
    // fill one byte.
    EXPECT_EQ(TempDir::read(path), (Bytes{0xAB, 2, 3}));
    EXPECT_EQ(ed().document.modified, 0u);
}

TEST_F(Commands, ExitClosesLikeTheFrame) {
    SendMessageA(frame(), WM_COMMAND, IDM_EXIT, 0);
    // Messages left in the queue by the command are handled before the quit flag is read.
    pump();
    EXPECT_TRUE(quitPosted);
}

// ---- menu states after WM_INITMENUPOPUP ----

TEST_F(Commands, MenusOfAFirstStart) {
    // Each handle has to be opened with its matching position constant, because the rules are
    // chosen by the position in the message.
    HMENU file = dropDown(0), edit = dropDown(1), marks = dropDown(2), options = dropDown(4);
    open(file, menus::kFileMenu);
    for (UINT id : {IDM_EXECUTE, IDM_SAVE_SELECTION, IDM_DELETE_FILE, IDM_EXPORT_HEXDUMP}) EXPECT_TRUE(grey(file, id)) << id;
    EXPECT_FALSE(grey(file, IDM_INSERT_FILE));
    EXPECT_FALSE(grey(file, IDM_OPEN));  // untouched items keep their state

    // The clipboard is shared by the whole desktop, so text left by another program could
    // otherwise enable Paste.
    ASSERT_TRUE(emptyClipboard(frame()));
    open(edit, menus::kEditMenu);
    for (UINT id : {IDM_REPLACE, IDM_MOVE_COPY, IDM_FIND, IDM_FIND_NEXT, IDM_FIND_PREVIOUS, IDM_SELECT_ALL,
                    IDM_SELECT_BLOCK, IDM_GOTO_OFFSET, IDM_CUT, IDM_DELETE, IDM_FLOAT_VALUE, IDM_MODIFY_BITS,
                    IDM_DECIMAL_VALUE, IDM_PASTE, IDM_COPY})
        EXPECT_TRUE(grey(edit, id)) << id;
    EXPECT_FALSE(grey(edit, IDM_APPEND));
    EXPECT_FALSE(checked(edit, IDM_READONLY));

    open(marks, menus::kBookmarksMenu);
    // Without bookmarks the menu holds the three commands alone, with no separator after them.
    EXPECT_EQ(texts(marks), (std::vector<std::string>{item(IDM_BOOKMARK_ADD, "grey &Add\tCtrl+K"), item(IDM_BOOKMARK_REMOVE, "grey &Remove\tAlt+K"),
                                                      item(IDM_BOOKMARK_REMOVE_ALL, "grey Remo&ve All\tCtrl+Shift+K")}));
    open(options, menus::kOptionsMenu);
    EXPECT_FALSE(checked(options, IDM_MAKE_BACKUPS));

    HMENU recent = dropDown(0, 15);
    open(recent, menus::kRecentFilesMenu);
    // An empty list shows one greyed placeholder that uses the id of the first entry.
    EXPECT_EQ(texts(recent), std::vector<std::string>{item(IDM_RECENT_1, "grey Empty")});
    open(recent, menus::kRecentFilesMenu);  // rebuilt, not added to
    EXPECT_EQ(texts(recent), std::vector<std::string>{item(IDM_RECENT_1, "grey Empty")});
}

TEST_F(Commands, EditMenuFollowsCaretSelectionReadOnlyAndClipboard) {
    HMENU edit = dropDown(1);
    setBytes(pattern(32));
    ed().caretOffset = 5;
    ASSERT_TRUE(setClipboardText(frame(), "abc"));
    open(edit, menus::kEditMenu);
    for (UINT id : {IDM_REPLACE, IDM_MOVE_COPY, IDM_FIND, IDM_CUT, IDM_DELETE, IDM_FLOAT_VALUE, IDM_MODIFY_BITS,
                    IDM_DECIMAL_VALUE, IDM_APPEND, IDM_PASTE, IDM_COPY, IDM_GOTO_OFFSET})
        EXPECT_FALSE(grey(edit, id)) << id;

    // The end slot: no byte under the caret.
    ed().caretOffset = 32;
    // The 32 bytes occupy offsets 0 to 31, so 32 is the slot after the last one. Commands that
    // need a byte go grey, while Paste and Find stay available.
    open(edit, menus::kEditMenu);
    for (UINT id : {IDM_MOVE_COPY, IDM_CUT, IDM_DELETE, IDM_FLOAT_VALUE, IDM_MODIFY_BITS, IDM_COPY})
        EXPECT_TRUE(grey(edit, id)) << id;
    EXPECT_FALSE(grey(edit, IDM_PASTE));
    EXPECT_FALSE(grey(edit, IDM_FIND));

    // Read-only on a byte: checked item, Copy stays.
    ed().caretOffset = 5;
    key('R', Alt);
    open(edit, menus::kEditMenu);
    EXPECT_TRUE(checked(edit, IDM_READONLY));
    for (UINT id : {IDM_REPLACE, IDM_MOVE_COPY, IDM_CUT, IDM_DELETE, IDM_MODIFY_BITS, IDM_APPEND, IDM_PASTE})
        EXPECT_TRUE(grey(edit, id)) << id;
    EXPECT_FALSE(grey(edit, IDM_COPY));
    EXPECT_FALSE(grey(edit, IDM_FLOAT_VALUE));
    // Switches read-only off again, so the greys that follow come from the selection.
    key('R', Alt);

    // A selection: the single-byte tools and Paste go grey.
    ed().setSelection(2, 6);
    open(edit, menus::kEditMenu);
    for (UINT id : {IDM_FLOAT_VALUE, IDM_MODIFY_BITS, IDM_DECIMAL_VALUE, IDM_APPEND, IDM_PASTE})
        EXPECT_TRUE(grey(edit, id)) << id;
    EXPECT_FALSE(grey(edit, IDM_CUT));
    EXPECT_FALSE(checked(edit, IDM_READONLY));

    // The system menu's high word matches no rule: nothing changes.
    ed().clearSelection();
    setBytes({});
    // The document is now empty, and a normal opening would grey Find as on a first start. Find
    // staying enabled shows that this message was ignored.
    open(edit, MAKELPARAM(menus::kEditMenu, 1));
    EXPECT_TRUE(grey(edit, IDM_PASTE));  // still the state of the last opening
    EXPECT_FALSE(grey(edit, IDM_FIND));
    ASSERT_TRUE(emptyClipboard(frame()));
}

TEST_F(Commands, FileMenuForANamedFileAndASelection) {
    HMENU file = dropDown(0);
    // The test creates no file of this name; it only gives the document a name.
    std::strcpy(ed().document.fileName, "C:\\data\\a.bin");
    setBytes(pattern(8));
    open(file, menus::kFileMenu);
    for (UINT id : {IDM_EXECUTE, IDM_DELETE_FILE, IDM_EXPORT_HEXDUMP, IDM_INSERT_FILE}) EXPECT_FALSE(grey(file, id)) << id;
    EXPECT_TRUE(grey(file, IDM_SAVE_SELECTION));
    ed().setSelection(1, 3);
    ed().readOnly = 1;
    open(file, menus::kFileMenu);
    EXPECT_FALSE(grey(file, IDM_SAVE_SELECTION));
    EXPECT_TRUE(grey(file, IDM_INSERT_FILE));
    // Read-only blocks deleting the file but not executing it.
    EXPECT_TRUE(grey(file, IDM_DELETE_FILE));
    EXPECT_FALSE(grey(file, IDM_EXECUTE));
}

TEST_F(Commands, BookmarksMenuListsEveryBookmark) {
    HMENU marks = dropDown(2);
    setBytes(pattern(0x400));
    addBookmark(0x1f0, "name");
    addBookmark(0x400, "");     // the end slot: still reachable
    addBookmark(0x2000, "far"); // beyond the end: grey
    ed().caretOffset = 3;
    open(marks, menus::kBookmarksMenu);
    // The offset is in hex after the numbered mnemonic, and " : " appears only when there is a
    // name. With 0x400 bytes, offset 0x400 is the end slot and stays enabled, while 0x2000 is
    // greyed but still listed.
    const std::vector<std::string> expected = {
        item(IDM_BOOKMARK_ADD, "&Add\tCtrl+K"), item(IDM_BOOKMARK_REMOVE, "&Remove\tAlt+K"), item(IDM_BOOKMARK_REMOVE_ALL, "Remo&ve All\tCtrl+Shift+K"), "-",
        item(IDM_BOOKMARK_1, "&1 0x1f0 : name"), item(IDM_BOOKMARK_2, "&2 0x400"), item(IDM_BOOKMARK_3, "grey &3 0x2000 : far")};
    EXPECT_EQ(texts(marks), expected);
    open(marks, menus::kBookmarksMenu);  // rebuilt each time
    EXPECT_EQ(texts(marks), expected);

    // A shorter document greys what lies beyond it; a selection greys Add.
    setBytes(pattern(0x100));
    ed().setSelection(0, 1);
    open(marks, menus::kBookmarksMenu);
    // The document now ends at 0x100, below the lowest bookmark at 0x1f0, so all three are grey.
    // Remove All stays enabled, as the entries still exist.
    EXPECT_EQ(texts(marks), (std::vector<std::string>{
                                item(IDM_BOOKMARK_ADD, "grey &Add\tCtrl+K"), item(IDM_BOOKMARK_REMOVE, "&Remove\tAlt+K"), item(IDM_BOOKMARK_REMOVE_ALL, "Remo&ve All\tCtrl+Shift+K"), "-",
                                item(IDM_BOOKMARK_1, "grey &1 0x1f0 : name"), item(IDM_BOOKMARK_2, "grey &2 0x400"), item(IDM_BOOKMARK_3, "grey &3 0x2000 : far")}));
    ed().clearSelection();

    // Removing them all leaves the three commands and no separator.
    answer.next(IDYES);
    key('K', Ctrl | Shift);
    open(marks, menus::kBookmarksMenu);
    // The menu had seven entries: three commands, a separator and three bookmarks.
    EXPECT_EQ(GetMenuItemCount(marks), 3);
}

TEST_F(Commands, RecentFilesMenuListsTheEntries) {
    HMENU recent = dropDown(0, 15);
    std::strcpy(ed().recentFiles[0], "C:\\data\\first.bin");
    std::strcpy(ed().recentFiles[1], "Z:\\tmp\\second file.dat");
    ed().recentCount = 2;
    open(recent, menus::kRecentFilesMenu);
    EXPECT_EQ(texts(recent), (std::vector<std::string>{item(IDM_RECENT_1, "&1 C:\\data\\first.bin"), item(IDM_RECENT_2, "&2 Z:\\tmp\\second file.dat")}));
    // The paths stay in the array; the count alone decides what is listed.
    ed().recentCount = 0;
    open(recent, menus::kRecentFilesMenu);
    EXPECT_EQ(texts(recent), std::vector<std::string>{item(IDM_RECENT_1, "grey Empty")});
}

TEST_F(Commands, OptionsMenuShowsMakeBackups) {
    HMENU options = dropDown(4);
    // Writes the field without running the command, so the check mark must come from opening the
    // menu.
    ed().makeBackups = 1;
    open(options, menus::kOptionsMenu);
    EXPECT_TRUE(checked(options, IDM_MAKE_BACKUPS));
    ed().makeBackups = 0;
    open(options, menus::kOptionsMenu);
    EXPECT_FALSE(checked(options, IDM_MAKE_BACKUPS));
    EXPECT_FALSE(grey(options, IDM_MAKE_BACKUPS));
}

}  // namespace
