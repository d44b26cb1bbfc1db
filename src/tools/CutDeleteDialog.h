// Dialog 202 "Cut/Delete": removes a range of bytes, after copying it to the
// clipboard when "Copy Data to Clipboard" is checked (preset for Cut).
#pragma once

class EditorAccess;

// id: the command, Cut or Delete.
void cutDeleteCommand(EditorAccess& e, unsigned id);
