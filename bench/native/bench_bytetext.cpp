// Escaped byte text over 64 MiB of random bytes (about a quarter need a
// tag): toText (counting pass, allocation, encoding), the encoding alone
// into a ready buffer, and fromText of the result, in the same run as a
// memcpy of 64 MiB and as the floor of each conversion, which is getting and
// first touching a fresh block of its output's size.
//   build/native/bench_bytetext [rounds]
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "../common/Interleave.h"
#include "tools/ByteText.h"

namespace {
// A fresh block of n bytes, written once and given back.
void touchFresh(size_t n, size_t written) {
    void* block = std::malloc(n);
    std::memset(block, 0x20, written);
    asm volatile("" : : "r"(block) : "memory");
    std::free(block);
}
}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
    const uint32_t n = 64u << 20;
    std::vector<uint8_t> bytes(n), copy(n);
    std::mt19937 rng(1);
    for (auto& b : bytes) b = uint8_t(rng());
    CByteText encoded;
    encoded.toText(bytes.data(), n);
    const uint32_t textLength = uint32_t(encoded.getLength());
    std::vector<char> ready(textLength);
    std::vector<uint8_t> decoded(textLength);

    std::vector<Contender> c = {
        {"memcpy 64 MiB", [&] { std::memcpy(copy.data(), bytes.data(), n); }},
        {"floor: fresh text block", [&] { touchFresh(size_t(textLength) + 1, size_t(textLength) + 1); }},
        {"toText", [&] {
             CByteText t;
             t.toText(bytes.data(), n);
         }},
        {"escapedLength + escapeInto", [&] { escapeInto(bytes.data(), uint32_t(escapedLength(bytes.data(), n) ? n : 0), ready.data()); }},
        {"floor: fresh byte block", [&] { touchFresh(textLength, n); }},
        {"fromText", [&] {
             CByteText t;
             t.fromText(encoded.getText(), textLength);
         }},
        {"unescapeInto a ready buffer", [&] { unescapeInto(encoded.getText(), textLength, decoded.data()); }},
    };
    interleave(c, rounds);
    std::printf("64 MiB of random bytes give %u characters of text\n", textLength);
    report("toText (GB/s of input bytes)", {c[0], c[1], c[2], c[3]}, 0, n);
    report("toText against its floor", {c[1], c[2]}, 0);
    report("fromText (GB/s of text)", {c[0], c[4], c[5], c[6]}, 0, textLength);
    report("fromText against its floor", {c[4], c[5]}, 0);
    return 0;
}
