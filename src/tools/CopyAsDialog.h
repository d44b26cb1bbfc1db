// Copy As: the selection to the clipboard as a C array, a hex string, hex
// with spaces, Base64 or a Python bytes literal (the texts: CopyAsText.h).
#pragma once

class EditorAccess;

void copyAsCommand(EditorAccess& e, unsigned id);
