// Saving a document over the file it was opened from, writing only what is
// needed: nothing when it matches the file, the changed ranges in place
// behind a recovery file when only same-length overwrites were made, and
// otherwise the whole document streamed into a new file beside the target
// that then takes its place and becomes the document's source (no byte is
// read again). A failure leaves the file as it was and the document with its
// history; the user is told why.
#pragma once

#include <windows.h>

#include <cstdint>

class CDocument;

// Files of at least this size (16 MiB unless a test changed it) are held
// open and read through the page cache; smaller ones are read whole and
// released.
uint64_t holdOpenFrom();
void setHoldOpenFrom(uint64_t size);

// Saves document over target, the file it holds or was read from. 1 when
// saved.
int saveOverOwnFile(HWND owner, CDocument& document, const char* target);

// Rewrites the held file in place from its first changed byte, for a file
// that a new file would not replace (other links to it, access rights of its
// own, a link whose target cannot be had): the document takes the place of
// the replaced bytes at offset at (0 and the file's size for a whole file;
// a block's offset and length), the bytes after them follow. The new bytes
// are copied into a recovery file first (reading the file itself), then
// written into the file from there, never from the bytes being overwritten.
// The history keeps reading the old bytes it needs from memory when they
// are at most 128 MiB; past that its steps are given up once the save
// succeeds. 1 when written.
int rewriteHeldInPlace(HWND owner, CDocument& document, const char* target, uint64_t at, uint64_t replaced);

// After the document was written whole to target by other means: the
// written file (or a copy in memory, for a small one) becomes the
// document's source, so that the next save compares with what is on disk.
void takeWrittenFile(CDocument& document, const char* target);
