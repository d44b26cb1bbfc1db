#include "document/OpenPartiallyDialog.h"

#include <cstdio>

#include "document/FileRules.h"
#include "document/Loading.h"
#include "resources/resource.h"
#include "base/Dialog.h"
#include "base/NumberParse.h"

namespace {

class COpenPartiallyDialog : public CDialog {
public:
    COpenPartiallyDialog(const char* n, PartialChoice* c) : name(n), choice(c) {}

private:
    BOOL onInit() override {
        CheckRadioButton(dlg, IDC_OP_EOF_RADIO, IDC_OP_OFFSET_RADIO, IDC_OP_OFFSET_RADIO);
        CheckRadioButton(dlg, IDC_OP_FILE_OFFSETS, IDC_OP_BLOCK_OFFSETS, IDC_OP_FILE_OFFSETS);
        limitText(IDC_OP_OFFSET, 32);
        setText(IDC_OP_OFFSET, "x0");
        limitText(IDC_OP_COUNT, 10);
        char size[16];
        std::snprintf(size, sizeof(size), "%u", unsigned(fileSizeByName(name)));
        setText(IDC_OP_COUNT, size);
        focus(IDC_OP_COUNT);
        return FALSE;
    }

    void onOk() override {
        uint32_t count = GetDlgItemInt(dlg, IDC_OP_COUNT, nullptr, FALSE);
        uint32_t offset = number(IDC_OP_OFFSET);
        if (offset == kInvalidNumber) return;
        uint32_t size = fileSizeByName(name);
        BlockChoice block = checkBlock(offset, count, size, checked(IDC_OP_EOF_RADIO));
        if (block.error == BlockError::OutsideFile) return refuse(IDC_OP_COUNT, "Too many bytes to open!");
        if (block.error == BlockError::Empty) return refuse(IDC_OP_COUNT, "Can not open 0 or less bytes!");
        choice->offset = block.offset;
        choice->count = block.count;
        choice->fileOffsets = checked(IDC_OP_FILE_OFFSETS);
        end(0);
    }

    const char* name;
    PartialChoice* choice;
};

}  // namespace

int showOpenPartiallyDialog(HWND owner, const char* name, PartialChoice* choice) {
    return runDialog<COpenPartiallyDialog>(owner, IDD_OPEN_PARTIALLY, name, choice) == 0 ? 1 : 0;
}
