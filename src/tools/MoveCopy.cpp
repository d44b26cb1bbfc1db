#include "tools/MoveCopy.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "resources/resource.h"
#include "base/Dialog.h"
#include "tools/EditorAccess.h"
#include "base/MessageBoxes.h"
#include "tools/MoveCopyPlan.h"
#include "base/NumberParse.h"
#include "base/Progress.h"
#include "tools/ValueFills.h"
#include "tools/ValueText.h"

namespace {

using movecopy::Error;

// From this many bytes on, a move (its whole span) or a copy (its block)
// runs in chunks with the progress dialog and can be cancelled. Memory moves
// at several GB/s, so a smaller one is over before the dialog could be
// pumped (every 40 ms) or its Cancel pressed.
constexpr uint32_t kProgressBytes = 64u << 20;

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
        const bool slow = (move ? r.last - r.first : len) >= kProgressBytes;
        enum class Outcome { Done, Failed, Cancelled } outcome;
        {
            // The dialog takes no clicks while the progress dialog pumps.
            if (slow) EnableWindow(dlg, FALSE);
            CWaitCursor wait;
            std::optional<CBusyScope> busy;
            std::optional<CProgressDialog> progress;
            if (slow) {
                busy.emplace(editor.operation());
                progress.emplace(editor.owner(), editor.operation());
                progress->status(move ? "Moving bytes ..." : "Copying bytes ...");
            }
            int done;
            if (move) {
                // In place: the store keeps its size, so nothing can fail
                // half-way and lose the block; a cancel puts every byte back.
                if (slow)
                    done = store.rotate(r.first, r.middle, r.last,
                                        [&](uint64_t at, uint64_t total) { return progress->step(at, total); });
                else done = store.rotate(r.first, r.middle, r.last);
            } else {
                // One insert, filled from the source where the opened gap left
                // it; a cancel closes the gap again.
                done = slow ? values::copyBlock(store, a, len, t,
                                                [&](uint32_t at, uint32_t total) { return progress->step(at, total); })
                            : values::copyBlock(store, a, len, t);
            }
            outcome = done ? Outcome::Done : slow && progress->cancelled() ? Outcome::Cancelled : Outcome::Failed;
            if (slow) EnableWindow(dlg, TRUE);
        }
        if (outcome == Outcome::Cancelled) {
            // Quietly, as the user asked: the bytes are as they were (the view
            // may have been painted half-way meanwhile).
            editor.refresh();
            return end(-1);
        }
        if (outcome == Outcome::Failed) {
            if (!move) showErrorBox(dlg, "Could not insert new data!");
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
