// Goto Offset (Ctrl+G) and Select Block (Ctrl+E).
#pragma once

class CHexWindow;

void gotoOffsetCommand(CHexWindow& e, unsigned id);
void selectBlockCommand(CHexWindow& e, unsigned id);
