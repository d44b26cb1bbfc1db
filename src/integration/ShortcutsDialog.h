// The Shortcuts dialog (144): shortcuts "Velmor.lnk" to the program in the
// folders of a list kept in the registry, rewritten when the dialog closes.
#pragma once

#include <string>
#include <vector>

class CHexWindow;

// Writes folder\Velmor.lnk to the running program for every folder, then
// deletes the folder list's key when it holds nothing.
void writeShortcutLinks(const std::vector<std::string>& folders);

// Options > Shortcuts.
void shortcutsCommand(CHexWindow& editor, unsigned id);
