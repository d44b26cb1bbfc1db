/*
 * Keeps the bookmarks packed at the front of a caller-owned array, with *count telling how many
 * are in use.
 */
#include "tools/BookmarkList.h"

#include <cstdio>
#include <cstring>

BookmarkError addBookmark(Bookmark* list, uint16_t* count, uint16_t capacity, uint64_t offset, const char* name) {
    if (*count >= capacity) return BookmarkError::Full;
    Bookmark fresh = {};
    fresh.offset = offset;
    if (name) std::strncpy(fresh.name, name, sizeof(fresh.name) - 1);
    // Compares the shortened name, so two names that differ only after character 31 are
    // duplicates.
    for (uint16_t i = 0; i < *count; ++i)
        if (std::strcmp(list[i].name, fresh.name) == 0) return BookmarkError::DuplicateName;
    list[(*count)++] = fresh;
    return BookmarkError::None;
}

bool removeBookmark(Bookmark* list, uint16_t* count, long index) {
    if (index < 0 || index >= long(*count)) return false;
    // With five records, removing index 1 moves three down; removing the last moves none.
    std::memmove(list + index, list + index + 1, sizeof(Bookmark) * size_t(*count - 1 - index));
    --*count;
    std::memset(list + *count, 0, sizeof(Bookmark));
    return true;
}

void bookmarkLine(const Bookmark& b, unsigned index, char* out, size_t size) {
    char name[sizeof(b.name)];
    std::memcpy(name, b.name, sizeof(name));
    // Ends the local copy, so %s stops even when all 32 bytes are filled.
    name[sizeof(name) - 1] = 0;
    if (name[0]) std::snprintf(out, size, "%u) 0x%llx : %s", index + 1, (unsigned long long)b.offset, name);
    else std::snprintf(out, size, "%u) 0x%llx", index + 1, (unsigned long long)b.offset);
}
