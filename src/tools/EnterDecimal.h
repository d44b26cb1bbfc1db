// Enter Decimal (dialog 158): a byte, word or double word value written once
// or repeatedly at an offset, in the byte order of the binary mode.
#pragma once

class EditorAccess;

// Opens the dialog with the value size (1, 2 or 4; anything else is a byte)
// preselected, as a click on the status bar's values does.
void showEnterDecimal(EditorAccess& editor, unsigned valueSize);
// The command: the dialog with a byte preselected.
void decimalValueCommand(EditorAccess& editor, unsigned id);
