// Move/Copy (dialog 241): a block copied or moved by an absolute or relative
// distance.
#pragma once

class EditorAccess;

void moveCopyCommand(EditorAccess& editor, unsigned id);
