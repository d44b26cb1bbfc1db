// Find All (Ctrl+Shift+F): the Find dialog's pattern rules, every hit of the
// pattern in the pane below the view, and the walk through them with F3/F4
// while the pane is shown.
#pragma once

#include <cstdint>

class EditorAccess;
struct HWND__;
class CHitList;

void findAllCommand(EditorAccess& e, unsigned id);

// F3 (forward) and F4 while the pane is shown: the next or previous hit of
// the list from the selection or the caret is selected; true when the pane
// took the key (also when there was no hit to go to).
bool walkFoundHits(EditorAccess& e, bool forward);

// The pane (tools/FindAllPane.cpp). show() takes the hits over and shows
// them (making the pane at its first use); close() removes the pane.
namespace findallpane {
void show(EditorAccess& e, CHitList&& hits, const char* patternText);
void close(EditorAccess& e);
bool shown();
void focusList();
// What the pane lists now (tests and the walk read it).
const CHitList* hits();
// The list view and the caption (for tests).
HWND__* listWindow();
HWND__* captionWindow();
// Selects the hit of row index in the view (Enter and double click do this).
void selectRow(EditorAccess& e, size_t index);
// "Copy List": the offsets on the clipboard, one per line.
void copyList(EditorAccess& e);
}  // namespace findallpane
