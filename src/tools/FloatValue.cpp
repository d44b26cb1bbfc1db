/*
 * Hands up to eight bytes at the caret to floatReportText in the chosen byte order, shows the
 * message and copies the report's text if the user answers Yes.
 */
#include "tools/FloatValue.h"

#include "base/Clipboard.h"
#include "tools/EditorAccess.h"
#include "tools/ValueText.h"

void floatValueCommand(EditorAccess& editor, unsigned) {
    // A double's bytes at most are looked at (read stops at the end).
    uint8_t bytes[8] = {};
    const uint32_t got = uint32_t(editor.document().read(editor.caret(), 8, bytes));
    // On the end slot nothing is read, and the report gets a null pointer.
    const values::FloatReport report = values::floatReportText(got ? bytes : nullptr, got, !editor.options().bigEndian);
    const int answer = MessageBoxA(editor.owner(), report.message.c_str(), "Floating Point Value",
                                   MB_ICONINFORMATION | MB_YESNO);
    if (answer == IDYES) copyTextToClipboard(report.clipboardText.c_str(), editor.owner(), 1);
}
