// Modify Bits (dialog 152): the byte at the caret as eight check boxes.
#pragma once

class CHexWindow;

void modifyBitsCommand(CHexWindow& editor, unsigned id);
