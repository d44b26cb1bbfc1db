// A window made but not yet shown while start-up work runs behind it (the
// frame while the command-line file loads, so that it appears once, with the
// file in it). Whatever would appear owned by it meanwhile (a message box, a
// dialog, the progress dialog) shows it first, so that nothing comes up
// without its owner behind it.
#pragma once

#include <windows.h>

#include "base/Owners.h"

// While it lives, window stays hidden until showOwnerFirst is called for
// it; show is what shows it then (once).
class CHiddenOwner {
public:
    CHiddenOwner(HWND window, void (*show)());
    ~CHiddenOwner();
    VELMOR_NO_COPY(CHiddenOwner);
};

// Called before a window owned by owner appears: shows owner first when it
// is the one held hidden.
void showOwnerFirst(HWND owner);
