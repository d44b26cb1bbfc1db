#include "tools/ModifyBits.h"

#include "resources/resource.h"
#include "base/Dialog.h"
#include "tools/EditorAccess.h"
#include "tools/ValueText.h"

namespace {

// Box i (0 = "&Bit 1") holds the bit 0x80 >> i.
class CModifyBitsDialog : public CDialog {
public:
    explicit CModifyBitsDialog(EditorAccess& e) : editor(e) {}

private:
    BOOL onInit() override {
        const uint64_t at = editor.caret();
        const uint8_t b = editor.document().byteAt(at);
        for (int i = 0; i < 8; ++i) check(IDC_MB_BIT1 + i, (b & (0x80 >> i)) != 0);
        setText(IDC_MB_OFFSET, values::offsetText(at).c_str());
        showValue();
        focus(IDC_MB_BIT1);
        return FALSE;
    }

    uint8_t value() const {
        unsigned v = 0;
        // With only boxes 0 and 7 checked, this gives 0x80 | 0x01 = 0x81.
        for (int i = 0; i < 8; ++i)
            if (checked(IDC_MB_BIT1 + i)) v |= 0x80u >> i;
        return uint8_t(v);
    }
    void showValue() { setText(IDC_MB_VALUE, values::bitsValueText(value()).c_str()); }

    bool onCommand(unsigned id, unsigned) override {
        // Refreshed on every command that arrives here, though only those from the boxes are
        // reported as handled.
        showValue();
        return id >= IDC_MB_BIT1 && id <= IDC_MB_BIT8;
    }

    void onOk() override {
        showValue();
        // Written even when unchanged: OK always marks the document.
        editor.document().writeByte(editor.caret(), value());
        end(0);
    }

    void onCancel() override {
        showValue();
        end(-1);
    }

    EditorAccess& editor;
};

}  // namespace

void modifyBitsCommand(EditorAccess& editor, unsigned) {
    runDialog<CModifyBitsDialog>(editor.owner(), IDD_MODIFY_BITS, editor);
}
