// The Win32 side of the document's file identity.
#pragma once

#include <windows.h>

#include "document/FileIdentity.h"

// The identity of an open file (GetFileInformationByHandle); known is false
// when the call fails.
FileIdentity fileIdentityOf(HANDLE file);
// The same for a file by name, opened for no access with full sharing.
FileIdentity fileIdentityOf(const char* name);
