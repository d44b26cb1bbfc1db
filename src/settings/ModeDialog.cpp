// Binary Mode and Data Mode: two radio buttons that set one flag. One class
// serves both templates.
#include <windows.h>

#include "resources/resource.h"
#include "settings/OptionDialogs.h"
#include "shell/HexWindow.h"
#include "base/Dialog.h"

namespace {

class CModeDialog : public CDialog {
public:
    // oneButton stands for the flag's value 1, zeroButton for 0.
    CModeDialog(CHexWindow& e, uint32_t& flag, int oneButton, int zeroButton)
        : editor(e), value(flag), one(oneButton), zero(zeroButton) {}

private:
    BOOL onInit() override {
        CheckRadioButton(dlg, one < zero ? one : zero, one < zero ? zero : one, value == 1 ? one : zero);
        return TRUE;
    }
    // Set before the dialog ends: the view's paint when the focus comes back
    // is the one paint, and the status bar's values follow with it.
    void onOk() override {
        value = checked(one) ? 1 : 0;
        editor.invalidate();
        end(0);
    }

    CHexWindow& editor;
    uint32_t& value;
    int one, zero;
};

void runModeDialog(CHexWindow& e, uint32_t& flag, int templateId, int oneButton, int zeroButton) {
    runDialog<CModeDialog>(e.hwnd, templateId, e, flag, oneButton, zeroButton);
    e.paintPending();  // unless the focus's return has painted already
}

}  // namespace

void binaryModeCommand(CHexWindow& e, unsigned) {
    runModeDialog(e, e.binaryMode, IDD_BINARY_MODE, IDC_BM_LITTLE, IDC_BM_BIG);
}

void dataModeCommand(CHexWindow& e, unsigned) {
    runModeDialog(e, e.dataMode, IDD_DATA_MODE, IDC_DM_UNSIGNED, IDC_DM_SIGNED);
}
