/*
 * Adding and removing move fixed-size text slots within the caller's array, which stays ordered
 * without gaps. The three public functions first cut the count to kRecentMax, so that a larger one
 * cannot lead their loops past the array.
 */
#include "document/RecentList.h"

#include <cstring>

namespace {
void copyEntry(char* to, const char* from) {
    size_t length = std::strlen(from);
    if (length > kPathSize - 1) length = kPathSize - 1;
    std::memmove(to, from, length);
    to[length] = 0;
}

// Entries first .. last - 1 move one place down (towards the end).
void shiftDown(RecentEntries& entries, int first, int last) {
    for (int i = last; i > first; --i) std::memcpy(entries[i], entries[i - 1], kPathSize);
}
}  // namespace

void recentAdd(RecentEntries& entries, uint16_t& count, const char* name) {
    if (!name) return;
    if (count > kRecentMax) count = kRecentMax;
    char copy[kPathSize];
    // The cut to kPathSize - 1 characters comes before the search, so an overlong name still
    // matches the entry it was stored as.
    copyEntry(copy, name);  // name may be one of the entries
    int found = -1;
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(entries[i], copy) == 0) {
            found = i;
            break;
        }
    }
    if (found >= 0) {
        // With found at 2, entries 1 and 0 move to 2 and 1; the duplicate is overwritten and
        // entries from 3 on stay.
        shiftDown(entries, 0, found);
    } else if (count < kRecentMax) {
        shiftDown(entries, 0, count);
        ++count;
    } else {
        shiftDown(entries, 0, kRecentMax - 1);
    }
    copyEntry(entries[0], copy);
}

void recentRemove(RecentEntries& entries, uint16_t& count, unsigned index) {
    if (count > kRecentMax) count = kRecentMax;
    if (index >= count) return;
    for (unsigned i = index; i + 1 < count; ++i) std::memcpy(entries[i], entries[i + 1], kPathSize);
    --count;
}

void recentDropUnusable(RecentEntries& entries, uint16_t& count) {
    if (count > kRecentMax) count = kRecentMax;
    // Runs backwards because a removal pulls later entries, already checked, into slot i.
    for (int i = int(count) - 1; i >= 0; --i) {
        entries[i][kPathSize - 1] = 0;
        if (entries[i][0] == 0 || std::strcmp(entries[i], "None") == 0) recentRemove(entries, count, unsigned(i));
    }
}
