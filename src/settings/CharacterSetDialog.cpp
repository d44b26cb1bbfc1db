// Character Set: ANSI or OEM, and the font size in points.
#include <windows.h>

#include <cstdint>

#include "resources/resource.h"
#include "settings/OptionDialogs.h"
#include "settings/OptionRules.h"
#include "shell/HexWindow.h"
#include "base/Dialog.h"

namespace {

class CCharacterSetDialog : public CDialog {
public:
    explicit CCharacterSetDialog(CHexWindow& e) : editor(e) {}

private:
    BOOL onInit() override {
        CheckRadioButton(dlg, IDC_CS_ANSI, IDC_CS_OEM, editor.characterSet == ANSI_CHARSET ? IDC_CS_ANSI : IDC_CS_OEM);
        SetDlgItemInt(dlg, IDC_CS_POINTS, editor.fontPointSize, TRUE);
        return TRUE;
    }
    void onOk() override {
        options::FieldValue size = options::fontSizeFromText(text(IDC_CS_POINTS).c_str());
        if (!size.ok) return refuse(IDC_CS_POINTS, options::kFontSizeRefusal);
        // Applied before the dialog ends: the view's paint when the focus
        // comes back is the one paint, and it shows the new font.
        editor.fontPointSize = uint16_t(size.value);
        editor.characterSet = checked(IDC_CS_OEM) ? OEM_CHARSET : ANSI_CHARSET;
        // The caret goes to the top of the document, also for a size-only change.
        editor.caretOffset = 0;
        editor.caretLowNibble = 0;
        editor.scrollbar.setScrollPos(0);
        editor.applyViewOptions();  // measures the new font and lays out
        editor.placeCaret(1);
        end(0);
    }

    CHexWindow& editor;
};

}  // namespace

void characterSetCommand(CHexWindow& e, unsigned) {
    runDialog<CCharacterSetDialog>(e.hwnd, IDD_CHARACTER_SET, e);
    e.paintPending();  // unless the focus's return has painted already
}
