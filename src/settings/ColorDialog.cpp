// Color Options: the six view colours, each picked with the system's colour
// dialog and shown in the view while this dialog is still open. Cancel puts
// back the colours the dialog found.
#include <windows.h>
#include <commdlg.h>

#include "resources/resource.h"
#include "settings/OptionDialogs.h"
#include "settings/OptionRules.h"
#include "shell/HexWindow.h"
#include "base/Dialog.h"
#include "base/LateLibraries.h"

namespace {

// The rows in the order of options::kViewColors.
struct ColorRow {
    int swatch;
    int button;
};
const ColorRow kRows[options::kViewColorCount] = {
    {IDC_COL_SEPARATOR, IDC_COL_SEPARATOR_PICK}, {IDC_COL_BACKGROUND, IDC_COL_BACKGROUND_PICK},
    {IDC_COL_FONT, IDC_COL_FONT_PICK},           {IDC_COL_BOOKMARK, IDC_COL_BOOKMARK_PICK},
    {IDC_COL_SELECTION, IDC_COL_SELECTION_PICK}, {IDC_COL_SELTEXT, IDC_COL_SELTEXT_PICK},
};

class CColorDialog : public CDialog {
public:
    explicit CColorDialog(CHexWindow& e) : editor(e), opened(e) {}

private:
    // The view already shows the colours; the dialog's end exposes it and
    // gives it the focus back, which paints it once.
    void onOk() override {
        editor.invalidate();
        end(0);
    }
    void onCancel() override {
        options::restoreColors(editor, opened);
        editor.invalidate();
        end(-1);
    }
    bool onCommand(unsigned id, unsigned code) override {
        if (code != BN_CLICKED) return false;
        if (id == IDC_COL_DEFAULTS) {
            options::setDefaultColors(editor);
        } else if (id == IDC_COL_OS_SCHEME) {
            options::SystemColors system = {GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_HIGHLIGHTTEXT),
                                            GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_BTNFACE),
                                            GetSysColor(COLOR_WINDOW)};
            options::setOsColorScheme(editor, system);
        } else if (int row = rowOfButton(id); row >= 0) {
            if (!pick(row)) return true;  // the colour dialog was cancelled
        } else {
            return false;
        }
        changed();
        return true;
    }
    bool onMessage(UINT msg, WPARAM wParam, LPARAM lParam, INT_PTR* result) override {
        if (msg != WM_DRAWITEM) return false;
        auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        for (int row = 0; row < options::kViewColorCount; ++row) {
            if (int(wParam) != kRows[row].swatch) continue;
            CGdiObject<HBRUSH> brush(CreateSolidBrush(editor.*options::viewColorField(row)));
            FillRect(draw->hDC, &draw->rcItem, brush);
            FrameRect(draw->hDC, &draw->rcItem, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
            *result = TRUE;
            return true;
        }
        return false;
    }

    static int rowOfButton(unsigned id) {
        for (int row = 0; row < options::kViewColorCount; ++row)
            if (unsigned(kRows[row].button) == id) return row;
        return -1;
    }
    // The system's colour dialog, starting from black; true when a colour
    // was chosen and stored.
    bool pick(int row) {
        COLORREF custom[16];
        uint32_t start[16];
        options::customColors(editor, start);
        for (int i = 0; i < 16; ++i) custom[i] = start[i];
        CHOOSECOLORA cc = {};
        cc.lStructSize = sizeof(cc);
        cc.hwndOwner = dlg;
        cc.rgbResult = 0x000000;
        cc.lpCustColors = custom;
        cc.Flags = CC_RGBINIT | CC_FULLOPEN;
        if (!late::ChooseColorA(&cc)) return false;
        editor.*options::viewColorField(row) = cc.rgbResult;
        return true;
    }
    // The swatches and the view show the colours at once.
    void changed() {
        for (const ColorRow& row : kRows)
            RedrawWindow(item(row.swatch), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        editor.redraw();
    }

    CHexWindow& editor;
    const OptionFields opened;  // the colours the dialog found
};

}  // namespace

void colorsCommand(CHexWindow& e, unsigned) {
    runDialog<CColorDialog>(e.hwnd, IDD_COLORS, e);
    e.paintPending();  // unless the focus's return has painted already
}
