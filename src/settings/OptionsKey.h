// Where the options live: HKEY_LOCAL_MACHINE\Software\Velmor\Options.
// Tests point this at a private key of their own.
#pragma once

#include <windows.h>

struct OptionsLocation {
    HKEY root;
    char path[256];
};

extern OptionsLocation optionsLocation;
