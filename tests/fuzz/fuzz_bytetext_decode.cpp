// Any text decodes like the character-by-character reference, by the vector
// paths (AVX2, SSSE3) and the scalar one, into a buffer, in place, and
// counted first into exactly the counted bytes.
#include <cstring>
#include <vector>

#include "reference/ByteTextReference.h"
#include "tools/ByteText.h"
#include "base/Simd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<uint8_t> expected = referenceDecode(text);
    for (int path = 0; path < 3; ++path) {
        forceBelowAvx2(path == 1);
        forceScalarPaths(path == 2);
        CByteText t;
        if (!t.fromText(text.data(), uint32_t(size))) __builtin_trap();
        if (t.getLength() != int64_t(expected.size())) __builtin_trap();
        if (!expected.empty() && std::memcmp(t.getBytes(), expected.data(), expected.size())) __builtin_trap();
        std::vector<uint8_t> inPlace(data, data + size);
        uint32_t n = unescapeInto(reinterpret_cast<const char*>(inPlace.data()), uint32_t(size), inPlace.data());
        if (n != expected.size() || (n && std::memcmp(inPlace.data(), expected.data(), n))) __builtin_trap();
        UnescapedCount count = countUnescaped(text.data(), uint32_t(size));
        if (count.length != expected.size() || unescapedLength(text.data(), uint32_t(size)) != count.length)
            __builtin_trap();
        // Exactly the counted bytes: the sanitizer sees any write past them.
        std::vector<uint8_t> exact(count.length);
        if (unescapeCounted(text.data(), uint32_t(size), count, exact.data()) != count.length || exact != expected)
            __builtin_trap();
        if (unescapeInto(text.data(), uint32_t(size), exact.data(), count.length) != count.length || exact != expected)
            __builtin_trap();
    }
    forceBelowAvx2(false);
    forceScalarPaths(false);
    return 0;
}
