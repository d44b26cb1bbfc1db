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

CopyRange checkCopyRange(uint64_t start, uint64_t second, bool countForm, uint64_t documentLength) {
    CopyRange range;
    range.start = start;
    // Nothing wraps: an end of 0xFFFFFFFF is no empty range. An end exactly
    // one below the start is the empty range; one further below asks for
    // no count and is outside.
    const bool below = !countForm && second + 1 < start;
    range.count = countForm ? second : below ? 0 : second + 1 - start;
    range.inside = !below && start <= documentLength && range.count <= documentLength - start;
    return range;
}
