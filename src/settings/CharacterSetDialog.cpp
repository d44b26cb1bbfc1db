// Character Set: ANSI or OEM, and the font size in points.
#include <windows.h>

#include <cstdint>

#include "resources/resource.h"
#include "settings/OptionDialogs.h"
#include "settings/OptionRules.h"
#include "shell/HexWindow.h"
#include "tools/Dialog.h"

namespace {

struct CharacterSetChoice {
    bool oem;
    uint16_t points;
};

class CCharacterSetDialog : public CDialog {
public:
    explicit CCharacterSetDialog(const CHexWindow& e) : editor(e) {}
    CharacterSetChoice choice = {};

private:
    BOOL onInit() override {
        CheckRadioButton(dlg, IDC_CS_ANSI, IDC_CS_OEM, editor.characterSet == ANSI_CHARSET ? IDC_CS_ANSI : IDC_CS_OEM);
        SetDlgItemInt(dlg, IDC_CS_POINTS, editor.fontPointSize, TRUE);
        return TRUE;
    }
    void onOk() override {
        options::FieldValue size = options::fontSizeFromText(text(IDC_CS_POINTS).c_str());
        if (!size.ok) return refuse(IDC_CS_POINTS, options::kFontSizeRefusal);
        choice.points = uint16_t(size.value);
        choice.oem = checked(IDC_CS_OEM);
        end(0);
    }

    const CHexWindow& editor;
};

}  // namespace

void characterSetCommand(CHexWindow& e, unsigned) {
    CCharacterSetDialog dialog(e);
    if (dialog.run(e.hwnd, IDD_CHARACTER_SET) != 0) return;
    e.fontPointSize = dialog.choice.points;
    e.characterSet = dialog.choice.oem ? OEM_CHARSET : ANSI_CHARSET;
    // The caret goes to the top of the document, also for a size-only change.
    e.caretOffset = 0;
    e.caretLowNibble = 0;
    e.scrollbar.setScrollPos(0);
    e.applyViewOptions();  // measures the new font, lays out, paints once
    e.placeCaret(1);
}
