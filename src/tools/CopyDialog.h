// Dialog 205 "Copy": a range of bytes to the clipboard as escaped text.
#pragma once

class CHexWindow;

void copyCommand(CHexWindow& e, unsigned id);
