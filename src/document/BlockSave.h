// Writing back a block of a file opened partially that is held: the
// document reads a window over the file (no byte of it was read at the
// load), and the file is held without write sharing, so only the handle the
// document reads by can write it.
#pragma once

#include <windows.h>

class CDocument;

// Writes the document back as the block of target when target is the file
// the document holds (by identity: any name of it). Same-length overwrites
// only: the changed bytes in place at the block's offset, behind a recovery
// file; any other change: head, block and tail streamed into a new file
// beside target that then takes its place and becomes the document's
// source. 1 when written, 0 after the message (target as it was, the
// document and its history kept), -1 when target is not the held file
// (nothing done: the caller writes it as a block read into memory).
int writeHeldBlockBack(HWND owner, CDocument& document, const char* target);
