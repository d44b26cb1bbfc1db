#include "tools/RangeDialog.h"

#include <cstdio>

#include "resources/resource.h"
#include "tools/EditorAccess.h"
#include "base/NumberParse.h"
#include "tools/ValueText.h"

bool CRangeDialog::offset(int field, uint64_t* value) {
    // Every value is an offset here, 0xFFFFFFFF included; only a text the
    // parser refuses is an error (its box, its focus).
    const ParsedPosition parsed = parsePositionText(text(field).c_str());
    if (parsed.error != NumberError::None) {
        number(field);
        return false;
    }
    *value = positionValue(parsed, editor.document().size());
    return true;
}

void CRangeDialog::initRange() {
    uint64_t low = editor.caret(), high = low;
    SelectionEnds ends;
    if (editor.selectionEnds(&ends)) {
        low = ends.low();
        high = ends.high();
    }
    setText(IDC_COPY_START, values::offsetFieldText(low).c_str());
    setText(IDC_COPY_END, values::offsetFieldText(high).c_str());
    // The count field keeps its 32-bit reading ("Too much data" beyond it).
    char text[24];
    std::snprintf(text, sizeof(text), "%u", unsigned(high - low + 1));
    setText(IDC_COPY_COUNT, text);
    const unsigned limit = positionFieldLimit(editor.document().size());
    limitText(IDC_COPY_START, limit);
    limitText(IDC_COPY_END, limit);
    limitText(IDC_COPY_COUNT, 10);
    CheckRadioButton(dlg, IDC_COPY_END_RADIO, IDC_COPY_COUNT_RADIO, IDC_COPY_END_RADIO);
}

bool CRangeDialog::readRange(const char* tooMuch, CopyRange* range) {
    const bool countForm = checked(IDC_COPY_COUNT_RADIO);
    uint64_t second;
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
    uint64_t start;
    if (!offset(IDC_COPY_START, &start)) return false;
    *range = checkCopyRange(start, second, countForm, editor.document().size());
    if (!range->inside) {
        refuse(countForm ? IDC_COPY_COUNT : IDC_COPY_END, tooMuch);
        return false;
    }
    return true;
}
