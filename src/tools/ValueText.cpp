#include "tools/ValueText.h"

#include <cstdio>
#include <cstring>

#include "base/NumberParse.h"

namespace values {
namespace {

constexpr uint64_t kBeyondDword = 0x100000000ull;

std::string format(const char* pattern, double value) {
    // %f of the largest float has 39 integer digits; %f of a double could
    // need more than 300, so size the text by asking first.
    int length = std::snprintf(nullptr, 0, pattern, value);
    if (length < 0) return std::string();
    std::string text(size_t(length) + 1, '\0');
    std::snprintf(&text[0], text.size(), pattern, value);
    text.resize(size_t(length));
    return text;
}

// The n bytes at bytes as stored (little) or reversed, so that copying them
// into a number of the host's (little-endian) order gives the value.
void ordered(const uint8_t* bytes, unsigned n, bool little, uint8_t* out) {
    for (unsigned i = 0; i < n; ++i) out[i] = little ? bytes[i] : bytes[n - 1 - i];
}

}  // namespace

std::string bitsValueText(uint8_t b) {
    char text[64];
    std::snprintf(text, sizeof(text), "0x%x,  Signed %d,  Unsigned %u", unsigned(b), int(int8_t(b)), unsigned(b));
    return text;
}

std::string offsetText(uint64_t offset) {
    // Below 2^32 the signed 32-bit reading shown since the start.
    char text[48];
    if (offset <= UINT32_MAX)
        std::snprintf(text, sizeof(text), "%d=0x%x", int(int32_t(uint32_t(offset))), unsigned(offset));
    else
        std::snprintf(text, sizeof(text), "%llu=0x%llx", (unsigned long long)offset, (unsigned long long)offset);
    return text;
}

std::string offsetFieldText(uint64_t offset) {
    char text[24];
    std::snprintf(text, sizeof(text), "x%llx", (unsigned long long)offset);
    return text;
}

WideNumber parseWideNumber(const char* text) {
    if (!text) text = "";
    if (parseNumberText(text).error != NumberError::None) return {0, false, false};
    const bool hex = text[0] == 'x' || text[0] == 'X';
    uint64_t value = 0;
    for (const char* c = hex ? text + 1 : text; *c; ++c) {
        unsigned digit;
        if (*c >= '0' && *c <= '9') digit = unsigned(*c - '0');
        else if (*c >= 'a' && *c <= 'f') digit = unsigned(*c - 'a' + 10);
        else digit = unsigned(*c - 'A' + 10);
        value = value * (hex ? 16u : 10u) + digit;
        if (value >= kBeyondDword) return {kBeyondDword, true, true};
    }
    return {value, false, true};
}

bool saturateValue(uint64_t value, unsigned size, uint32_t* out) {
    uint64_t top = size == 1 ? 0xFFu : size == 2 ? 0xFFFFu : 0xFFFFFFFFu;
    if (size == 4 && value > top) return false;
    *out = uint32_t(value > top ? top : value);
    return true;
}

bool decimalRangeFits(uint64_t offset, unsigned size, int64_t times, uint64_t documentLength) {
    if (times <= 0 || size == 0) return false;
    if (offset > documentLength) return false;
    // times * size <= room, without multiplying past 64 bits.
    return uint64_t(times) <= (documentLength - offset) / size;
}

void encodeValue(uint32_t value, unsigned size, bool little, uint8_t out[4]) {
    for (unsigned i = 0; i < size; ++i) {
        uint8_t b = uint8_t(value >> (8 * i));
        out[little ? i : size - 1 - i] = b;
    }
}

uint32_t decodeValue(const uint8_t* bytes, uint32_t avail, unsigned size, bool little) {
    uint8_t full[4] = {0, 0, 0, 0};
    for (unsigned i = 0; i < size && i < avail; ++i) full[i] = bytes[i];
    uint32_t value = 0;
    for (unsigned i = 0; i < size; ++i) value |= uint32_t(full[little ? i : size - 1 - i]) << (8 * i);
    return value;
}

namespace {

// The bytes at the caret as a T (float or double), formatted with pattern,
// or the missing text when there are too few.
template <class T>
std::string readingText(const uint8_t* bytes, uint32_t avail, bool little, const char* pattern,
                        const char* missing) {
    if (avail < sizeof(T)) return missing;
    uint8_t raw[sizeof(T)];
    ordered(bytes, sizeof(T), little, raw);
    T value;
    std::memcpy(&value, raw, sizeof(T));
    return format(pattern, double(value));
}

}  // namespace

FloatReport floatReportText(const uint8_t* bytes, uint32_t avail, bool little) {
    const std::string first = readingText<float>(bytes, avail, little, "Float Value:\n%f\n",
                                                 "Float Value: Not enough space to read!\n");
    const std::string second = readingText<double>(bytes, avail, little, "\nDouble Value:\n%g\n",
                                                   "\nDouble Value: Not enough space to read!\n");
    FloatReport report;
    report.message = first + second + "\nDo you want to copy the above text to clipboard?\n";
    report.clipboardText = first + second;
    report.clipboardText.pop_back();
    return report;
}

}  // namespace values
