// The panes docked beside the view (the data inspector at its right): their
// commands, their share of the client area, and the keys the frame's
// message loop gives them before its accelerator table.
#pragma once

#include <windows.h>

class CHexWindow;

// View > Data Inspector: shows or hides the pane (remembered in the options).
void dataInspectorCommand(CHexWindow& e, unsigned id);
// F6: the focus from the view into a shown pane (the pane's F6 gives it back).
void switchPaneCommand(CHexWindow& e, unsigned id);
// Shows the panes the options remember as shown (at the frame's creation).
void openRememberedPanes(CHexWindow& e);

// The pixels the data inspector takes at the right of the client area (0
// when it is hidden), and its placement in its area (view/Layout.cpp).
int rightPaneWidth(const CHexWindow& e);
void placePanes(CHexWindow& e, const RECT& area);
// After each paint of the view: the panes follow the caret and the bytes.
void followInPanes(CHexWindow& e);

// One message of the frame's loop, before TranslateMessage/DispatchMessage:
// true when it was used up (by a pane or as an accelerator). A key for a
// pane goes to the pane first; its own keys skip the accelerators.
bool translateFrameMessage(HWND frame, HACCEL accelerators, MSG* msg);
