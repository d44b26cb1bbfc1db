// Any text in the option dialogs' number fields: each reader accepts exactly
// the texts whose number (leading zeros and the blanks around it ignored) is
// in its range, and then gives that number; nothing wraps.
#include <cstdint>
#include <string>

#include "settings/OptionRules.h"

namespace {

// The text without blanks around it, and whether the rest is digits only.
std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The value of a digit string when it has at most 9 significant digits,
// else -1 (larger than any range here).
long long smallValue(const std::string& digits) {
    size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 0;
    if (digits.size() - first > 9) return -1;
    return std::stoll(digits.substr(first));
}

void check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find('\0') != std::string::npos) return 0;  // a field's text has no zero byte
    const std::string t = trimmed(text);

    options::FieldValue bpl = options::bytesPerLineFromText(text.c_str());
    long long v = allDigits(t) ? smallValue(t) : -1;
    check(bpl.ok == (v >= 1 && v <= 85));
    if (bpl.ok) check(bpl.value == uint32_t(v));

    options::FieldValue lines = options::scrollLinesFromText(text.c_str());
    check(lines.ok == (t.empty() || (v >= 0 && v <= 99)));
    if (lines.ok) check(lines.value == (t.empty() ? 0u : uint32_t(v)));

    options::FieldValue font = options::fontSizeFromText(text.c_str());
    std::string unsignedPart = t;
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        unsignedPart = t.substr(1);
    }
    if (!allDigits(unsignedPart)) {
        check(font.ok && font.value == 0);  // no number: the default height
    } else {
        long long f = smallValue(unsignedPart);
        bool inRange = f == 0 || (!negative && f >= 1 && f <= 72);
        check(font.ok == inRange);
        if (font.ok) check(font.value == uint32_t(f));
    }
    return 0;
}
