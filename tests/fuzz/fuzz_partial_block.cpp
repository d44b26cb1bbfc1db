// The block rules of Open Partially and of its write-back on any numbers,
// and the count field on any text, against 128-bit arithmetic:
// - checkBlock accepts exactly the non-empty blocks inside the file (from
//   the end too) and never lets offset + count wrap past the file;
// - planWriteBack is valid exactly when the block lies inside the file and
//   the new size fits 64 bits, and its parts add up to both sizes;
// - a window over a source exists exactly for ranges inside it, and reads
//   the source's bytes at offset + position, refusing what runs past it;
// - the count field reads a run of digits as its value (UINT64_MAX past
//   it) and anything else as 0.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "document/ByteSource.h"
#include "document/FileRules.h"
#include "unit/PieceSources.h"

namespace {

using u128 = unsigned __int128;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

uint64_t take(const uint8_t*& data, size_t& size) {
    uint64_t v = 0;
    for (int i = 0; i < 8 && size; ++i, ++data, --size) v = (v << 8) | *data;
    return v;
}

// Small numbers often, so that edges are met: the low bits of v, or v.
uint64_t shaped(uint64_t v, uint8_t how) {
    switch (how & 3) {
    case 0: return v & 0xFF;
    case 1: return v & 0xFFFFFFFFull;
    case 2: return UINT64_MAX - (v & 0xFF);
    default: return v;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t how = *data++;
    --size;
    const uint64_t a = shaped(take(data, size), how), b = shaped(take(data, size), uint8_t(how >> 2));
    const uint64_t fileSize = shaped(take(data, size), uint8_t(how >> 4));
    const uint64_t doc = shaped(take(data, size), uint8_t(how >> 6));
    const bool fromEnd = how & 1;

    const BlockChoice block = checkBlock(a, b, fileSize, fromEnd);
    const bool inside = fromEnd ? b <= fileSize : u128(a) + b <= fileSize;
    check((block.error == BlockError::OutsideFile) == !inside);
    check((block.error == BlockError::Empty) == (inside && b == 0));
    if (block.error == BlockError::None) {
        check(block.count == b && b > 0);
        check(u128(block.offset) + block.count <= fileSize);
        check(!fromEnd ? block.offset == a : block.offset + block.count == fileSize);
    }

    const WriteBackPlan plan = planWriteBack(fileSize, a, b, doc);
    const bool fits = u128(a) + b <= fileSize && u128(fileSize) - b + doc <= UINT64_MAX;
    check(plan.valid == fits);
    if (plan.valid) {
        check(plan.headLength == a && plan.tailOffset == a + b);
        check(u128(plan.headLength) + b + plan.tailLength == fileSize);
        check(u128(plan.headLength) + doc + plan.tailLength == plan.newSize);
        check(plan.inPlace == (doc == b));
    }

    auto source = std::make_shared<CComputedSource>(fileSize);
    auto window = CRangeSource::over(source, a, b);
    check((window != nullptr) == (u128(a) + b <= fileSize));
    if (window) {
        uint8_t got[16];
        const uint64_t pos = shaped(doc, how);
        const size_t len = size_t(how & 15);
        const bool readable = u128(pos) + len <= b;
        check(window->read(pos, len, got) == readable);
        for (size_t i = 0; readable && i < len; ++i) check(got[i] == computedByte(a + pos + i));
    }

    // The rest of the input as the count field's text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find('\0') != std::string::npos) return 0;
    u128 value = 0;
    bool digits = !text.empty(), beyond = false;
    for (char c : text) {
        if (c < '0' || c > '9') {
            digits = false;
            break;
        }
        value = value * 10 + unsigned(c - '0');
        if (value > UINT64_MAX) beyond = true, value = u128(UINT64_MAX) + 1;
    }
    const uint64_t count = parseCountText(text.c_str());
    check(count == (!digits ? 0 : beyond ? UINT64_MAX : uint64_t(value)));
    return 0;
}
