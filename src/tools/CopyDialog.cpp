/*
 * Asks for a range of bytes and, on OK, passes its start and count to the clipboard copy.
 */
#include "tools/CopyDialog.h"

#include "resources/resource.h"
#include "tools/ClipboardText.h"
#include "tools/EditorAccess.h"
#include "tools/RangeDialog.h"

namespace {

class CCopyDialog : public CRangeDialog {
public:
    explicit CCopyDialog(EditorAccess& e) : CRangeDialog(e) {}

private:
    BOOL onInit() override {
        initRange();
        return TRUE;
    }

    void onOk() override {
        CopyRange range;
        // A refused range returns without end(), so the dialog stays open for another try.
        if (!readRange("Too much data to copy!", &range)) return;
        CWaitCursor wait;
        copyBytesToClipboard(dlg, editor.document(), range.start, range.count);
        end(0);
    }
};

}  // namespace

void copyCommand(EditorAccess& e, unsigned) {
    runDialog<CCopyDialog>(e.owner(), IDD_COPY, e);
}
