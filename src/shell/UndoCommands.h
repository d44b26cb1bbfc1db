// Undo and redo: the commands and what the editor shows after them.
#pragma once

class CHexWindow;

void undoCommand(CHexWindow& e, unsigned id);
void redoCommand(CHexWindow& e, unsigned id);
