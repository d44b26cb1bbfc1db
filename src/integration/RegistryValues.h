// Registry steps shared by the shortcut list and the Explorer entries.
#pragma once

#include <windows.h>

#include <vector>

#include "integration/ShellText.h"
#include "base/Owners.h"

// Deletes root\path when it holds neither values nor keys. (Wine's
// SHDeleteEmptyKey looks at the keys only and would delete the values too.)
void deleteKeyIfEmpty(HKEY root, const char* path);

// Every value of the key, in enumeration order; the data only of string
// values short enough to hold a folder (others come with empty data).
// An index whose enumeration fails is skipped.
std::vector<shell::RegistryValue> readValues(HKEY key);
