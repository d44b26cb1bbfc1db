// Get floating point Value: the bytes at the caret read as a float and a
// double, shown in a box that offers to copy them.
#pragma once

class EditorAccess;

void floatValueCommand(EditorAccess& editor, unsigned id);
