// The Win32 side of the document's file identity.
#pragma once

#include <windows.h>

#include "document/FileIdentity.h"

// The identity of an open file (GetFileInformationByHandle); known is false
// when the call fails.
FileIdentity fileIdentityOf(HANDLE file);
// The same for a file by name, opened for no access with full sharing.
FileIdentity fileIdentityOf(const char* name);

class CDocument;
// Whether target is the document's file: the same name, or another name of
// the same file (a hard link, a symbolic link, another spelling).
bool isDocumentFile(const CDocument& document, const char* target);
// After Velmor wrote the document's own file by another way than Save (Save
// Selection, the hexdump export onto it): the file as written is the one
// the document now knows, no change from outside.
void retakeIdentity(CDocument& document);
