/*
 * Sets the initial registry location that loadOptions and saveOptions open.
 */
#include "settings/OptionsKey.h"

OptionsLocation optionsLocation = {HKEY_LOCAL_MACHINE, "Software\\Velmor\\Options"};
