#include "tools/CopyDialog.h"

#include "resources/resource.h"
#include "shell/HexWindow.h"
#include "tools/ClipboardText.h"
#include "tools/RangeDialog.h"

namespace {

class CCopyDialog : public CRangeDialog {
public:
    explicit CCopyDialog(CHexWindow& e) : CRangeDialog(e) {}

private:
    BOOL onInit() override {
        initRange();
        return TRUE;
    }

    void onOk() override {
        CopyRange range;
        if (!readRange("Too much data to copy!", &range)) return;
        CWaitCursor wait;
        copyBytesToClipboard(dlg, editor.document, range.start, range.count);
        end(0);
    }
};

}  // namespace

void copyCommand(CHexWindow& e, unsigned) {
    runDialog<CCopyDialog>(e.hwnd, IDD_COPY, e);
}
