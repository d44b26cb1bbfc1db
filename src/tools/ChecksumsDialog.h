// Checksums: CRC-32, MD5, SHA-1, SHA-256 and SHA-512 of the selection, or of
// the whole document without one, computed in one pass under the progress
// dialog (Cancel stops it) and shown in a dialog with a Copy button per
// digest and one for all.
#pragma once

class EditorAccess;

void checksumsCommand(EditorAccess& e, unsigned id);
