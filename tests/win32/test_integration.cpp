// Files dropped on the frame (one, several with the chooser, refusals, the
// save question) and the view's context menu (where it opens, its item
// states, the caret left alone, the menu destroyed after use).
#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <string>
#include <vector>

#include "base/WideFiles.h"
#include "harness/Clipboard.h"
#include "harness/Drop.h"
#include "harness/FileTest.h"
#include "harness/Harness.h"
#include "harness/PopupMenus.h"
#include "harness/ViewInput.h"
#include "resources/resource.h"

using namespace harness;

namespace {

// Fixture of the drop tests. A test queues its replies with answer.next before it makes the drop,
// because the dialogs come up while the drop is handled, when the test body has no control. It
// then pumps and checks the handle, the document and the title.
class Drops : public FileTest {
protected:
    // A modified document of four bytes, titled after a file of its own.
    void modifiedDocument() {
        // The file on disk starts with 1 and the document in memory gets 0x55 there, so a later
        // look at either one tells whether a save took place.
        load(dir.write("current.bin", {1, 2, 3, 4}));
        theEditor->document.writeByte(0, 0x55);
        theEditor->markModified();
        pump();
    }
    // Works only while the chooser is open, so it is called from inside the queued reply. The rows
    // come back in list order, which lets a test compare them with the order of the drop.
    std::vector<std::string> listItems(HWND dlg) {
        std::vector<std::string> items;
        HWND list = GetDlgItem(dlg, IDC_DROPPED_LIST);
        LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            // LB_GETTEXTLEN leaves the terminator out but LB_GETTEXT writes it, hence one
            // character more, cut off again below. A text of 5 characters is read into 6 and
            // resized to 5.
            std::string text(size_t(SendMessageA(list, LB_GETTEXTLEN, WPARAM(i), 0)) + 1, '\0');
            SendMessageA(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(&text[0]));
            text.resize(text.size() - 1);
            items.push_back(text);
        }
        return items;
    }
    // True if the edit of modifiedDocument survived: the bytes in memory, the modified flag and
    // the title's star. The search for the name comes before back(), so an empty title ends the
    // chain before back() could touch it.
    bool keptModifiedDocument() {
        return bytes() == std::vector<uint8_t>{0x55, 2, 3, 4} && theEditor->document.modified == 1 &&
               title().find("current.bin") != std::string::npos && title().back() == '*';
    }
    // Returns a path of exactly the given length below the test folder. None of the "d" folders is
    // created, so such a path serves to test the length check and not a real load. The length must
    // exceed the test folder's own path by more than the four characters of ".bin".
    std::string longPath(size_t length) {
        std::string path = dir.path("");
        while (path.size() < length) path += "d\\";
        // For 1024 the text is cut to 1020 characters and ".bin" brings it back to 1024. The cut
        // may fall after a "d" or after a backslash; only the total counts.
        path.resize(length - 4);
        return path + ".bin";
    }
};

TEST_F(Drops, OneFileOpensAtOnceAndTheHandleIsReleased) {
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "wide names" : "ANSI names");
        // The third byte is 0 in the first round and 1 in the second, so a second drop that did
        // nothing could not pass with the document of the first.
        std::string path = dir.write(wide ? "one-w.bin" : "one.bin", {0xAA, 0xBB, uint8_t(wide)});
        HGLOBAL drop = dropFiles(frame(), {path}, wide);
        pump();
        // The window that takes WM_DROPFILES has to end the handle with DragFinish. The tests
        // below check this for refused, cancelled and ignored drops too, since an early return is
        // where it is easily missed.
        EXPECT_TRUE(released(drop));
        EXPECT_EQ(bytes(), (std::vector<uint8_t>{0xAA, 0xBB, uint8_t(wide)}));
        EXPECT_NE(title().find(wide ? "one-w.bin" : "one.bin"), std::string::npos) << title();
    }
    EXPECT_TRUE(answer.seen().empty()) << "no dialog for a single file";
}

TEST_F(Drops, SeveralFilesListedInDropOrderAndTheChosenOneOpens) {
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "wide names" : "ANSI names");
        // Drop order differs from the names' order.
        std::vector<std::string> paths = {dir.write("c.bin", {0xC}), dir.write("a.bin", {0xA}),
                                          dir.write("b.bin", {0xB})};
        std::vector<std::string> listed;
        // LB_GETCURSEL gives -1 when nothing is selected, so -2 stands for a reply that did not
        // run at all.
        LRESULT initial = -2;
        Dialog& chooser = answer.next([&](Dialog& d) {
            listed = listItems(d.hwnd);
            initial = SendDlgItemMessageA(d.hwnd, IDC_DROPPED_LIST, LB_GETCURSEL, 0, 0);
            // Row 1 in drop order is a.bin with 0xA. In a sorted list row 1 would be b.bin, and
            // the check of the bytes would fail.
            SendDlgItemMessageA(d.hwnd, IDC_DROPPED_LIST, LB_SETCURSEL, 1, 0);
            d.press(IDC_OK);
        });
        HGLOBAL drop = dropFiles(frame(), paths, wide);
        pump();
        EXPECT_TRUE(released(drop));
        EXPECT_EQ(chooser.title, "Open");
        EXPECT_EQ(listed, paths);
        EXPECT_EQ(initial, 0);
        EXPECT_EQ(bytes(), std::vector<uint8_t>{0xA});
        EXPECT_NE(title().find("a.bin"), std::string::npos) << title();
    }
}

TEST_F(Drops, CancelOrNoChoiceInTheChooserLeavesTheDocumentAndAsksNothing) {
    modifiedDocument();
    std::vector<std::string> paths = {dir.write("x.bin", {1}), dir.write("y.bin", {2})};
    const std::vector<std::function<void(Dialog&)>> answers = {
        [](Dialog& d) { d.press(IDCANCEL); },
        [](Dialog& d) {
            // An index of -1 clears the selection of a list box, so OK is pressed with no file
            // chosen.
            SendDlgItemMessageA(d.hwnd, IDC_DROPPED_LIST, LB_SETCURSEL, WPARAM(-1), 0);
            d.press(IDC_OK);
        },
        // A double click only selects.
        [](Dialog& d) {
            // Sent and not posted, so the dialog has dealt with the double click before the next
            // line looks whether it is still open.
            SendMessageA(d.hwnd, WM_COMMAND, MAKEWPARAM(IDC_DROPPED_LIST, LBN_DBLCLK),
                         reinterpret_cast<LPARAM>(GetDlgItem(d.hwnd, IDC_DROPPED_LIST)));
            EXPECT_TRUE(IsWindowVisible(d.hwnd));
            d.press(IDCANCEL);
        },
    };
    // The document is modified once, before the loop. All three rounds work on the same edit, so a
    // round that lost it would make the later ones fail as well.
    for (const auto& action : answers) {
        answer.next(action);
        HGLOBAL drop = dropFiles(frame(), paths, false);
        pump();
        EXPECT_TRUE(released(drop));
        EXPECT_TRUE(keptModifiedDocument()) << title();
    }
    // Three rounds with one chooser each make 3. A save question in any of them would raise the
    // count.
    EXPECT_EQ(answer.seen().size(), 3u) << "only the chooser, never the save question";
}

TEST_F(Drops, TheSaveQuestionComesFirstCancelKeepsNoOpensWithoutSaving) {
    std::string dropped = dir.write("dropped.bin", {7, 8});
    modifiedDocument();
    Dialog& question = answer.next(IDCANCEL);
    HGLOBAL drop = dropFiles(frame(), {dropped}, false);
    pump();
    EXPECT_TRUE(released(drop));
    EXPECT_EQ(question.text, "Do you want to save your changes?");
    EXPECT_TRUE(keptModifiedDocument()) << title();

    // The cancelled drop left the document modified, so the second drop has to ask again. This
    // time the reply lets the edit go.
    answer.next(IDNO);
    drop = dropFiles(frame(), {dropped}, true);
    pump();
    EXPECT_TRUE(released(drop));
    EXPECT_EQ(bytes(), (std::vector<uint8_t>{7, 8}));
    EXPECT_EQ(TempDir::read(dir.path("current.bin")), (std::vector<uint8_t>{1, 2, 3, 4})) << "not saved";
}

TEST_F(Drops, YesWithAFailingSaveKeepsTheDocument) {
    std::string dropped = dir.write("dropped.bin", {7, 8});
    modifiedDocument();
    // A folder now stands where the document's file was: saving fails.
    DeleteFileA(dir.path("current.bin").c_str());
    // The name must be free before a folder can take it, hence the deletion first.
    CreateDirectoryA(dir.path("current.bin").c_str(), nullptr);
    // Replies are used up in the order they were queued: Yes to the save question, then OK to the
    // error box. After the failed save the dropped file must not be opened, or the edit would be
    // lost although the user asked to keep it.
    Dialog& question = answer.next(IDYES);
    Dialog& failure = answer.next(IDOK);
    HGLOBAL drop = dropFiles(frame(), {dropped}, false);
    pump();
    EXPECT_TRUE(released(drop));
    EXPECT_EQ(question.text, "Do you want to save your changes?");
    EXPECT_EQ(failure.title, "Error");
    EXPECT_TRUE(keptModifiedDocument()) << title();
}

TEST_F(Drops, ADropWhileLoadingIsIgnoredAndReleased) {
    std::string other = dir.write("other.bin", {9});
    // 1 << 20 is 1048576 bytes. The test rests on the load still running when the drop is taken
    // from the queue.
    std::vector<uint8_t> big = pattern(1 << 20);
    std::string loaded = dir.write("big.bin", big);
    // Posted now, taken by the loader's message pump.
    HGLOBAL drop = makeDrop({other}, false);
    // A sent message would be handled before load begins. A posted one waits in this thread's
    // queue until something pumps, and here that is the load itself.
    PostMessageA(frame(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    load(loaded);
    EXPECT_TRUE(released(drop));
    EXPECT_EQ(bytes(), big);
    EXPECT_NE(title().find("big.bin"), std::string::npos) << title();
}

TEST_F(Drops, PathsOfTheBufferSizeOrLongerAreRefusedBeforeAnything) {
    modifiedDocument();
    for (bool wide : {false, true}) {
        // With its terminator a path of 1024 characters needs 1025 places, one more than the
        // buffer has. 1500 is far beyond the limit, and 1023 below is the longest that fits.
        for (size_t length : {size_t(1024), size_t(1500)}) {
            SCOPED_TRACE(length);
            // The document is modified, yet the error box is the first dialog to come. The length
            // is therefore checked before the save question, and the user isn't asked about a drop
            // that cannot succeed.
            Dialog& box = answer.next(IDOK);
            HGLOBAL drop = dropFiles(frame(), {longPath(length)}, wide);
            pump();
            EXPECT_TRUE(released(drop));
            EXPECT_EQ(box.title, "Error");
            EXPECT_EQ(box.text, "Could not open file!");
            EXPECT_TRUE(keptModifiedDocument());
        }
        // 1023 characters fit: the drop goes on to the save question.
        Dialog& question = answer.next(IDCANCEL);
        HGLOBAL drop = dropFiles(frame(), {longPath(1023)}, wide);
        pump();
        EXPECT_TRUE(released(drop));
        EXPECT_EQ(question.text, "Do you want to save your changes?");
        EXPECT_TRUE(keptModifiedDocument());
    }
}

TEST_F(Drops, NamesOfAnyScriptOpenAndFoldersFailAsLoadsDo) {
    std::string folder = dir.path("folder");
    CreateDirectoryA(folder.c_str(), nullptr);
    // A name the ANSI code page has and ones it has not: all open, by their
    // wide names; the title and the recent list hold them as they are.
    struct Named {
        std::wstring wide;
        std::string utf8;
        std::vector<uint8_t> bytes;
    } files[] = {
        {L"Gr\u00fc\u00dfe.bin", "Gr\xc3\xbc\xc3\x9f" "e.bin", {1, 2}},
        {L"\u65e5\u672c.bin", "\xe6\x97\xa5\xe6\x9c\xac.bin", {3, 4, 5}},
        {L"\U0001F600 \u041f\u0440\u0438\u0432\u0435\u0442.bin", "\xf0\x9f\x98\x80 \xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82.bin", {6}},
    };
    const std::string base = dir.path("");
    // Turns each byte into one wide character, which is right for a folder path in plain ASCII.
    const std::wstring wideDir(base.begin(), base.end());
    for (const Named& file : files) {
        HANDLE f = CreateFileW((wideDir + file.wide).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(f, file.bytes.data(), DWORD(file.bytes.size()), &written, nullptr);
        // The file was opened without sharing, so the handle must be closed before the editor can
        // open it.
        CloseHandle(f);
    }
    for (const Named& file : files) {
        SCOPED_TRACE(file.utf8);
        HGLOBAL drop = dropFiles(frame(), {dir.path(file.utf8)}, true);
        pump();
        EXPECT_TRUE(released(drop));
        EXPECT_EQ(bytes(), file.bytes);
        const std::string recent = theEditor->recentFiles[0];
        // Guards the subtraction below, which would wrap around for a shorter entry. The first
        // name has 9 characters but 11 bytes in UTF-8, so the last 11 bytes of the entry are
        // compared.
        ASSERT_GE(recent.size(), file.utf8.size());
        EXPECT_EQ(recent.substr(recent.size() - file.utf8.size()), file.utf8);
        EXPECT_EQ(wide::windowText(frame()), "Velmor - [" + recent + "]");
    }

    Dialog& box = answer.next(IDOK);
    HGLOBAL drop = dropFiles(frame(), {folder}, true);
    pump();
    EXPECT_TRUE(released(drop));
    EXPECT_EQ(box.text, "Could not open file!");
}

TEST_F(Drops, ManyFilesAllListed) {
    std::vector<std::string> paths;
    // The names run from file299.bin down to file0.bin, so a sorted list would not match. The
    // files are not created: the chooser has to list names without opening them.
    for (int i = 0; i < 300; ++i) paths.push_back(dir.path("file" + std::to_string(299 - i) + ".bin"));
    std::vector<std::string> listed;
    answer.next([&](Dialog& d) {
        listed = listItems(d.hwnd);
        d.press(IDCANCEL);
    });
    HGLOBAL drop = dropFiles(frame(), paths, true);
    pump();
    EXPECT_TRUE(released(drop));
    EXPECT_EQ(listed, paths);
}

// ---- the context menu ----

class ContextMenu : public EditorTest {
protected:
    // Gives every menu test the same start: 64 bytes, the caret at offset 5, and an empty
    // clipboard, so that the state of Paste does not depend on what was on the clipboard before.
    void SetUp() override {
        EditorTest::SetUp();
        setBytes(pattern(64));
        emptyClipboard(frame());
        theEditor->caretOffset = 5;
        theEditor->placeCaret(0);
    }
    // A right click at a client point: DefWindowProc turns the button's
    // release into WM_CONTEXTMENU at the screen point.
    void rightClick(POINT p) {
        SendMessageA(frame(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y));
        SendMessageA(frame(), WM_RBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        pump();
    }
    // Reports on the menus a test brings up. A tracked menu runs a modal loop of its own, so
    // next() must be called before the click; afterwards the record tells what was shown.
    PopupMenuWatcher menus;
};

TEST_F(ContextMenu, RightClickOnAByteShowsTheMenuAndLeavesCaretAndSelection) {
    theEditor->setSelection(3, 9);
    theEditor->caretOffset = 9;
    pump();
    WindowMessageLog log(frame());
    PopupMenuRecord& menu = menus.next();
    // The click goes to the second row while the selection lies in the first, so a handler that
    // moved the caret to the clicked byte would be noticed.
    rightClick(hexCellPoint(1, 2));
    ASSERT_TRUE(menu.seen);
    EXPECT_EQ(log.menuLoops, 1u);
    // The 0 is the separator, which has no command.
    EXPECT_EQ(menu.ids, (std::vector<UINT>{IDM_CUT, IDM_COPY, IDM_PASTE, IDM_DELETE, 0, IDM_FIND, IDM_REPLACE}));
    EXPECT_EQ(theEditor->caretOffset, 9);
    EXPECT_EQ(theEditor->selectionActive, 1u);
    EXPECT_EQ(theEditor->selectionAnchor, 3u);
    EXPECT_EQ(theEditor->selectionEnd, 9);
    // The menu and its pop-up were destroyed after tracking: no handle is
    // left behind by any number of right clicks.
    EXPECT_FALSE(IsMenu(menu.menu));
    std::vector<HMENU> shown;
    for (int i = 0; i < 20; ++i) {
        PopupMenuRecord& again = menus.next();
        rightClick(charCellPoint(0, unsigned(i % 16)));
        ASSERT_TRUE(again.seen);
        // The handles are looked at only after the last click. By then all of them must be gone,
        // and it does not matter if Windows gave one value to several menus in turn.
        shown.push_back(again.menu);
    }
    for (HMENU m : shown) EXPECT_FALSE(IsMenu(m));
}

TEST_F(ContextMenu, ItemStatesFollowTheEditRules) {
    // The cases run in order on one editor and build on each other: the third ends read-only mode,
    // the fifth clears the selection of the fourth. Moving a case changes what the next ones start
    // from.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        // Only the items a case is about are listed. The selection case, for one, says nothing of
        // Delete or Find.
        std::vector<UINT> enabled, grey;
    };
    // With 64 bytes the offsets run from 0 to 63, and 64 is the slot behind the last byte: there
    // is nothing to cut there, but a paste can append. In the selection case Paste is grey
    // although the clipboard holds text.
    const Case cases[] = {
        {"clipboard text, caret on a byte", [&] { setClipboardText(frame(), "AB"); },
         {IDM_CUT, IDM_COPY, IDM_PASTE, IDM_DELETE, IDM_FIND, IDM_REPLACE}, {}},
        {"read-only", [&] { theEditor->readOnly = 1; },
         {IDM_COPY, IDM_FIND}, {IDM_CUT, IDM_DELETE, IDM_PASTE, IDM_REPLACE}},
        {"empty clipboard", [&] { theEditor->readOnly = 0; emptyClipboard(frame()); },
         {IDM_CUT, IDM_COPY, IDM_DELETE}, {IDM_PASTE}},
        {"a selection", [&] { setClipboardText(frame(), "AB"); theEditor->setSelection(0, 4); },
         {IDM_CUT, IDM_COPY}, {IDM_PASTE}},
        {"caret on the end slot", [&] { theEditor->clearSelection(); theEditor->caretOffset = 64; },
         {IDM_PASTE, IDM_FIND, IDM_REPLACE}, {IDM_CUT, IDM_COPY, IDM_DELETE}},
        {"empty document", [&] { setBytes({}); }, {IDM_PASTE}, {IDM_CUT, IDM_COPY, IDM_DELETE, IDM_FIND, IDM_REPLACE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        pump();
        PopupMenuRecord& menu = menus.next();
        // The click is on byte 0 in every case, wherever the caret is. With the caret on the end
        // slot Cut is still grey, so the states follow the caret and not the clicked byte.
        rightClick(hexCellPoint(0, 0));
        ASSERT_TRUE(menu.seen);
        for (UINT id : c.enabled) EXPECT_TRUE(menu.enabled(id)) << id;
        for (UINT id : c.grey) EXPECT_FALSE(menu.enabled(id)) << id;
    }
}

TEST_F(ContextMenu, NoMenuOutsideTheDataAreaOrFromTheKeyboard) {
    CHexWindow& e = *theEditor;
    RECT client;
    GetClientRect(frame(), &client);
    // Halfway between the toolbar's lower edge and the status bar's upper edge. With heights of 30
    // and 20 in a client area of 430 this is (30 + 430 - 20) / 2 = 220.
    const int middle = (e.toolbar.toolbarHeight() + client.bottom - e.statusbar.statusBarHeight()) / 2;
    // With a bar of no height its point below would not lie on the bar, and the test would prove
    // nothing.
    ASSERT_GT(e.toolbar.toolbarHeight(), 0);
    ASSERT_GT(e.statusbar.statusBarHeight(), 0);
    const POINT outside[] = {
        {e.hexColumnX - 3, middle},                                             // offset column
        {200, e.toolbar.toolbarHeight() / 2},                                   // toolbar
        {200, client.bottom - e.statusbar.statusBarHeight() / 2},               // status bar
        {client.right - e.scrollbar.scrollBarWidth() / 2, middle},              // scroll bar
    };
    WindowMessageLog log(frame());
    for (POINT p : outside) {
        POINT screen = p;
        // WM_CONTEXTMENU carries screen coordinates. The conversion overwrites its argument, hence
        // the copy.
        ClientToScreen(frame(), &screen);
        SendMessageA(frame(), WM_CONTEXTMENU, WPARAM(frame()), MAKELPARAM(screen.x, screen.y));
        pump();
    }
    SendMessageA(frame(), WM_CONTEXTMENU, WPARAM(frame()), LPARAM(-1));  // the menu key
    pump();
    EXPECT_EQ(log.menuLoops, 0u);
    EXPECT_EQ(menus.count(), 0u);
    EXPECT_EQ(e.caretOffset, 5);
}

TEST_F(ContextMenu, WorksLeftOfThePrimaryMonitor) {
    // Screen coordinates below zero arrive as signed words.
    SetWindowPos(frame(), nullptr, -500, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    pump();
    POINT screen = hexCellPoint(0, 1);
    ClientToScreen(frame(), &screen);
    // The test has a meaning only if the cell really lies left of the zero line.
    ASSERT_LT(screen.x, 0);
    PopupMenuRecord& menu = menus.next();
    // MAKELPARAM keeps the low 16 bits of each coordinate. An x of -400 travels as 0xFE70; read
    // without its sign that would be 65136, far outside the window, and no menu would open.
    SendMessageA(frame(), WM_CONTEXTMENU, WPARAM(frame()), MAKELPARAM(screen.x, screen.y));
    pump();
    EXPECT_TRUE(menu.seen);
}

TEST_F(ContextMenu, AChoiceArrivesAsTheMenuItemCommand) {
    WindowMessageLog log(frame());
    PopupMenuRecord& menu = menus.next(PopupMenuWatcher::choose('f'));  // "&Find"
    // Queued before the click, because the Find dialog opens while the chosen command is handled.
    Dialog& find = answer.next(IDCANCEL);  // the Find dialog it opens
    rightClick(hexCellPoint(0, 3));
    ASSERT_TRUE(menu.seen);
    // Compares the whole list, so a command that arrived twice would fail too.
    EXPECT_EQ(log.commands, std::vector<UINT>{IDM_FIND});
    EXPECT_EQ(find.title, "Find");
    // The menu must also be destroyed when an item was chosen, not only when it was dismissed.
    EXPECT_FALSE(IsMenu(menu.menu));
}

}  // namespace
