// "Velmor.exe /hexdump OUTPUT INPUT": the hexdump export of a whole file as
// one process without a window (for scripts, and to time the export as a
// whole run against other tools): INPUT read into a byte store, its text at
// 16 bytes per line written to OUTPUT through the export's temporary file.
// Names with spaces go in double quotes.
#pragma once

// Whether the command line asks for it: it starts with "/hexdump " and does
// not name an existing file as a whole (a file of that name opens as ever).
bool isHexdumpCommandLine(const char* commandLine);
// Runs it: 0 when OUTPUT is written, 1 when it is not (nothing is shown).
int runHexdumpCommandLine(const char* commandLine);
