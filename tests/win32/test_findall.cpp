// Find All through its key, dialog and pane: a million hits counted and
// listed against a reference, the rows' texts, Enter and double click, F3/F4
// over the list, hits shifted and dropped by edits through the change
// notice, Copy List on the clipboard, the refusals, and Close.
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "harness/Clipboard.h"
#include "harness/Harness.h"
#include "harness/ViewInput.h"
#include "resources/resource.h"
#include "shell/HexWindow.h"
#include "tools/FindAll.h"
#include "tools/HitList.h"

using namespace harness;

namespace {

using Bytes = std::vector<uint8_t>;

class FindAllPane : public EditorTest {
protected:
    CHexWindow& e() { return *theEditor; }
    // Ctrl+Shift+F with the text and choices typed into the dialog.
    // then: answers queued after the dialog's (the boxes it shows).
    Dialog& findAll(const std::string& text, bool matchCase = true, bool unicode = false,
                    const std::function<void()>& then = nullptr) {
        Dialog& d = answer.next([=](Dialog& dlg) {
            dlg.set(IDC_FA_TEXT, text);
            dlg.check(IDC_FA_MATCHCASE, matchCase);
            dlg.check(IDC_FA_UNICODE, unicode);
            dlg.press(IDC_OK);
        });
        if (then) then();
        key('F', Ctrl | Shift);
        pump();
        return d;
    }
    std::string cell(int row, int column) {
        char buffer[256] = {};
        LVITEMA item = {};
        item.iSubItem = column;
        item.pszText = buffer;
        item.cchTextMax = sizeof buffer;
        SendMessageA(findallpane::listWindow(), LVM_GETITEMTEXTA, WPARAM(row), LPARAM(&item));
        return buffer;
    }
    int rows() { return int(SendMessageA(findallpane::listWindow(), LVM_GETITEMCOUNT, 0, 0)); }
    std::string caption() {
        char buffer[256] = {};
        GetWindowTextA(findallpane::captionWindow(), buffer, sizeof buffer);
        return buffer;
    }
    bool selected(uint32_t from, uint32_t to) {
        const uint32_t a = e().selectionAnchor, b = uint32_t(e().selectionEnd);
        return e().hasSelectionEnds() && std::min(a, b) == from && std::max(a, b) == to;
    }
    void TearDown() override {
        findallpane::close(e().tools());
        EditorTest::TearDown();
    }
};

// "Vm" at 5 + 3 i for a million i, in 3,000,010 bytes of '.' (every other
// one as "vM", which only a search without case finds).
Bytes millionHits() {
    Bytes doc(3000010, '.');
    for (uint32_t i = 0; i < 1000000; ++i) {
        doc[5 + 3 * i] = i % 2 ? 'v' : 'V';
        doc[6 + 3 * i] = i % 2 ? 'M' : 'm';
    }
    return doc;
}

}  // namespace

TEST_F(FindAllPane, AMillionHitsListedCountedAndShiftedByAnInsertBeforeThem) {
    setClientSize(900, 600);
    setBytes(millionHits());
    const int viewLines = e().visibleLines();
    Dialog& dlg = findAll("vm", false);
    EXPECT_EQ(dlg.title, "Find All");
    ASSERT_TRUE(findallpane::shown());
    const CHitList& hits = *findallpane::hits();
    EXPECT_EQ(hits.count(), 1000000u);
    EXPECT_EQ(hits.at(0), 5u);
    EXPECT_EQ(hits.at(hits.stored() - 1), 5u + 3u * 999999u);
    EXPECT_EQ(caption(), "1.000.000 hits (the first 10.000 listed) of \"vm\"");
    EXPECT_EQ(rows(), int(CHitList::kShownRows));
    EXPECT_EQ(cell(0, 0), "00000005");
    EXPECT_EQ(cell(0, 1), "5");
    EXPECT_EQ(cell(1, 0), "00000008");
    EXPECT_EQ(cell(1, 2), "2E 56 6D 2E [76 4D] 2E 56 6D 2E");
    // The pane takes its rows from the view's: fewer view lines, same width.
    EXPECT_LT(e().visibleLines(), viewLines);
    RECT pane, client;
    GetWindowRect(GetParent(findallpane::listWindow()), &pane);
    GetClientRect(frame(), &client);
    EXPECT_EQ(pane.right - pane.left, client.right);
    // The list has the focus: Enter selects its focused hit (the first).
    EXPECT_EQ(GetFocus(), findallpane::listWindow());
    SendMessageA(findallpane::listWindow(), WM_KEYDOWN, VK_DOWN, 0);
    SendMessageA(findallpane::listWindow(), WM_KEYDOWN, VK_RETURN, 0);
    pump();
    EXPECT_TRUE(selected(8, 9));

    // One byte typed in insert mode at offset 0: every hit moves by one, the
    // count stays exact, nothing is searched again.
    focus();
    e().clearSelection();
    e().caretOffset = 0;
    key(VK_INSERT);
    ASSERT_EQ(e().overwriteMode, 0u);
    key(VK_TAB);  // the character column
    type("Q");
    ASSERT_EQ(bytes().size(), 3000011u);
    EXPECT_EQ(hits.count(), 1000000u);
    EXPECT_EQ(hits.at(0), 6u);
    EXPECT_EQ(hits.at(hits.stored() - 1), 6u + 3u * 999999u);
    EXPECT_EQ(cell(0, 0), "00000006");
    // Overwriting the first hit's byte drops it.
    e().caretOffset = 7;
    key(VK_INSERT);
    type("x");
    EXPECT_EQ(hits.count(), 999999u);
    EXPECT_EQ(hits.at(0), 9u);
    EXPECT_EQ(caption(), "999.999 hits (the first 10.000 listed) of \"vm\"");
    // Undone: the byte comes back, the hit list only shifts (it drops what
    // changed and does not find it again).
    key('Z', Ctrl);
    EXPECT_EQ(hits.count(), 999999u);
}

TEST_F(FindAllPane, F3AndF4WalkTheListDoubleClickAndCopyList) {
    setBytes(Bytes{'a', 'b', '.', 'A', 'B', '.', '.', 'a', 'b', 'a', 'b'});
    findAll("ab");
    ASSERT_TRUE(findallpane::shown());
    EXPECT_EQ(caption(), "3 hits of \"ab\"");
    focus();
    e().clearSelection();
    e().caretOffset = 0;
    key(VK_F3);
    EXPECT_TRUE(selected(7, 8));
    key(VK_F3);
    EXPECT_TRUE(selected(9, 10));
    answer.next([](Dialog& d) {
        EXPECT_EQ(d.text, "The search string could not be found!");
        d.press(IDOK);
    });
    key(VK_F3);  // past the last hit
    EXPECT_EQ(answer.pending(), 0u);
    EXPECT_TRUE(selected(9, 10));
    key(VK_F4);
    EXPECT_TRUE(selected(7, 8));
    key(VK_F4);
    EXPECT_TRUE(selected(0, 1));
    // A double click on a row selects its hit.
    NMITEMACTIVATE activate = {};
    activate.hdr.hwndFrom = findallpane::listWindow();
    activate.hdr.idFrom = IDC_FA_LIST;
    activate.hdr.code = NM_DBLCLK;
    activate.iItem = 2;
    SendMessageA(GetParent(findallpane::listWindow()), WM_NOTIFY, IDC_FA_LIST, LPARAM(&activate));
    EXPECT_TRUE(selected(9, 10));
    // Copy List through the pane's command: the offsets, one per line.
    SendMessageA(GetParent(findallpane::listWindow()), WM_COMMAND, IDM_FA_COPY_LIST, 0);
    EXPECT_EQ(clipboardText(), "00000000\r\n00000007\r\n00000009");
    // Closed: F3 is Find Next again (the last Find's pattern: none yet, so
    // the Find dialog opens).
    SendMessageA(GetParent(findallpane::listWindow()), WM_COMMAND, IDM_FA_CLOSE, 0);
    EXPECT_FALSE(findallpane::shown());
    EXPECT_EQ(e().paneBelow, nullptr);
    Dialog& find = answer.next(IDCANCEL);
    key(VK_F3);
    EXPECT_EQ(find.title, "Find");
}

TEST_F(FindAllPane, PatternRulesAndRefusals) {
    const Bytes wide = {'x', 'a', 0, 'b', 0, 'A', 0, 'B', 0, 1, 0, 1};
    setBytes(wide);
    findAll("AB", false, true);  // Unicode, any case
    ASSERT_TRUE(findallpane::shown());
    EXPECT_EQ(findallpane::hits()->count(), 2u);
    EXPECT_EQ(findallpane::hits()->patternLength(), 4u);
    findAll("<bh:01><bh:00>");  // escaped bytes, match case
    EXPECT_EQ(findallpane::hits()->count(), 1u);
    EXPECT_EQ(findallpane::hits()->at(0), 9u);
    // Not found: the dialog says so and stays; the pane keeps its list.
    findAll("zz", true, false, [&] {
        answer.next([](Dialog& d) {
            EXPECT_EQ(d.text, "The search string could not be found!");
            d.press(IDOK);
        });
        answer.next(IDCANCEL);
    });
    EXPECT_EQ(answer.pending(), 0u);
    EXPECT_EQ(findallpane::hits()->count(), 1u);
    findAll("", true, false, [&] {
        answer.next([](Dialog& d) {
            EXPECT_EQ(d.text, "You have to enter a search string first!");
            d.press(IDOK);
        });
        answer.next(IDCANCEL);
    });
    EXPECT_EQ(answer.pending(), 0u);
    // An empty document: the key does nothing (its guard).
    setBytes({});
    key('F', Ctrl | Shift);
    EXPECT_TRUE(answer.seen().size() >= 4u);
    EXPECT_EQ(answer.pending(), 0u);
}

// The view ends where the pane begins: it paints its sunken edge just above
// the pane (nothing of it under the pane), and a drag from the view down onto
// the pane scrolls on as a drag below the view does.
TEST_F(FindAllPane, TheViewEndsAboveThePane) {
    setClientSize(900, 600);
    Bytes doc(64 * 1024, '.');
    doc[100] = 'Q';
    setBytes(doc);
    findAll("Q");
    ASSERT_TRUE(findallpane::shown());
    RECT pane;
    GetWindowRect(GetParent(findallpane::listWindow()), &pane);
    MapWindowPoints(nullptr, frame(), reinterpret_cast<POINT*>(&pane), 2);
    EXPECT_EQ(e().viewArea().bottom, pane.top);
    SetFocus(frame());
    e().redraw();
    // The inner line of the edge's bottom, on the hex column's separator
    // (which the rows' text never covers).
    const int x = e().hexColumnX - e().charWidth / 2 - e().charWidth + 1;
    ASSERT_NE(GetSysColor(COLOR_3DLIGHT), e().separatorColor);
    HDC dc = GetDC(frame());
    EXPECT_EQ(GetPixel(dc, x, pane.top - 2), GetSysColor(COLOR_3DLIGHT));
    ReleaseDC(frame(), dc);

    mouseDown(hexCellPoint(0, 1));
    mouseMove({LONG(e().hexColumnX + 5), LONG(pane.top + 20)});  // over the pane
    EXPECT_EQ(e().autoScrollTimerOn, 1u);
    mouseUp(hexCellPoint(0, 1));
    EXPECT_EQ(e().autoScrollTimerOn, 0u);
}
