/*
 * Runs the two bookmark dialogs, one adding a named offset and one removing a record picked from a
 * list. Both reach the bookmarks only through EditorAccess, whose add and remove calls apply the
 * list's rules and redraw the editor.
 */
#include "tools/BookmarkDialogs.h"

#include <cstdio>

#include "resources/resource.h"
#include "base/Dialog.h"
#include "tools/BookmarkList.h"
#include "tools/EditorAccess.h"
#include "base/MessageBoxes.h"
#include "base/NumberParse.h"
#include "tools/ValueText.h"

namespace {

class CAddBookmarkDialog : public CDialog {
public:
    explicit CAddBookmarkDialog(EditorAccess& editor) : e(editor) {}

private:
    BOOL onInit() override {
        if (e.bookmarkCount() >= kBookmarkMax) {
            showErrorBox(e.owner(), "You can not create more than 10 bookmark entries!");
            end(-1);
            return TRUE;
        }
        setText(IDC_BM_OFFSET, values::offsetFieldText(e.caret()).c_str());
        limitText(IDC_BM_OFFSET, 32);
        limitText(IDC_BM_NAME, 32);
        return TRUE;
    }

    void onOk() override {
        uint64_t offset;
        // Leaving without end() keeps the dialog open, so the offset can be corrected.
        if (!position(IDC_BM_OFFSET, e.document().size(), &offset)) return;
        char name[32] = {};
        // At most 31 characters and the terminator are stored, as many as a record's name holds.
        GetDlgItemTextA(dlg, IDC_BM_NAME, name, sizeof(name));
        BookmarkError error = e.addBookmark(offset, name);
        // A second bookmark without a name also lands here, because two empty names compare equal.
        if (error == BookmarkError::DuplicateName)
            return refuse(IDC_BM_NAME, "A bookmark with this name already exists!");
        if (error == BookmarkError::Full) {
            end(-1);
            return;
        }
        end(0);
    }

    EditorAccess& e;
};

class CRemoveBookmarkDialog : public CDialog {
public:
    explicit CRemoveBookmarkDialog(EditorAccess& editor) : e(editor) {}

private:
    BOOL onInit() override {
        // Lines are added in record order, and onOk takes the selected line's number as the record
        // index, so the list box must not sort.
        for (unsigned i = 0; i < e.bookmarkCount() && i < unsigned(kBookmarkMax); ++i) {
            char line[64];
            bookmarkLine(e.bookmark(i), i, line, sizeof(line));
            SendDlgItemMessageA(dlg, IDC_BM_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        }
        SendDlgItemMessageA(dlg, IDC_BM_LIST, LB_SETCURSEL, 0, 0);
        focus(IDC_BM_LIST);
        // Goes with the focus set above: TRUE would let the system choose the focused control.
        return FALSE;
    }

    bool onCommand(unsigned id, unsigned code) override {
        if (id != IDC_BM_LIST || code != LBN_DBLCLK) return false;
        onOk();
        return true;
    }

    void onOk() override {
        // No line selected (LB_ERR) removes nothing.
        LRESULT k = SendDlgItemMessageA(dlg, IDC_BM_LIST, LB_GETCURSEL, 0, 0);
        // LB_ERR is -1, which the list's range check turns down; the dialog ends with 0 either
        // way.
        e.removeBookmark(long(k));
        end(0);
    }

    EditorAccess& e;
};

}  // namespace

void bookmarkAddCommand(EditorAccess& e, unsigned) {
    runDialog<CAddBookmarkDialog>(e.owner(), IDD_BOOKMARK_ADD, e);
}

void bookmarkRemoveCommand(EditorAccess& e, unsigned) {
    runDialog<CRemoveBookmarkDialog>(e.owner(), IDD_BOOKMARK_REMOVE, e);
}
