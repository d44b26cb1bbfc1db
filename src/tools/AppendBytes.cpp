/*
 * Asks for a byte value and a count, then appends that many copies to the document. Input is read
 * and checked first, so the document is marked modified and the caret shown only after the append
 * has succeeded.
 */
#include "tools/AppendBytes.h"

#include <cstring>

#include "resources/resource.h"
#include "base/Dialog.h"
#include "tools/EditorAccess.h"
#include "base/MessageBoxes.h"
#include "tools/MoveCopyPlan.h"
#include "base/NumberParse.h"
#include "tools/ValueFills.h"

namespace {

class CAppendBytesDialog : public CDialog {
public:
    explicit CAppendBytesDialog(EditorAccess& e) : editor(e) {}

private:
    BOOL onInit() override {
        limitText(IDC_AB_VALUE, 3);
        setText(IDC_AB_VALUE, "x0");
        limitText(IDC_AB_COUNT, 10);
        setText(IDC_AB_COUNT, "1");
        return TRUE;
    }

    void onOk() override {
        // Read as 64 bits, since ten digits can exceed 32.
        const uint64_t n = movecopy::countFieldValue(text(IDC_AB_COUNT).c_str());
        const uint32_t value = number(IDC_AB_VALUE);
        if (value == kInvalidNumber) return;
        const uint8_t fill = uint8_t(value);
        CDocument& store = editor.document();
        int done = 0;
        {
            CWaitCursor wait;
            // The fit test must come first: it sees the full count, while the cast below would cut
            // 9999999999 to 1410065407.
            done = movecopy::appendFits(store.getSize(), n, CDocument::Store::kMaxStoreSize) &&
                   values::appendFilled(store, uint32_t(n), fill);
        }
        if (!done) {
            showErrorBox(dlg, "Not enough free memory avaible!");
            return end(-1);
        }
        editor.markModified();  // also for no bytes
        editor.showCaret();
        end(0);
    }

    EditorAccess& editor;
};

}  // namespace

void appendBytesCommand(EditorAccess& editor, unsigned) {
    runDialog<CAppendBytesDialog>(editor.owner(), IDD_APPEND_BYTES, editor);
}
