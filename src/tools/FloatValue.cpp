#include "tools/FloatValue.h"

#include "shell/HexWindow.h"
#include "tools/ClipboardText.h"
#include "tools/ValueText.h"

void floatValueCommand(CHexWindow& editor, unsigned) {
    const uint32_t at = uint32_t(editor.caretOffset);
    const uint32_t length = editor.document.getSize() - 1;
    // A double's bytes at most are looked at.
    uint8_t bytes[8] = {};
    const uint32_t avail = at < length ? length - at : 0;
    const uint32_t got = uint32_t(editor.document.read(at, avail < 8 ? avail : 8, bytes));
    const values::FloatReport report = values::floatReportText(got ? bytes : nullptr, got, editor.binaryMode == 1);
    const int answer = MessageBoxA(editor.hwnd, report.message.c_str(), "Floating Point Value",
                                   MB_ICONINFORMATION | MB_YESNO);
    if (answer == IDYES) copyTextToClipboard(report.clipboardText.c_str(), editor.hwnd, 1);
}
