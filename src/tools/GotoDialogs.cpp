#include "tools/GotoDialogs.h"

#include <cstdio>

#include "resources/resource.h"
#include "base/Dialog.h"
#include "tools/EditorAccess.h"
#include "tools/GotoMath.h"
#include "base/MessageBoxes.h"
#include "base/NumberParse.h"

namespace {

uint32_t documentLength(EditorAccess& e) { return uint32_t(e.document().slotCount() - 1); }

class CGotoOffsetDialog : public CDialog {
public:
    explicit CGotoOffsetDialog(EditorAccess& editor) : e(editor) {}

private:
    BOOL onInit() override {
        limitText(IDC_GOTO_OFFSET, 10);
        unsigned mode = e.searchChoices().gotoJumpMode;
        if (mode != IDC_GOTO_ADD && mode != IDC_GOTO_SUB) mode = IDC_GOTO_ABSOLUTE;
        CheckRadioButton(dlg, IDC_GOTO_ADD, IDC_GOTO_ABSOLUTE, int(mode));
        focus(IDC_GOTO_OFFSET);
        return FALSE;
    }

    bool onMessage(UINT msg, WPARAM, LPARAM, INT_PTR*) override {
        if (msg == WM_DESTROY)
            e.searchChoices().gotoJumpMode = checked(IDC_GOTO_ABSOLUTE) ? IDC_GOTO_ABSOLUTE
                                           : checked(IDC_GOTO_ADD)    ? IDC_GOTO_ADD
                                           : checked(IDC_GOTO_SUB)    ? IDC_GOTO_SUB
                                                                      : e.searchChoices().gotoJumpMode;
        return false;
    }

    void onOk() override {
        uint32_t value = number(IDC_GOTO_OFFSET);
        if (value == kInvalidNumber) return;
        JumpMode mode = checked(IDC_GOTO_ADD) ? JumpMode::Add : checked(IDC_GOTO_SUB) ? JumpMode::Sub : JumpMode::Absolute;
        const uint32_t length = documentLength(e);
        int64_t target = gotoTarget(mode, uint32_t(e.caret()), value, length);
        if (target < 0) {
            showErrorBox(dlg, "The offset is out of range!");
            end(0);
            return;
        }
        e.clearSelection();
        // Typing then starts on the byte's high digit, or appends on the end slot.
        e.setCaret(uint64_t(target), uint32_t(target) == length);
        end(0);
    }

    EditorAccess& e;
};

class CSelectBlockDialog : public CDialog {
public:
    explicit CSelectBlockDialog(EditorAccess& editor) : e(editor) {}

private:
    void show(int field, uint32_t value) {
        char text[16];
        std::snprintf(text, sizeof(text), "x%x", unsigned(value));
        setText(field, text);
    }

    BOOL onInit() override {
        limitText(IDC_SB_START, 10);
        limitText(IDC_SB_END, 10);
        SelectionEnds ends;
        if (e.selectionEnds(&ends)) {
            show(IDC_SB_START, uint32_t(ends.anchor));
            show(IDC_SB_END, uint32_t(ends.end));
        } else {
            uint32_t v = selectBlockDefault(uint32_t(e.caret()), documentLength(e));
            show(IDC_SB_START, v);
            show(IDC_SB_END, v);
        }
        return TRUE;
    }

    void onOk() override {
        uint32_t a = number(IDC_SB_START);
        if (a == kInvalidNumber) return;
        uint32_t b = number(IDC_SB_END);
        if (b == kInvalidNumber) return;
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
    CGotoOffsetDialog dialog(e);
    dialog.run(e.owner(), IDD_GOTO_OFFSET);
}

void selectBlockCommand(EditorAccess& e, unsigned) {
    CSelectBlockDialog dialog(e);
    dialog.run(e.owner(), IDD_SELECT_BLOCK);
}
