// Modify Bits (dialog 152): the byte at the caret as eight check boxes.
#pragma once

class EditorAccess;

void modifyBitsCommand(EditorAccess& editor, unsigned id);
