// Replace (Ctrl+H): every occurrence in one direction from the caret, or
// within the selection, in one pass and one change of the document.
#pragma once

class CHexWindow;

void replaceCommand(CHexWindow& e, unsigned id);
