// Escaped byte text: any byte string as a text without NULs. Bytes with a
// printable character stand for themselves; every other byte, the full stop
// and '<' are written as the tag <bh:xx> (two lower-case hex digits). Reading
// also takes <bd:ddd> (decimal) and keeps malformed tags as literal text.
// Because '<' itself is always written as a tag, reading back what was
// written gives exactly the original bytes.
//
// Window-free. The free functions below are the fast primitives; CByteText
// owns the results of one conversion.
#pragma once

#include <cstdint>

class CSpanReader;

// Characters the bytes take as escaped text (without terminator).
uint64_t escapedLength(const uint8_t* bytes, uint32_t count);
// Writes exactly escapedLength(bytes, count) characters to out, no
// terminator; returns the end of what was written.
char* escapeInto(const uint8_t* bytes, uint32_t count, char* out);
// The same for count bytes at first of a span reader: each byte's escape
// stands alone, so the text is the spans' texts one after the other.
uint64_t escapedLength(const CSpanReader& bytes, uint64_t first, uint64_t count);
char* escapeInto(const CSpanReader& bytes, uint64_t first, uint64_t count, char* out);
// Decodes length characters of escaped text (any character, NUL included)
// into out, which holds at least length bytes and either does not overlap
// the text or is the text itself (decoding in place never writes ahead of
// what it reads). Returns the number of bytes written; the result is never
// longer than the text.
uint32_t unescapeInto(const char* text, uint32_t length, uint8_t* out);
// The same into exactly room bytes, room being at least
// unescapedLength(text, length) (the gap of an insert, for example): nothing
// is written past out + room.
uint32_t unescapeInto(const char* text, uint32_t length, uint8_t* out, uint32_t room);
// The number of bytes unescapeInto writes for the text, found without
// writing them.
uint32_t unescapedLength(const char* text, uint32_t length);

// Counting first and then decoding into exactly that many bytes, as a paste
// into the gap of an insert does. The count also notes whether every tag of
// the text is of the common form <bh:XY> (as Velmor writes them), which the
// decoding then need not check again: the text must not change in between.
struct UnescapedCount {
    uint32_t length = 0;
    bool commonForm = false;
};
UnescapedCount countUnescaped(const char* text, uint32_t length);
// Writes exactly count.length bytes to out (and returns that number).
uint32_t unescapeCounted(const char* text, uint32_t length, const UnescapedCount& count, uint8_t* out);

// The longest text a CByteText holds: its length is a 32-bit count and the
// buffer takes a terminator as well.
constexpr uint64_t kMaxEscapedLength = 0xFFFFFFFEu;

class CByteText {
public:
    // Allocation hook for tests: when set, every allocation asks it first
    // and fails when it returns false.
    using AllocGate = bool (*)(uint64_t requestedSize);
    static void setAllocGate(AllocGate gate);

    CByteText() = default;
    ~CByteText() { clear(); }
    CByteText(const CByteText&) = delete;
    CByteText& operator=(const CByteText&) = delete;

    // Decodes textLength characters; 1, or 0 when memory ran out (the object
    // then holds nothing). An empty text gives an empty byte string.
    int fromText(const char* text, uint32_t textLength);
    // Encodes count bytes into a zero-terminated text; 1, or 0 when the text
    // would be too long or memory ran out (the object then holds nothing).
    int toText(const uint8_t* bytes, uint32_t count);
    void clear();
    // Bytes after fromText, characters after toText; -1 when nothing is held.
    int64_t getLength() const { return (bytes || text) ? int64_t(length) : -1; }
    const uint8_t* getBytes() const { return bytes; }
    const char* getText() const { return text; }

private:
    uint8_t* bytes = nullptr;
    char* text = nullptr;
    uint32_t length = 0;
};
