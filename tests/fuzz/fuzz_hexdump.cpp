// The hexdump text of any bytes, at any bytes-per-line value (those outside
// 1..85 clamped), in either layout, from any start offset and shown offset,
// written in chunks of any room from kMinRoom up: byte for byte the plain
// reference formatter's text, by the vector path and the table path alike,
// and exactly textSize() long. The formatter reads no byte past the range and
// writes no byte past the room it is given.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "reference/HexdumpReference.h"
#include "tools/Hexdump.h"

using namespace hexdump;

namespace {

uint32_t take32(const uint8_t*& data, size_t& size) {
    uint32_t v = 0;
    for (int i = 0; i < 4 && size; ++i, ++data, --size) v = (v << 8) | *data;
    return v;
}

uint8_t take8(const uint8_t*& data, size_t& size) {
    if (!size) return 0;
    --size;
    return *data++;
}

void check(bool condition) {
    if (!condition) __builtin_trap();
}

// The whole text, next() called with exactly room bytes each time (an
// exact heap block, so that a store past it is seen).
std::string formatAll(const Range& range, size_t room) {
    CFormatter formatter(range);
    std::string text;
    std::vector<char> chunk(room);
    uint64_t consumed = 0;
    while (size_t n = formatter.next(chunk.data(), chunk.size())) {
        check(n <= room);
        check(formatter.consumed() >= consumed && formatter.consumed() <= formatter.total());
        consumed = formatter.consumed();
        text.append(chunk.data(), n);
    }
    check(formatter.finished());
    check(formatter.consumed() == formatter.total());
    check(formatter.next(chunk.data(), chunk.size()) == 0);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* p = data;
    size_t left = size;
    const uint8_t flags = take8(p, left);
    const uint8_t perLine = take8(p, left);
    const uint32_t shown = take32(p, left);
    const uint32_t a = take32(p, left), b = take32(p, left);
    const uint16_t roomExtra = uint16_t(take32(p, left));
    if (!left) return 0;

    // Mostly 1..85, often 16 (the vector kernel's lines); now and then the
    // raw value, which the formatter clamps.
    const unsigned bytesPerLine = (flags & 0x40) ? 16 : (flags & 1) ? perLine : 1 + perLine % 85;
    const unsigned clamped = bytesPerLine < 1 ? 1 : bytesPerLine > 85 ? 85 : bytesPerLine;
    const Layout layout = (flags & 2) ? Layout::HexLine : Layout::Default;
    // Shown offsets near where they get an eighth digit and where they wrap,
    // or anywhere.
    uint32_t base;
    switch ((flags >> 2) & 3) {
    case 0: base = shown % 4096; break;
    case 1: base = 0x10000000u - shown % 4096; break;
    case 2: base = 0u - shown % 4096; break;
    default: base = shown; break;
    }
    const size_t rooms[] = {kMinRoom, kMinRoom + roomExtra % 512, kMinRoom + roomExtra, 1 << 20};
    const size_t room = rooms[(flags >> 4) & 3];

    const uint32_t first = uint32_t(a % left);
    const uint32_t last = first + uint32_t(b % (left - first));
    // The document ends with the range, so that any read past it is seen.
    const std::vector<uint8_t> bytes(p, p + last + 1);
    // Whole, or cut into spans of 1 to 64 bytes.
    const CMemorySpans spans(bytes, (flags & 0x80) ? SIZE_MAX : 1 + (a % 64));
    const Range range{&spans, first, last, bytesPerLine, base, layout};

    const std::string expected = referenceHexdump(bytes, first, last, clamped, base, layout);
    check(textSize(range) == expected.size());
    useVectorLines(true);
    check(formatAll(range, room) == expected);
    useVectorLines(false);
    check(formatAll(range, room) == expected);
    return 0;
}
