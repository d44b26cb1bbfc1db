#include "tools/MoveCopy.h"

#include <cstdio>
#include <cstring>

#include "resources/resource.h"
#include "base/Dialog.h"
#include "tools/EditorAccess.h"
#include "base/MessageBoxes.h"
#include "tools/MoveCopyPlan.h"
#include "base/NumberParse.h"
#include "base/Progress.h"  // CWaitCursor
#include "tools/ValueFills.h"
#include "tools/ValueText.h"

namespace {

using movecopy::Error;

class CMoveCopyDialog : public CDialog {
public:
    explicit CMoveCopyDialog(EditorAccess& e) : editor(e) {}

private:
    BOOL onInit() override {
        const unsigned limit = positionFieldLimit(editor.document().size());
        limitText(IDC_MC_OFFSET, limit);
        limitText(IDC_MC_COUNT, 10);
        limitText(IDC_MC_DISTANCE, limit);
        CheckRadioButton(dlg, IDC_MC_COPY, IDC_MC_MOVE, IDC_MC_COPY);
        CheckRadioButton(dlg, IDC_MC_ADD, IDC_MC_ABSOLUTE, IDC_MC_ADD);
        uint64_t start = editor.caret(), length = 1;
        SelectionEnds ends;
        if (editor.selectionEnds(&ends)) {
            start = ends.low();
            length = ends.high() - ends.low() + 1;
        }
        setText(IDC_MC_OFFSET, values::offsetFieldText(start).c_str());
        // The count field keeps its 32-bit reading.
        char text[24];
        std::snprintf(text, sizeof(text), "%u", unsigned(length));
        setText(IDC_MC_COUNT, text);
        setText(IDC_MC_DISTANCE, "x0");
        return TRUE;
    }

    movecopy::Mode mode() const {
        if (checked(IDC_MC_ABSOLUTE)) return movecopy::Mode::Absolute;
        return checked(IDC_MC_SUB) ? movecopy::Mode::Sub : movecopy::Mode::Add;
    }

    void onOk() override {
        const uint64_t count = movecopy::countFieldValue(text(IDC_MC_COUNT).c_str());
        if (count == 0) return refuse(IDC_MC_COUNT, movecopy::errorText(Error::NoLength));
        CDocument& store = editor.document();
        uint64_t a, d;
        if (!position(IDC_MC_OFFSET, store.size(), &a) || !position(IDC_MC_DISTANCE, store.size(), &d)) return;
        const movecopy::Plan plan = movecopy::planMoveCopy(a, count, d, mode(), store.size());
        if (plan.error != Error::None) {
            const int field = plan.error == Error::BlockOutside ? IDC_MC_COUNT : IDC_MC_DISTANCE;
            return refuse(field, movecopy::errorText(plan.error));
        }
        const uint64_t t = plan.target;
        const uint64_t len = count;  // inside the document now
        const bool move = checked(IDC_MC_MOVE);
        const movecopy::Rotation r = movecopy::moveRotation(a, len, t);
        // A move rotates pieces and a copy shares them: no byte moves,
        // whatever the sizes, so neither needs a progress dialog.
        int done;
        {
            CWaitCursor wait;
            if (move) {
                done = store.rotate(r.first, r.middle, r.last);
            } else {
                // The block as it was before the insert, wherever t lies.
                done = values::copyBlock(store, a, len, t);
            }
        }
        if (!done) {
            // Pieces need a few nodes of memory even for a move.
            showErrorBox(dlg, move ? "Not enough free memory avaible!" : "Could not insert new data!");
            return end(-1);
        }
        editor.markModified();  // also for a move that leaves every byte in place
        editor.clearSelection();
        editor.setCaret(t, editor.caretOnLowDigit());
        end(0);
    }

    EditorAccess& editor;
};

}  // namespace

void moveCopyCommand(EditorAccess& editor, unsigned) {
    runDialog<CMoveCopyDialog>(editor.owner(), IDD_MOVE_COPY, editor);
}
