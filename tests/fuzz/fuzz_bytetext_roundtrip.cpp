// Any byte string is written as the reference writes it, with exactly the
// counted length, and reads back as itself.
#include <cstring>
#include <vector>

#include "reference/ByteTextReference.h"
#include "tools/ByteText.h"
#include "base/Simd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    std::string expected = referenceEncode(bytes);
    for (bool scalar : {false, true}) {
        forceScalarPaths(scalar);
        CByteText text;
        if (!text.toText(bytes.data(), uint32_t(size))) __builtin_trap();
        if (text.getLength() != int64_t(expected.size()) || expected != text.getText()) __builtin_trap();
        if (escapedLength(bytes.data(), uint32_t(size)) != expected.size()) __builtin_trap();
        CByteText back;
        if (!back.fromText(text.getText(), uint32_t(text.getLength()))) __builtin_trap();
        if (back.getLength() != int64_t(size) || (size && std::memcmp(back.getBytes(), data, size))) __builtin_trap();
    }
    forceScalarPaths(false);
    return 0;
}
