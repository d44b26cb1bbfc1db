#include "document/OpenPartiallyDialog.h"

#include <cstdio>

#include "document/FileRules.h"
#include "document/Loading.h"
#include "resources/resource.h"
#include "base/Dialog.h"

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
        limitText(IDC_OP_COUNT, kCountFieldLimit);
        char size[24];
        std::snprintf(size, sizeof(size), "%llu", static_cast<unsigned long long>(sizeOfFile()));
        setText(IDC_OP_COUNT, size);
        focus(IDC_OP_COUNT);
        return FALSE;
    }

    void onOk() override {
        const uint64_t count = parseCountText(text(IDC_OP_COUNT).c_str());
        const uint64_t size = sizeOfFile();
        // Read as an offset of a document of the file's size: in a file of
        // up to 4 GiB it wraps at 32 bits as it always did, in a larger one
        // it is the 64-bit offset (one past every position is outside).
        uint64_t offset = 0;
        if (!position(IDC_OP_OFFSET, size, &offset)) return;
        BlockChoice block = checkBlock(offset, count, size, checked(IDC_OP_EOF_RADIO));
        if (block.error == BlockError::OutsideFile) return refuse(IDC_OP_COUNT, "Too many bytes to open!");
        if (block.error == BlockError::Empty) return refuse(IDC_OP_COUNT, "Can not open 0 or less bytes!");
        choice->offset = block.offset;
        choice->count = block.count;
        choice->fileOffsets = checked(IDC_OP_FILE_OFFSETS);
        end(0);
    }

    // The file's whole size; 0xFFFFFFFF when it cannot be opened, as the
    // field always showed then.
    uint64_t sizeOfFile() const {
        uint64_t size = 0;
        return fileSizeOf(name, &size) ? size : 0xFFFFFFFFu;
    }

    const char* name;
    PartialChoice* choice;
};

}  // namespace

int showOpenPartiallyDialog(HWND owner, const char* name, PartialChoice* choice) {
    return runDialog<COpenPartiallyDialog>(owner, IDD_OPEN_PARTIALLY, name, choice) == 0 ? 1 : 0;
}
