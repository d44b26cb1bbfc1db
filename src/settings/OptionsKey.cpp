/*
 * Names where the user's and the machine's options are kept.
 */
#include "settings/OptionsKey.h"

OptionsLocation optionsLocation = {HKEY_CURRENT_USER, "Software\\Velmor\\Options"};
OptionsLocation machineOptionsLocation = {HKEY_LOCAL_MACHINE, "Software\\Velmor\\Options"};
