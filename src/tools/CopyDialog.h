// Dialog 205 "Copy": a range of bytes to the clipboard as escaped text.
#pragma once

class EditorAccess;

void copyCommand(EditorAccess& e, unsigned id);
