#include "tools/CopyRange.h"

CountField readCountField(const char* text) {
    CountField field = {0, false};
    if (!text) return field;
    // Leading and trailing blanks are read past, as the system does.
    while (*text == ' ' || *text == '\t') ++text;
    uint64_t value = 0;
    const char* p = text;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + unsigned(*p - '0');
        if (value > 0xFFFFFFFFu) {
            field.tooLarge = true;
            value = 0xFFFFFFFFu + uint64_t(1);  // keeps growing no further
        }
    }
    while (*p == ' ' || *p == '\t') ++p;
    if (*p) return {0, false};  // unreadable
    if (field.tooLarge) return {0, true};
    field.value = uint32_t(value);
    return field;
}

CopyRange checkCopyRange(uint32_t start, uint32_t second, bool countForm, uint32_t documentLength) {
    CopyRange range;
    range.start = start;
    // The end form in 64 bits: an end of 0xFFFFFFFF must not wrap to an
    // empty range. An end exactly one below the start is the empty range.
    int64_t count = countForm ? int64_t(second) : int64_t(second) - int64_t(start) + 1;
    range.count = uint32_t(count);
    range.inside = count >= 0 && start <= documentLength && uint64_t(count) <= documentLength - start;
    return range;
}
