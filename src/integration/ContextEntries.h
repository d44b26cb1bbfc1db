// The Explorer's "Open in Velmor" entries, for all files ("*") and for files
// of unknown type ("Unknown"), and the Contextmenu dialog that installs and
// removes them.
#pragma once

class CHexWindow;

// Writes root's command key with the quoted program path and " %1". Nothing
// is written when the program's path cannot be read whole. Silent.
void installContextEntry(const char* root);
// Deletes root's command key, then its verb key; keys that are not there,
// or that hold keys of others, are left alone. Silent.
void removeContextEntry(const char* root);
// Whether root's command key exists (it opens for reading its values).
bool contextEntryInstalled(const char* root);

// Options > Context Menu: dialog 171.
void contextMenuDlgCommand(CHexWindow& editor, unsigned id);
