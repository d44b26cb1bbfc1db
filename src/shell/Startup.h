// Start-up and tear-down of the program, split into stages so that tests can
// build the same frame and editor the program builds. runVelmor calls them
// in this order (and loads the command-line file before showFrame).
#pragma once

#include <windows.h>

// Before any window: common controls, theFrame and theEditor (the rich-edit
// library is loaded by the first dialog, base/LateLibraries.h).
// Returns 0 after showing the failure message; the caller exits with -1.
int startEditor(HINSTANCE instance);
// The frame window. 0 on failure (message already shown).
int createFrameWindow();
// Once the frame exists: placement and the title "Velmor - [Untitled]" (when
// not given yet), show, drop target. Nothing when the frame is shown already.
void showFrame();
// Copies the command line into a path buffer of 1024 characters.
// Returns 0 when the text does not fit (nothing is opened then).
int commandLinePath(const char* commandLine, char* path);
// Tear-down: editor, frame, the rich-edit library if a dialog loaded it.
void stopEditor();
// The whole program; returns the exit code.
int runVelmor(HINSTANCE instance, const char* commandLine);
