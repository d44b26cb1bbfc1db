// Append Bytes (dialog 166): a number of bytes of one value after the end.
#pragma once

class CHexWindow;

void appendBytesCommand(CHexWindow& editor, unsigned id);
