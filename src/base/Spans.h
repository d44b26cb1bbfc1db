// Reading bytes as a run of contiguous spans. The document, a file window and
// a test's buffer all offer their bytes this way; a tool that reads much
// (search, checksums, compare, the hexdump) walks spans and never assumes
// that a range is one block of memory. A span may be as short as one byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

class CSpanReader {
public:
    virtual ~CSpanReader() = default;

    virtual uint64_t size() const = 0;

    // Calls visit(const uint8_t* data, size_t length) for consecutive,
    // non-empty spans that together hold [first, last), clamped to size().
    // Stops at the first visit that returns false and returns false then;
    // true when the whole range was visited (an empty range too).
    template <class Visit>
    bool forEachSpan(uint64_t first, uint64_t last, Visit&& visit) const {
        if (last > size()) last = size();
        if (first >= last) return true;
        using V = std::remove_reference_t<Visit>;
        return visitSpans(first, last,
                          [](void* context, const uint8_t* data, size_t length) {
                              return static_cast<bool>((*static_cast<V*>(context))(data, length));
                          },
                          const_cast<void*>(static_cast<const void*>(&visit)));
    }

    // Copies up to len bytes from pos into destination; returns how many
    // there were (fewer at the end).
    size_t read(uint64_t pos, size_t len, void* destination) const {
        auto* out = static_cast<uint8_t*>(destination);
        size_t done = 0;
        uint64_t last = pos + len < pos ? size() : pos + len;
        forEachSpan(pos, last, [&](const uint8_t* data, size_t length) {
            std::memcpy(out + done, data, length);
            done += length;
            return true;
        });
        return done;
    }

protected:
    using SpanVisit = bool (*)(void* context, const uint8_t* data, size_t length);
    // first < last <= size() holds when called.
    virtual bool visitSpans(uint64_t first, uint64_t last, SpanVisit visit, void* context) const = 0;
};

// The bytes [first, last) when the reader holds them as one span, else null
// (also for an empty range): the fast paths of the readers take it and keep
// their single pass over one block.
inline const uint8_t* contiguousSpan(const CSpanReader& reader, uint64_t first, uint64_t last) {
    const uint8_t* whole = nullptr;
    reader.forEachSpan(first, last, [&](const uint8_t* data, size_t length) {
        if (length == last - first) whole = data;
        return false;
    });
    return whole;
}

// Bytes in memory offered in spans of at most spanLength bytes, cut at the
// multiples of spanLength: a test chops a buffer into spans of one byte, or
// of any other length, to put span borders where it wants them.
class CMemorySpans : public CSpanReader {
public:
    explicit CMemorySpans(const uint8_t* data = nullptr, size_t length = 0, size_t spanLength = SIZE_MAX)
        : bytes(data), count(length), span(spanLength ? spanLength : 1) {}
    explicit CMemorySpans(const std::vector<uint8_t>& v, size_t spanLength = SIZE_MAX)
        : CMemorySpans(v.data(), v.size(), spanLength) {}

    uint64_t size() const override { return count; }

protected:
    bool visitSpans(uint64_t first, uint64_t last, SpanVisit visit, void* context) const override {
        uint64_t pos = first;
        while (pos < last) {
            uint64_t border = span == SIZE_MAX ? last : (pos / span + 1) * span;
            uint64_t end = border < last ? border : last;
            if (!visit(context, bytes + pos, size_t(end - pos))) return false;
            pos = end;
        }
        return true;
    }

private:
    const uint8_t* bytes;
    size_t count;
    size_t span;
};
