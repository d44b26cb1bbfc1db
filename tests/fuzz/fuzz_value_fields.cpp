// The number fields of Enter Decimal and of Append Bytes / Move/Copy on any
// text, and the value rules behind them on any numbers:
// - a value field reads as a number exactly when parseNumberText reads it,
//   gives the exact value (held at 2^32 beyond a double word, never wrapped),
//   and the value printed again in decimal or hex reads back the same;
// - saturation keeps every size's value in its range, and refuses only a
//   double word beyond 32 bits;
// - encoding then decoding gives the value back in both byte orders for each
//   size, the two orders are each other's reverse, and decoding reads no byte
//   past those that exist;
// - decimalRangeFits agrees with wide arithmetic;
// - a count field gives the exact count (held at 2^32), and a count accepted
//   by appendFits never lets the document pass its largest size nor wrap.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "document/Document.h"
#include "tools/MoveCopyPlan.h"
#include "base/NumberParse.h"
#include "tools/ValueText.h"

namespace {

constexpr uint64_t kBeyond = 0x100000000ull;
constexpr unsigned kSizes[] = {1, 2, 4};

void check(bool condition) {
    if (!condition) __builtin_trap();
}

uint64_t take(const uint8_t*& data, size_t& size, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes && size; ++i, ++data, --size) v = (v << 8) | *data;
    return v;
}

uint32_t topOf(unsigned size) { return size == 1 ? 0xFFu : size == 2 ? 0xFFFFu : 0xFFFFFFFFu; }

// A run of digits (all of them digits of the base) read by the C library,
// held at 2^32.
uint64_t libraryValue(const char* digits, int base) {
    if (!*digits) return 0;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(digits, &end, base);
    check(*end == '\0');
    return errno == ERANGE || v >= kBeyond ? kBeyond : uint64_t(v);
}

std::string printed(const char* pattern, uint64_t v) {
    char text[32];
    std::snprintf(text, sizeof(text), pattern, (unsigned long long)v);
    return text;
}

values::WideNumber checkWideNumber(const std::string& text) {
    const values::WideNumber wide = values::parseWideNumber(text.c_str());
    const ParsedNumber plain = parseNumberText(text.c_str());
    check(wide.valid == (plain.error == NumberError::None));
    if (!wide.valid) return wide;
    const bool hex = text[0] == 'x' || text[0] == 'X';
    const uint64_t exact = libraryValue(text.c_str() + (hex ? 1 : 0), hex ? 16 : 10);
    check(wide.value == exact);
    check(wide.overflow == (exact == kBeyond));
    if (!wide.overflow) check(uint32_t(wide.value) == plain.value);
    for (const char* pattern : {"%llu", "x%llx", "X%llX", "000%llu", "x00%llx"}) {
        const values::WideNumber again = values::parseWideNumber(printed(pattern, wide.value).c_str());
        check(again.valid && again.value == wide.value && again.overflow == wide.overflow);
    }
    return wide;
}

void checkSaturation(uint64_t value, uint8_t spare0, uint8_t spare1) {
    for (unsigned size : kSizes) {
        const uint32_t top = topOf(size);
        uint32_t out = 0x5A5A5A5Au;
        if (!values::saturateValue(value, size, &out)) {
            check(size == 4 && value > top);
            check(out == 0x5A5A5A5Au);
            continue;
        }
        check(out == (value > top ? top : value));
        // Written in either order and read back: the same value, and nothing
        // written past the size.
        uint8_t little[8], big[8];
        std::memset(little, 0xC3, sizeof(little));
        std::memset(big, 0xC3, sizeof(big));
        values::encodeValue(out, size, true, little);
        values::encodeValue(out, size, false, big);
        for (unsigned i = size; i < 8; ++i) check(little[i] == 0xC3 && big[i] == 0xC3);
        for (unsigned i = 0; i < size; ++i) check(little[i] == big[size - 1 - i]);
        check(values::decodeValue(little, size, size, true) == out);
        check(values::decodeValue(big, size, size, false) == out);
        // Fewer bytes than the size: the missing ones read as zero. Only
        // avail bytes exist (an exact heap copy); a larger avail than the
        // size reads only the size.
        for (bool isLittle : {true, false}) {
            const uint8_t* stored = isLittle ? little : big;
            for (unsigned avail = 0; avail <= size; ++avail) {
                std::vector<uint8_t> exact(stored, stored + avail);
                uint8_t padded[4] = {0, 0, 0, 0};
                std::memcpy(padded, stored, avail);
                const uint32_t got =
                    values::decodeValue(exact.empty() ? nullptr : exact.data(), avail, size, isLittle);
                check(got == values::decodeValue(padded, size, size, isLittle));
                check(got <= top);
            }
            std::vector<uint8_t> exact(stored, stored + size);
            check(values::decodeValue(exact.data(), 0xFFFFFFFFu, size, isLittle) == out);
        }
        // Any stored bytes, read and written again: the same bytes.
        const uint8_t any[4] = {uint8_t(value), spare0, uint8_t(value >> 40), spare1};
        for (bool isLittle : {true, false}) {
            uint8_t again[4];
            values::encodeValue(values::decodeValue(any, 4, size, isLittle), size, isLittle, again);
            check(std::memcmp(any, again, size) == 0);
        }
    }
}

void checkDecimalRange(uint32_t offset, int64_t times, uint32_t length) {
    for (unsigned size : {0u, 1u, 2u, 4u}) {
        const bool fits = values::decimalRangeFits(offset, size, times, length);
        const bool wide = size != 0 && times > 0 &&
                          (unsigned __int128)offset + (unsigned __int128)uint64_t(times) * size <= length;
        check(fits == wide);
    }
}

uint64_t checkCountField(const std::string& text) {
    const uint64_t count = movecopy::countFieldValue(text.c_str());
    size_t i = text.find_first_not_of(' ');
    const std::string rest = i == std::string::npos ? std::string() : text.substr(i);
    const bool digits = !rest.empty() && rest.find_first_not_of("0123456789") == std::string::npos;
    check(count == (digits ? libraryValue(rest.c_str(), 10) : 0));
    check(movecopy::countFieldValue(printed("%llu", count).c_str()) == count);
    check(movecopy::countFieldValue(printed("  %llu", count).c_str()) == count);
    return count;
}

void checkAppend(uint64_t storeSize, uint64_t n, uint64_t maxStoreSize) {
    const bool fits = movecopy::appendFits(storeSize, n, maxStoreSize);
    check(fits == ((unsigned __int128)storeSize + n <= maxStoreSize));  // any n, even near 2^64
}

// Against the document's bound as Append Bytes asks it (store size = the
// document and its end slot), at sizes small, near the bound and past it,
// and against the input's own bound.
void checkAppends(uint32_t storeSize, uint64_t n) {
    const uint64_t kMax = CDocument::kMaxSize + 1;
    for (uint64_t size : {uint64_t(storeSize), uint64_t(1 + storeSize % 4096), kMax - storeSize % 4096,
                          kMax + storeSize, uint64_t(storeSize | 0x80000000u)}) {
        checkAppend(size, n, kMax);
        if (movecopy::appendFits(size, n, kMax) && size >= 1) {
            // The document (the store without its end slot) stays within
            // the largest the document takes.
            check((unsigned __int128)size - 1 + n <= CDocument::kMaxSize);
        }
        checkAppend(size, n, storeSize);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* p = data;
    size_t left = size;
    const uint64_t raw = take(p, left, 8);
    const uint32_t storeSize = uint32_t(take(p, left, 4));
    const uint32_t offset = uint32_t(take(p, left, 4));
    const uint32_t length = uint32_t(take(p, left, 4));
    const int64_t times = int64_t(take(p, left, 8));
    std::string text(reinterpret_cast<const char*>(p), left);
    text = text.c_str();  // up to the first zero, as a field holds it

    const values::WideNumber wide = checkWideNumber(text);
    if (wide.valid) checkSaturation(wide.value, uint8_t(offset), uint8_t(length));
    checkSaturation(raw, uint8_t(offset >> 8), uint8_t(length >> 8));
    checkSaturation(raw % (2 * kBeyond), uint8_t(offset >> 16), uint8_t(length >> 16));

    // Times as the field reads it (a signed int) and as any 64-bit count;
    // offsets and lengths anywhere, and small enough to fit often.
    checkDecimalRange(offset, times, length);
    checkDecimalRange(offset, int64_t(int32_t(times)), length);
    checkDecimalRange(offset % 4096, times % 4096, length % 8192);
    if (wide.valid) checkDecimalRange(offset % 4096, int64_t(wide.value), length);

    const uint64_t count = checkCountField(text);
    checkAppends(storeSize, count);
    checkAppends(storeSize, raw);
    checkAppends(storeSize, raw % (2 * kBeyond));
    return 0;
}
