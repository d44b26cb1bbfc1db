// Binary Mode and Data Mode: two radio buttons that set one flag. One class
// serves both templates.
#include <windows.h>

#include "resources/resource.h"
#include "settings/OptionDialogs.h"
#include "shell/HexWindow.h"
#include "tools/Dialog.h"

namespace {

class CModeDialog : public CDialog {
public:
    // oneButton stands for the flag's value 1, zeroButton for 0.
    CModeDialog(uint32_t current, int oneButton, int zeroButton)
        : value(current), one(oneButton), zero(zeroButton) {}
    uint32_t value;

private:
    BOOL onInit() override {
        CheckRadioButton(dlg, one < zero ? one : zero, one < zero ? zero : one, value == 1 ? one : zero);
        return TRUE;
    }
    void onOk() override {
        value = checked(one) ? 1 : 0;
        end(0);
    }

    int one, zero;
};

void runModeDialog(CHexWindow& e, uint32_t& flag, int templateId, int oneButton, int zeroButton) {
    CModeDialog dialog(flag, oneButton, zeroButton);
    if (dialog.run(e.hwnd, templateId) != 0) return;
    flag = dialog.value;
    e.redraw();  // the status bar's values follow with the paint
}

}  // namespace

void binaryModeCommand(CHexWindow& e, unsigned) {
    runModeDialog(e, e.binaryMode, IDD_BINARY_MODE, IDC_BM_LITTLE, IDC_BM_BIG);
}

void dataModeCommand(CHexWindow& e, unsigned) {
    runModeDialog(e, e.dataMode, IDD_DATA_MODE, IDC_DM_UNSIGNED, IDC_DM_SIGNED);
}
