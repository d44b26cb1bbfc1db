#include "tools/ValueFills.h"

#include <algorithm>
#include <cstring>

namespace values {

int writeRepeated(CDocument& store, uint64_t offset, const uint8_t* pattern, unsigned size, uint32_t times) {
    const uint32_t total = times * size;
    return store.overwriteFilled(offset, total, [&](uint8_t* at) {
        if (size == 1) {
            std::memset(at, pattern[0], total);
            return true;
        }
        std::memcpy(at, pattern, size);
        uint32_t done = size;
        const uint32_t step = 1u << 20;  // a multiple of 4: the pattern stays aligned
        while (done < total) {
            uint32_t n = std::min(total - done, std::min(done, step) / size * size);
            std::memcpy(at + done, at, n);
            done += n;
        }
        return true;
    });
}

int appendFilled(CDocument& store, uint64_t n, uint8_t fill) {
    return store.insertFilled(store.size(), n, [fill, n](uint8_t* gap) {
        std::memset(gap, fill, size_t(n));
        return true;
    });
}

int copyBlock(CDocument& store, uint64_t a, uint64_t len, uint64_t t) { return store.copy(a, len, t); }

}  // namespace values
