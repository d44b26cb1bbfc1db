// The clipboard tools' window-free rules on any input: the data length of a
// block never leaves it and ends where its format says; the paste plan never
// lets a paste pass the document or the largest store; the repeated fill
// equals the copies one by one; the count field and the copy range agree
// with plain 64-bit arithmetic.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tools/CopyRange.h"
#include "tools/PasteRules.h"

namespace {

uint32_t take32(const uint8_t*& data, size_t& size) {
    uint32_t v = 0;
    for (int i = 0; i < 4 && size; ++i, ++data, --size) v = (v << 8) | *data;
    return v;
}

void checkDataLength(unsigned format, const uint8_t* data, size_t size) {
    // An exact heap copy, so that any read past the block is seen.
    std::vector<uint8_t> block(data, data + size);
    uint32_t n = pasteDataLength(format, block.empty() ? nullptr : block.data(), uint32_t(size));
    if (n > size) __builtin_trap();
    if (isByteTextFormat(format)) {
        if (n && std::memchr(block.data(), 0, n)) __builtin_trap();
        if (n < size && block[n] != 0) __builtin_trap();
    } else if (format == 13) {
        if (n % 2) __builtin_trap();
        for (uint32_t i = 0; i < n; i += 2)
            if (block[i] == 0 && block[i + 1] == 0) __builtin_trap();
    } else if (!block.empty() && n != size) {
        __builtin_trap();
    }
}

void checkPlan(uint32_t length, uint32_t times, bool tooLarge, bool overwrite, uint32_t caret, uint32_t storeSize) {
    const uint32_t kMax = 0x80000000u;
    PastePlan plan = planPaste(length, times, tooLarge, overwrite, caret, storeSize, kMax);
    if (plan.error != PasteError::None) return;
    if (!tooLarge && plan.total != uint64_t(length) * times) __builtin_trap();
    const uint64_t documentLength = storeSize ? storeSize - 1 : 0;
    if (overwrite && uint64_t(caret) + plan.total > documentLength) __builtin_trap();
    if (!overwrite && uint64_t(storeSize) + plan.total > kMax) __builtin_trap();
}

void checkFill(const uint8_t* data, size_t size, uint32_t times) {
    uint32_t length = uint32_t(size % 37);
    times %= 300;
    if (length > size) return;
    std::vector<uint8_t> expected, out(size_t(length) * times + 1, 0xA5);
    for (uint32_t t = 0; t < times; ++t) expected.insert(expected.end(), data, data + length);
    if (length) fillRepeated(out.data(), data, length, times);
    if (!expected.empty() && std::memcmp(out.data(), expected.data(), expected.size())) __builtin_trap();
    if (out.back() != 0xA5) __builtin_trap();
}

void checkCountField(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();  // up to the first zero, as a field holds it
    CountField field = readCountField(text.c_str());
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    uint64_t value = 0;
    bool big = false;
    size_t digits = i;
    for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
        value = value * 10 + unsigned(text[digits] - '0');
        if (value > 0xFFFFFFFFu) big = true, value = 0x100000000ull;
    }
    size_t j = digits;
    while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
    bool readable = j == text.size();
    if (field.tooLarge != (readable && big)) __builtin_trap();
    if (field.value != (readable && !big ? uint32_t(value) : 0u)) __builtin_trap();
}

void checkRange(uint32_t start, uint32_t second, bool countForm, uint32_t length) {
    CopyRange r = checkCopyRange(start, second, countForm, length);
    int64_t count = countForm ? int64_t(second) : int64_t(second) - int64_t(start) + 1;
    bool inside = count >= 0 && uint64_t(start) + uint64_t(count) <= length;
    if (r.inside != inside) __builtin_trap();
    if (inside && r.count != uint32_t(count)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* p = data;
    size_t left = size;
    uint32_t a = take32(p, left), b = take32(p, left), c = take32(p, left), d = take32(p, left);
    uint8_t flags = left ? *p : 0;
    unsigned formats[] = {1, 7, 13, 0x81, 8, 0xC01A, a};
    checkDataLength(formats[a % 7], p, left);
    checkPlan(a, b, flags & 1, flags & 2, c, d);
    checkPlan(a & 0xFFFF, b & 0xFFFF, false, flags & 2, c % 4096, (d % 4096) + 1);
    checkFill(p, left, b);
    checkCountField(p, left);
    checkRange(a, b, flags & 4, c);
    checkRange(a % 128, b % 128, flags & 4, c % 128);
    return 0;
}
