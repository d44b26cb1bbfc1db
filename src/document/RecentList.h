// The recent-file list: ten paths, most recent first, and a count of the
// valid ones. Window-free.
#pragma once

#include <cstdint>

#include "base/Constants.h"

using RecentEntries = char[kRecentMax][kPathSize];

// Puts name in front. An entry equal to it (exact, case-sensitive) moves to
// the front; otherwise the list grows by one, dropping the oldest at ten.
void recentAdd(RecentEntries& entries, uint16_t& count, const char* name);

// Removes counted entry index; the later ones move up and the count drops by
// one. The entry that falls out of the counted range keeps its text.
void recentRemove(RecentEntries& entries, uint16_t& count, unsigned index);

// Brings a list read from outside into shape: the count at most ten, and
// counted entries that are no path ("None" or empty) removed.
void recentDropUnusable(RecentEntries& entries, uint16_t& count);
