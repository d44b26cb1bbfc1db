// Dialog 122: which of several dropped files to open.
#pragma once

#include <windows.h>
#include <shellapi.h>

// Lists the dropped paths in drop order. The index of the chosen file; on
// Cancel the number of files, and -1 when nothing is selected or the dialog
// could not be shown.
INT_PTR chooseDroppedFile(HWND owner, HDROP drop);
