// Find (Ctrl+F) and its repeats Find Next (F3) and Find Previous (F4).
#pragma once

#include <cstdint>

class EditorAccess;

void findCommand(EditorAccess& e, unsigned id);
// F3 and F4: the last pattern again, from the selection or the caret; the
// Find dialog when nothing was searched yet.
void findNextCommand(EditorAccess& e, unsigned id);
void findNext(EditorAccess& e, bool forward);

// The largest selection the Find dialog shows as its pattern; above it the
// box starts from the last pattern instead. The edit control takes about
// 3 ms per KiB of selection under Wine (a 1 MiB selection: about 2.7 s).
constexpr uint32_t kFindPrefillLimit = 64u << 10;
