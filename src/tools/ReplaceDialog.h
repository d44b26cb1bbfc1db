// Replace (Ctrl+H): every occurrence in one direction from the caret, or
// within the selection, in one pass and one change of the document.
#pragma once

class EditorAccess;

void replaceCommand(EditorAccess& e, unsigned id);
