// Append Bytes (dialog 166): a number of bytes of one value after the end.
#pragma once

class EditorAccess;

void appendBytesCommand(EditorAccess& editor, unsigned id);
