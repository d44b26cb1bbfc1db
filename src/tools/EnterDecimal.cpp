/*
 * Shows the value at the caret as an unsigned decimal and, on OK, writes the entered value a given
 * number of times at an offset. The radio buttons hold the width, which sets the digit limit while
 * editing and the encoding on OK. OK checks value, count, offset and room in that order before the
 * first byte is written.
 */
#include "tools/EnterDecimal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "resources/resource.h"
#include "base/Dialog.h"
#include "base/NumberEntry.h"
#include "tools/EditorAccess.h"
#include "tools/ValueFills.h"
#include "tools/ValueText.h"

namespace {

// Digits of the largest unsigned value of the size: 255, 65535 and 4294967295.
unsigned fieldLimit(unsigned size) { return size == 1 ? 3 : size == 2 ? 5 : 10; }

class CEnterDecimalDialog : public CDialog {
public:
    CEnterDecimalDialog(EditorAccess& e, unsigned size) : editor(e), initialSize(size) {}

private:
    BOOL onInit() override {
        const uint64_t at = editor.caret();
        char text[32];
        limitText(IDC_ED_OFFSET, positionFieldLimit(editor.document().size()));
        setText(IDC_ED_OFFSET, values::offsetFieldText(at).c_str());
        // The unsigned value of the preselected size, in the binary mode's
        // order, so that OK without an edit writes the same bytes back.
        uint8_t bytes[8] = {};
        // Fewer than 8 bytes may come back near the document's end, and none on the end slot;
        // decodeValue is then given a null pointer.
        const uint32_t got = uint32_t(editor.document().read(at, 8, bytes));
        // The order flag is inverted here and in onOk alike; both must agree. Bytes 12 34 (hex) as
        // a word show 4660 with bigEndian set, 13330 without.
        uint32_t value = values::decodeValue(got ? bytes : nullptr, got, initialSize, !editor.options().bigEndian);
        std::snprintf(text, sizeof(text), "%u", unsigned(value));
        setText(IDC_ED_VALUE, text);
        limitText(IDC_ED_TIMES, 10);
        setText(IDC_ED_TIMES, "1");
        const int button = initialSize == 2 ? IDC_ED_WORD : initialSize == 4 ? IDC_ED_DWORD : IDC_ED_BYTE;
        CheckRadioButton(dlg, IDC_ED_BYTE, IDC_ED_DWORD, button);
        // The value field takes as many digits as the preselected size
        // needs: opened for a Word or Double Word, its values can be typed.
        limitText(IDC_ED_VALUE, fieldLimit(size()));
        return TRUE;
    }

    // Read from the buttons at each call, so it is valid only after onInit has checked one; byte
    // is the fallback.
    unsigned size() const { return checked(IDC_ED_DWORD) ? 4 : checked(IDC_ED_WORD) ? 2 : 1; }

    bool onCommand(unsigned id, unsigned code) override {
        // The range test relies on the three button ids being consecutive.
        if (id < IDC_ED_BYTE || id > IDC_ED_DWORD || code != BN_CLICKED) return false;
        const unsigned clicked = id == IDC_ED_WORD ? 2 : id == IDC_ED_DWORD ? 4 : 1;
        limitText(IDC_ED_VALUE, fieldLimit(clicked));
        return true;
    }

    void onOk() override {
        const unsigned width = size();
        const std::string valueText = text(IDC_ED_VALUE);
        const values::WideNumber wide = values::parseWideNumber(valueText.c_str());
        if (!wide.valid) {
            // Called only for the message box it shows; the result is not used.
            parseNumber(valueText.c_str(), dlg);  // its message
            return focus(IDC_ED_VALUE);
        }
        uint32_t value = 0;
        if (!values::saturateValue(wide.value, width, &value)) return focus(IDC_ED_VALUE);

        BOOL read = FALSE;
        // Read as signed, so that a negative count arrives as such and is refused with zero; text
        // that is no number, or one beyond int, leaves read FALSE.
        const int times = int(GetDlgItemInt(dlg, IDC_ED_TIMES, &read, TRUE));
        if (!read || times <= 0) return refuse(IDC_ED_TIMES, "Number of times must be greater then 0!");
        if (text(IDC_ED_OFFSET).empty()) return refuse(IDC_ED_OFFSET, "You have to enter an offset first!");
        const uint64_t length = editor.document().size();
        uint64_t offset;
        if (!position(IDC_ED_OFFSET, length, &offset)) return;

        // Unlike the field errors above, which leave the dialog open for a correction, too little
        // room closes it with -1.
        if (!values::decimalRangeFits(offset, width, times, length)) {
            refuse(IDC_ED_OFFSET, times == 1 ? "There is not enough place to write decimal!"
                                             : "There is not enough place to write decimals!");
            return end(-1);
        }
        uint8_t pattern[4];
        values::encodeValue(value, width, !editor.options().bigEndian, pattern);
        {
            CWaitCursor wait;
            if (!values::writeRepeated(editor.document(), offset, pattern, width, uint32_t(times))) return end(-1);
        }
        end(0);
    }

    EditorAccess& editor;
    unsigned initialSize;
};

}  // namespace

void showEnterDecimal(EditorAccess& editor, unsigned valueSize) {
    // Any other size becomes a byte, so the dialog sees only 1, 2 or 4.
    if (valueSize != 2 && valueSize != 4) valueSize = 1;
    runDialog<CEnterDecimalDialog>(editor.owner(), IDD_ENTER_DECIMAL, editor, valueSize);
}

void decimalValueCommand(EditorAccess& editor, unsigned) { showEnterDecimal(editor, 1); }
