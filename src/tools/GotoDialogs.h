// Goto Offset (Ctrl+G) and Select Block (Ctrl+E).
#pragma once

class EditorAccess;

void gotoOffsetCommand(EditorAccess& e, unsigned id);
void selectBlockCommand(EditorAccess& e, unsigned id);
