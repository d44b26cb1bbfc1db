// The bookmark list's rules: at most ten records, in the order they were
// added, no two with the same name (the empty name counts as one), any
// offset. Window-free.
#pragma once

#include <cstddef>
#include <cstdint>

struct Bookmark {
    uint64_t offset;
    char name[32];
};

enum class BookmarkError { None, Full, DuplicateName };

// Appends offset and the first 31 characters of name (null for none).
BookmarkError addBookmark(Bookmark* list, uint16_t* count, uint16_t capacity, uint64_t offset, const char* name);
// Removes record index and closes the gap; false (nothing changed) when
// index names no record.
bool removeBookmark(Bookmark* list, uint16_t* count, long index);
// The line of the Remove Bookmark list: "1) 0x1a : header" or "2) 0x400".
void bookmarkLine(const Bookmark& b, unsigned index, char* out, size_t size);
