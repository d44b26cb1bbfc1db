// View Settings: bytes per line (or adjusted to the width) and the wheel's
// step (one page or a number of lines).
#include <windows.h>

#include <cstdint>

#include "resources/resource.h"
#include "settings/OptionDialogs.h"
#include "settings/OptionRules.h"
#include "shell/HexWindow.h"
#include "base/Dialog.h"

namespace {

struct ViewChoice {
    bool autoAdjust;
    uint16_t bytesPerLine;
    bool onePage;
    uint16_t scrollLines;
};

class CViewSettingsDialog : public CDialog {
public:
    explicit CViewSettingsDialog(CHexWindow& e) : editor(e) {}

private:
    BOOL onInit() override {
        limitText(IDC_VS_BPL, 2);
        SetDlgItemInt(dlg, IDC_VS_BPL, editor.bytesPerLine, FALSE);
        if (editor.autoAdjustBpl == 1) check(IDC_VS_AUTO, true);
        else enableBytesPerLine(true);
        limitText(IDC_VS_LINES, 2);
        SetDlgItemInt(dlg, IDC_VS_LINES, editor.scrollLines, FALSE);
        CheckRadioButton(dlg, IDC_VS_ONE_PAGE, IDC_VS_LINES_RADIO,
                         editor.scrollOnePage == 1 ? IDC_VS_ONE_PAGE : IDC_VS_LINES_RADIO);
        return TRUE;
    }
    bool onCommand(unsigned id, unsigned code) override {
        if (id != IDC_VS_AUTO || code != BN_CLICKED) return false;
        enableBytesPerLine(!checked(IDC_VS_AUTO));
        return true;
    }
    void onOk() override {
        // Every field is checked before anything changes.
        choice.onePage = checked(IDC_VS_ONE_PAGE);
        choice.scrollLines = editor.scrollLines;  // kept, unused, with one page
        if (!choice.onePage) {
            options::FieldValue lines = options::scrollLinesFromText(text(IDC_VS_LINES).c_str());
            if (!lines.ok) return refuse(IDC_VS_LINES, options::kScrollLinesRefusal);
            choice.scrollLines = uint16_t(lines.value);
        }
        choice.autoAdjust = checked(IDC_VS_AUTO);
        choice.bytesPerLine = editor.bytesPerLine;  // the next layout derives it
        if (!choice.autoAdjust) {
            options::FieldValue bpl = options::bytesPerLineFromText(text(IDC_VS_BPL).c_str());
            if (!bpl.ok) return refuse(IDC_VS_BPL, options::kBytesPerLineRefusal);
            choice.bytesPerLine = uint16_t(bpl.value);
        }
        // Applied before the dialog ends: the view's paint when the focus
        // comes back is the one paint, and it shows the new layout.
        editor.scrollOnePage = choice.onePage ? 1 : 0;
        editor.scrollLines = choice.scrollLines;
        editor.autoAdjustBpl = choice.autoAdjust ? 1 : 0;
        editor.bytesPerLine = choice.bytesPerLine;
        editor.applyViewOptions();
        end(0);
    }
    void enableBytesPerLine(bool on) {
        EnableWindow(item(IDC_VS_BPL), on);
        EnableWindow(item(IDC_VS_BPL_LABEL), on);
    }

    CHexWindow& editor;
    ViewChoice choice = {};
};

}  // namespace

void viewSettingsCommand(CHexWindow& e, unsigned) {
    runDialog<CViewSettingsDialog>(e.hwnd, IDD_VIEW_SETTINGS, e);
    e.paintPending();  // unless the focus's return has painted already
}
