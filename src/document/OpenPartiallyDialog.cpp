#include "document/OpenPartiallyDialog.h"

#include <cstdio>

#include "document/FileRules.h"
#include "document/Loading.h"
#include "resources/resource.h"
#include "shell/HexWindow.h"
#include "tools/MessageBoxes.h"
#include "tools/NumberEntry.h"

namespace {

struct DialogState {
    const char* name;
    PartialChoice* choice;
};

void refuse(HWND dlg, int field, const char* text) {
    showErrorBox(dlg, text);
    SetFocus(GetDlgItem(dlg, field));
}

void onOk(HWND dlg, DialogState* state) {
    uint32_t count = GetDlgItemInt(dlg, IDC_OP_COUNT, nullptr, FALSE);
    char text[33] = {};
    GetDlgItemTextA(dlg, IDC_OP_OFFSET, text, sizeof(text));
    uint32_t offset = parseNumber(text, dlg);
    if (offset == kInvalidNumber) {
        SetFocus(GetDlgItem(dlg, IDC_OP_OFFSET));
        return;
    }
    uint32_t size = fileSizeByName(state->name);
    bool fromEnd = IsDlgButtonChecked(dlg, IDC_OP_EOF_RADIO) == BST_CHECKED;
    BlockChoice block = checkBlock(offset, count, size, fromEnd);
    if (block.error == BlockError::OutsideFile) return refuse(dlg, IDC_OP_COUNT, "Too many bytes to open!");
    if (block.error == BlockError::Empty) return refuse(dlg, IDC_OP_COUNT, "Can not open 0 or less bytes!");
    state->choice->offset = block.offset;
    state->choice->count = block.count;
    state->choice->fileOffsets = IsDlgButtonChecked(dlg, IDC_OP_FILE_OFFSETS) == BST_CHECKED;
    EndDialog(dlg, 0);
}

INT_PTR CALLBACK openPartiallyProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        auto* state = reinterpret_cast<DialogState*>(lParam);
        SetWindowLongPtrA(dlg, DWLP_USER, lParam);
        CheckRadioButton(dlg, IDC_OP_EOF_RADIO, IDC_OP_OFFSET_RADIO, IDC_OP_OFFSET_RADIO);
        CheckRadioButton(dlg, IDC_OP_FILE_OFFSETS, IDC_OP_BLOCK_OFFSETS, IDC_OP_FILE_OFFSETS);
        SendDlgItemMessageA(dlg, IDC_OP_OFFSET, EM_LIMITTEXT, 32, 0);
        SetDlgItemTextA(dlg, IDC_OP_OFFSET, "x0");
        SendDlgItemMessageA(dlg, IDC_OP_COUNT, EM_LIMITTEXT, 10, 0);
        char size[16];
        std::snprintf(size, sizeof(size), "%u", unsigned(fileSizeByName(state->name)));
        SetDlgItemTextA(dlg, IDC_OP_COUNT, size);
        SetFocus(GetDlgItem(dlg, IDC_OP_COUNT));
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_OK:
        case IDOK:
            onOk(dlg, reinterpret_cast<DialogState*>(GetWindowLongPtrA(dlg, DWLP_USER)));
            return TRUE;
        case IDCANCEL:
            EndDialog(dlg, -1);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

}  // namespace

int showOpenPartiallyDialog(HWND owner, const char* name, PartialChoice* choice) {
    DialogState state = {name, choice};
    INT_PTR result = DialogBoxParamA(theInstance, MAKEINTRESOURCEA(IDD_OPEN_PARTIALLY), owner,
                                     openPartiallyProc, reinterpret_cast<LPARAM>(&state));
    return result == 0 ? 1 : 0;
}
