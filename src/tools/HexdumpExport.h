// Export as Hexdump (dialog 197): a range of the document as hexdump text,
// to the clipboard or into a file.
#pragma once

class EditorAccess;

void exportHexdumpCommand(EditorAccess& editor, unsigned id);
