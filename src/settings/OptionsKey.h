// Where the options live: HKEY_CURRENT_USER\Software\Velmor\Options, a key
// every user may write. Older versions kept them under HKEY_LOCAL_MACHINE;
// that key is only read, once, to take the values over.
// Tests point both at private keys of their own.
#pragma once

#include <windows.h>

struct OptionsLocation {
    HKEY root;
    char path[256];
};

extern OptionsLocation optionsLocation;
// HKEY_LOCAL_MACHINE\Software\Velmor\Options: read at the first start only.
extern OptionsLocation machineOptionsLocation;
