#include "tools/Checksums.h"

#include <cstring>

namespace checksums {

namespace {

// Slicing by eight: table[k][b] is the CRC of byte b followed by k zero
// bytes, so eight bytes are folded in with eight lookups and no dependence
// between them.
struct Tables {
    uint32_t t[8][256];
    Tables() {
        for (uint32_t b = 0; b < 256; ++b) {
            uint32_t c = b;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][b] = c;
        }
        for (uint32_t b = 0; b < 256; ++b)
            for (int k = 1; k < 8; ++k) t[k][b] = (t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xFF];
    }
};

const Tables& tables() {
    static const Tables instance;
    return instance;
}

}  // namespace

uint32_t crc32Update(uint32_t crc, const uint8_t* p, size_t n) {
    const auto& t = tables().t;
    uint32_t c = ~crc;
    while (n >= 8) {
        // Byte by byte, so the result does not depend on the machine's order.
        uint32_t lo = c ^ (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][p[4]] ^
            t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
        p += 8;
        n -= 8;
    }
    while (n--) c = t[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
    return ~c;
}

std::vector<uint8_t> CCrc32Hasher::finish() {
    return {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)};
}

bool hashRange(const CSpanReader& reader, uint64_t first, uint64_t last, const std::vector<CHasher*>& hashers,
               const Progress& progress) {
    if (last > reader.size()) last = reader.size();
    const uint64_t total = first < last ? last - first : 0;
    uint64_t done = 0;
    return reader.forEachSpan(first, last, [&](const uint8_t* data, size_t length) {
        while (length > 0) {
            size_t n = length < kChunk ? length : kChunk;
            for (CHasher* h : hashers) h->update(data, n);
            data += n;
            length -= n;
            done += n;
            if (progress && !progress(done, total)) return false;
        }
        return true;
    });
}

std::string digestText(const std::vector<uint8_t>& digest) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (uint8_t b : digest) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 15]);
    }
    return text;
}

}  // namespace checksums
