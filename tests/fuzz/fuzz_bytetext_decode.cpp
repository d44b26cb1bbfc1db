// Any text decodes like the character-by-character reference, by the vector
// and the scalar paths, into a buffer and in place.
#include <cstring>
#include <vector>

#include "reference/ByteTextReference.h"
#include "tools/ByteText.h"
#include "tools/Simd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<uint8_t> expected = referenceDecode(text);
    for (bool scalar : {false, true}) {
        forceScalarPaths(scalar);
        CByteText t;
        if (!t.fromText(text.data(), uint32_t(size))) __builtin_trap();
        if (t.getLength() != int64_t(expected.size())) __builtin_trap();
        if (!expected.empty() && std::memcmp(t.getBytes(), expected.data(), expected.size())) __builtin_trap();
        std::vector<uint8_t> inPlace(data, data + size);
        uint32_t n = unescapeInto(reinterpret_cast<const char*>(inPlace.data()), uint32_t(size), inPlace.data());
        if (n != expected.size() || (n && std::memcmp(inPlace.data(), expected.data(), n))) __builtin_trap();
    }
    forceScalarPaths(false);
    return 0;
}
