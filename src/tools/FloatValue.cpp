/*
 * Reads the bytes from the caret onward as floating point numbers, shows the report in a Yes/No
 * box and, on Yes, puts the report's clipboard text on the clipboard.
 */
#include "tools/FloatValue.h"

#include "shell/HexWindow.h"
#include "tools/ClipboardText.h"
#include "tools/ValueText.h"

void floatValueCommand(CHexWindow& editor, unsigned) {
    const uint32_t at = uint32_t(editor.caretOffset);
    const uint32_t length = editor.store.getSize() - 1;
    const uint8_t* data = editor.store.data();
    // Zero on the end slot or without data, and the report then gets a null pointer.
    const uint32_t avail = data && at < length ? length - at : 0;
    const values::FloatReport report = values::floatReportText(avail ? data + at : nullptr, avail,
                                                               editor.binaryMode == 1);
    const int answer = MessageBoxA(editor.hwnd, report.message.c_str(), "Floating Point Value",
                                   MB_ICONINFORMATION | MB_YESNO);
    if (answer == IDYES) copyTextToClipboard(report.clipboardText.c_str(), editor.hwnd, 1);
}
