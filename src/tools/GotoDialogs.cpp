/*
 * Runs the two dialogs that move the caret or select a range by typed offsets. Each fills its
 * fields in onInit; on OK it reads them, leaves the range check to the functions of GotoMath and
 * only then changes the editor. An offset out of range closes the goto dialog with a message and
 * leaves the caret where it was.
 */
#include "tools/GotoDialogs.h"

#include <cstdio>

#include "resources/resource.h"
#include "base/Dialog.h"
#include "tools/EditorAccess.h"
#include "tools/GotoMath.h"
#include "tools/ValueText.h"
#include "base/MessageBoxes.h"
#include "base/NumberParse.h"

namespace {

// The slots include one behind the last byte, where the caret may stand to append: 10 bytes have
// 11 slots.
uint64_t documentLength(EditorAccess& e) { return e.document().slotCount() - 1; }
unsigned fieldLimit(EditorAccess& e) { return positionFieldLimit(e.document().size()); }

class CGotoOffsetDialog : public CDialog {
public:
    explicit CGotoOffsetDialog(EditorAccess& editor) : e(editor) {}

private:
    BOOL onInit() override {
        limitText(IDC_GOTO_OFFSET, fieldLimit(e));
        unsigned mode = e.searchChoices().gotoJumpMode;
        // A stored mode that matches none of the buttons, such as one never set, becomes absolute.
        if (mode != IDC_GOTO_ADD && mode != IDC_GOTO_SUB) mode = IDC_GOTO_ABSOLUTE;
        CheckRadioButton(dlg, IDC_GOTO_ADD, IDC_GOTO_ABSOLUTE, int(mode));
        focus(IDC_GOTO_OFFSET);
        return FALSE;
    }

    bool onMessage(UINT msg, WPARAM, LPARAM, INT_PTR*) override {
        // Stored however the dialog is closed, while its buttons still exist.
        if (msg == WM_DESTROY)
            e.searchChoices().gotoJumpMode = checked(IDC_GOTO_ABSOLUTE) ? IDC_GOTO_ABSOLUTE
                                           : checked(IDC_GOTO_ADD)    ? IDC_GOTO_ADD
                                           : checked(IDC_GOTO_SUB)    ? IDC_GOTO_SUB
                                                                      : e.searchChoices().gotoJumpMode;
        return false;
    }

    void onOk() override {
        uint64_t value;
        if (!position(IDC_GOTO_OFFSET, e.document().size(), &value)) return;
        JumpMode mode = checked(IDC_GOTO_ADD) ? JumpMode::Add : checked(IDC_GOTO_SUB) ? JumpMode::Sub : JumpMode::Absolute;
        const uint64_t length = documentLength(e);
        int64_t target = gotoTarget(mode, e.caret(), value, length);
        if (target < 0) {
            showErrorBox(dlg, "The offset is out of range!");
            end(0);
            return;
        }
        e.clearSelection();
        // Typing then starts on the byte's high digit, or appends on the end slot.
        e.setCaret(uint64_t(target), uint64_t(target) == length);
        end(0);
    }

    EditorAccess& e;
};

// Both offsets are inclusive and may come in either order, since each is checked against the
// length but not against the other.
class CSelectBlockDialog : public CDialog {
public:
    explicit CSelectBlockDialog(EditorAccess& editor) : e(editor) {}

private:
    void show(int field, uint64_t value) { setText(field, values::offsetFieldText(value).c_str()); }

    BOOL onInit() override {
        limitText(IDC_SB_START, fieldLimit(e));
        limitText(IDC_SB_END, fieldLimit(e));
        SelectionEnds ends;
        if (e.selectionEnds(&ends)) {
            // Anchor and end, not low and high, so the fields keep the order of a selection made
            // backwards.
            show(IDC_SB_START, ends.anchor);
            show(IDC_SB_END, ends.end);
        } else {
            const uint64_t v = selectBlockDefault(e.caret(), documentLength(e));
            show(IDC_SB_START, v);
            show(IDC_SB_END, v);
        }
        // TRUE lets the dialog manager give the focus to the first field.
        return TRUE;
    }

    void onOk() override {
        const uint64_t size = e.document().size();
        uint64_t a, b;
        // The end field is read only once the start field is good, so the user meets one error at
        // a time.
        if (!position(IDC_SB_START, size, &a) || !position(IDC_SB_END, size, &b)) return;
        switch (checkSelectBlock(a, b, documentLength(e))) {
        case BlockField::Start: return refuse(IDC_SB_START, "The start offset is out of range!");
        case BlockField::End: return refuse(IDC_SB_END, "The end offset is out of range!");
        case BlockField::None: break;
        }
        e.select(a, b);
        // Bring the block's first offset into view.
        e.setCaret(a, false);
        end(0);
    }

    EditorAccess& e;
};

}  // namespace

void gotoOffsetCommand(EditorAccess& e, unsigned) {
    runDialog<CGotoOffsetDialog>(e.owner(), IDD_GOTO_OFFSET, e);
}

void selectBlockCommand(EditorAccess& e, unsigned) {
    runDialog<CSelectBlockDialog>(e.owner(), IDD_SELECT_BLOCK, e);
}
