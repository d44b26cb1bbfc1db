// Compare (File > Compare With..., Ctrl+Shift+Y): a second file opened
// read-only in a view beside the document's (EditorAccess::showBeside),
// scrolled with it, the bytes that differ coloured in both; the status bar
// counts the differing bytes and runs; F7 / Shift+F7 select the next /
// previous differing run; Close Compare returns to the one view.
#pragma once

#include <cstdint>
#include <string>

#include "base/Spans.h"
#include "tools/CompareCore.h"

class EditorAccess;

void compareCommand(EditorAccess& e, unsigned id);
void closeCompareCommand(EditorAccess& e, unsigned id);
void differenceCommand(EditorAccess& e, unsigned id);  // F7 and Shift+F7

namespace comparison {
// Opens name (UTF-8) as the file compared with (closing one open before);
// false after an error box, or when the count was cancelled (nothing open
// then).
bool open(EditorAccess& e, const char* name);
void close(EditorAccess& e);
bool active();
// The counts of the last count (over the document as it was then), and
// whether the document changed since.
compare::Counts counts();
bool countsStale();
// The status bar's text while comparing.
std::string statusText();
// The other file's bytes.
const CSpanReader* other();
}  // namespace comparison
