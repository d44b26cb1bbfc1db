#include "tools/CutDeleteDialog.h"

#include "resources/resource.h"
#include "tools/ClipboardText.h"
#include "tools/EditorAccess.h"
#include "base/MessageBoxes.h"
#include "tools/RangeDialog.h"

namespace {

class CCutDeleteDialog : public CRangeDialog {
public:
    CCutDeleteDialog(EditorAccess& e, bool c) : CRangeDialog(e), cut(c) {}

private:
    BOOL onInit() override {
        initRange();
        SetWindowTextA(dlg, cut ? "Cut" : "Delete");
        check(IDC_CUT_TO_CLIPBOARD, cut);
        return TRUE;
    }

    void onOk() override {
        CopyRange range;
        if (!readRange(cut ? "Too much data to cut!" : "Too much data to delete!", &range)) return;
        CWaitCursor wait;
        // A move to the clipboard: when the copy failed (its box has been
        // shown), nothing is removed and the document stays as it was.
        if (checked(IDC_CUT_TO_CLIPBOARD) &&
            !copyBytesToClipboard(dlg, editor.document(), range.start, range.count))
            return end(-1);
        if (!editor.document().remove(range.start, range.count))
            showErrorBox(dlg, cut ? "Could not cut data!" : "Could not delete data!");
        editor.markModified();  // also when nothing was removed
        editor.clearSelection();
        editor.setCaret(editor.caret(), false);
        end(0);
    }

    bool cut;
};

}  // namespace

void cutDeleteCommand(EditorAccess& e, unsigned id) {
    runDialog<CCutDeleteDialog>(e.owner(), IDD_CUT_DELETE, e, id == ID_CMD_CUT);
}
