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
        limitText(IDC_MC_OFFSET, 10);
        limitText(IDC_MC_COUNT, 10);
        limitText(IDC_MC_DISTANCE, 10);
        CheckRadioButton(dlg, IDC_MC_COPY, IDC_MC_MOVE, IDC_MC_COPY);
        CheckRadioButton(dlg, IDC_MC_ADD, IDC_MC_ABSOLUTE, IDC_MC_ADD);
        uint32_t start = uint32_t(editor.caret()), length = 1;
        SelectionEnds ends;
        if (editor.selectionEnds(&ends)) {
            start = uint32_t(ends.low());
            length = uint32_t(ends.high() - ends.low() + 1);
        }
        char text[32];
        std::snprintf(text, sizeof(text), "x%x", unsigned(start));
        setText(IDC_MC_OFFSET, text);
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
        const uint32_t a = number(IDC_MC_OFFSET);
        if (a == kInvalidNumber) return;
        const uint32_t d = number(IDC_MC_DISTANCE);
        if (d == kInvalidNumber) return;
        CDocument& store = editor.document();
        const movecopy::Plan plan = movecopy::planMoveCopy(a, count, d, mode(), store.getSize() - 1);
        if (plan.error != Error::None) {
            const int field = plan.error == Error::BlockOutside ? IDC_MC_COUNT : IDC_MC_DISTANCE;
            return refuse(field, movecopy::errorText(plan.error));
        }
        const uint32_t t = plan.target;
        const uint32_t len = uint32_t(count);  // inside the document now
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
                                        [&](uint32_t at, uint32_t total) { return progress->step(at, total); });
                else done = store.rotate(r.first, r.middle, r.last);
            } else {
                // One insert, filled from the source where the opened gap left
                // it; a cancel closes the gap again.
                const movecopy::CopySource s = movecopy::copySource(a, len, t);
                CProgressDialog* shown = progress ? &*progress : nullptr;
                done = store.insertFilled(t, len, [&](uint8_t* gap) {
                    const uint8_t* grown = gap - t;
                    return copyRun(gap, grown + s.headAt, s.headLength, 0, len, shown) &&
                           copyRun(gap + s.headLength, grown + s.tailAt, len - s.headLength, s.headLength, len, shown);
                });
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

    // Copies n bytes in chunks, reporting after each one (already bytes of
    // the total were copied before) when there is a progress dialog; false
    // once it was cancelled.
    static bool copyRun(uint8_t* to, const uint8_t* from, uint32_t n, uint32_t already, uint32_t total,
                        CProgressDialog* progress) {
        if (!progress) {
            std::memcpy(to, from, n);
            return true;
        }
        for (uint32_t at = 0; at < n;) {
            const uint32_t c = n - at < CByteStore::kRotateChunk ? n - at : CByteStore::kRotateChunk;
            std::memcpy(to + at, from + at, c);
            at += c;
            if (!progress->step(already + at, total)) return false;
        }
        return true;
    }

    EditorAccess& editor;
};

}  // namespace

void moveCopyCommand(EditorAccess& editor, unsigned) {
    CMoveCopyDialog dialog(editor);
    dialog.run(editor.owner(), IDD_MOVE_COPY);
}
