#include "tools/RangeDialog.h"

#include <cstdio>

#include "resources/resource.h"
#include "tools/EditorAccess.h"
#include "base/NumberParse.h"

bool CRangeDialog::offset(int field, uint32_t* value) {
    // Every 32-bit value is an offset here, 0xFFFFFFFF included; only a
    // text the parser refuses is an error (its box, its focus).
    ParsedNumber parsed = parseNumberText(text(field).c_str());
    if (parsed.error != NumberError::None) {
        number(field);
        return false;
    }
    *value = parsed.value;
    return true;
}

void CRangeDialog::initRange() {
    uint32_t low = uint32_t(editor.caret()), high = low;
    SelectionEnds ends;
    if (editor.selectionEnds(&ends)) {
        low = uint32_t(ends.low());
        high = uint32_t(ends.high());
    }
    char text[16];
    std::snprintf(text, sizeof(text), "x%x", unsigned(low));
    setText(IDC_COPY_START, text);
    std::snprintf(text, sizeof(text), "x%x", unsigned(high));
    setText(IDC_COPY_END, text);
    std::snprintf(text, sizeof(text), "%u", unsigned(high - low + 1));
    setText(IDC_COPY_COUNT, text);
    for (int field : {IDC_COPY_START, IDC_COPY_END, IDC_COPY_COUNT}) limitText(field, 10);
    CheckRadioButton(dlg, IDC_COPY_END_RADIO, IDC_COPY_COUNT_RADIO, IDC_COPY_END_RADIO);
}

bool CRangeDialog::readRange(const char* tooMuch, CopyRange* range) {
    const bool countForm = checked(IDC_COPY_COUNT_RADIO);
    uint32_t second;
    if (countForm) {
        CountField count = readCountField(text(IDC_COPY_COUNT).c_str());
        if (count.tooLarge) {
            refuse(IDC_COPY_COUNT, tooMuch);
            return false;
        }
        second = count.value;
    } else {
        if (!offset(IDC_COPY_END, &second)) return false;
    }
    uint32_t start;
    if (!offset(IDC_COPY_START, &start)) return false;
    *range = checkCopyRange(start, second, countForm, uint32_t(editor.document().size()));
    if (!range->inside) {
        refuse(countForm ? IDC_COPY_COUNT : IDC_COPY_END, tooMuch);
        return false;
    }
    return true;
}
