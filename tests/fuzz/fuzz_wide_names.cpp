// Any bytes as a UTF-8 name and any code units as a UTF-16 one: the
// conversions give valid text, keep valid input exactly, and agree with
// each other; the long-path form keeps the path's characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/WideNames.h"

namespace {

bool validUtf16(const std::u16string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] >= 0xD800 && s[i] <= 0xDBFF) {
            if (i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) return false;
            ++i;
        } else if (s[i] >= 0xDC00 && s[i] <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string wide = names::toUtf16(bytes);
    check(validUtf16(wide));
    const std::string back = names::fromUtf16(wide);
    check(names::isUtf8(back));
    check(names::toUtf16(back) == wide);
    if (names::isUtf8(bytes)) check(back == bytes);

    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) units[i] = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
    const std::string narrow = names::fromUtf16(units);
    check(names::isUtf8(narrow));
    if (validUtf16(units)) check(names::toUtf16(narrow) == units);

    const std::u16string form = names::longPathForm(units);
    check(form.size() >= units.size());
    check(names::longPathForm(form) == form);
    (void)names::commandLineArguments(units);
    return 0;
}
