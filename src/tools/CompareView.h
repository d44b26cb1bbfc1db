// Compare (File > Compare With..., Ctrl+Shift+Y): a second file opened
// read-only in a view beside the document's, scrolled with it, the bytes
// that differ coloured in both; the status bar counts the differing bytes
// and runs; F7 / Shift+F7 select the next / previous differing run; Close
// Compare returns to the one view.
#pragma once

#include <cstdint>
#include <string>

#include "base/Spans.h"
#include "tools/CompareCore.h"

class CHexWindow;
struct HWND__;

void compareCommand(CHexWindow& e, unsigned id);
void closeCompareCommand(CHexWindow& e, unsigned id);
void differenceCommand(CHexWindow& e, unsigned id);  // F7 and Shift+F7

namespace comparison {
// Opens name as the file compared with (closing one open before); false
// after an error box, or when the count was cancelled (nothing open then).
bool open(CHexWindow& e, const char* name);
void close(CHexWindow& e);
bool active();
// The counts of the last count (over the document as it was then), and
// whether the document changed since.
compare::Counts counts();
bool countsStale();
// The status bar's text while comparing.
std::string statusText();
// The second view (for tests).
HWND__* viewWindow();
// The other file's bytes.
const CSpanReader* other();
}  // namespace comparison
