/*
 * Draws text from a CFormatter chunk by chunk, either into a temporary file that then replaces the
 * target or into a buffer of the text's exact size.
 */
#include "tools/HexdumpFile.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "document/FileWriting.h"

namespace {

constexpr size_t kChunk = 1u << 20;  // stays in the cache between formatting and writing

// Memory from malloc must go back through free, not the delete that unique_ptr uses by default.
struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

}  // namespace

ExportResult writeHexdumpFile(const char* path, const hexdump::Range& range,
                              const std::function<bool(uint64_t, uint64_t)>& progress) {
    std::unique_ptr<char, FreeDeleter> chunk(static_cast<char*>(std::malloc(kChunk)));
    if (!chunk) return ExportResult::NoMemory;
    CTempFile temp;
    if (!temp.create(path)) return ExportResult::Failed;
    hexdump::CFormatter formatter(range);
    while (size_t n = formatter.next(chunk.get(), kChunk)) {
        if (!writeAllBytes(temp.get(), reinterpret_cast<const uint8_t*>(chunk.get()), n))
            return ExportResult::Failed;  // the temporary goes, the target stays
        // Also asked after the last chunk, so a cancel there still comes before the target is
        // replaced.
        if (progress && !progress(formatter.consumed(), formatter.total())) return ExportResult::Cancelled;
    }
    return temp.replace(path) ? ExportResult::Written : ExportResult::Failed;
}

void formatHexdumpInto(char* out, uint64_t size, const hexdump::Range& range) {
    hexdump::CFormatter formatter(range);
    char tail[hexdump::kMinRoom];
    uint64_t written = 0;
    while (!formatter.finished()) {
        const uint64_t room = size - written;
        size_t n;
        // next() writes nothing into less than kMinRoom bytes. With 200 bytes left, the text is
        // formatted into tail and 200 bytes are copied.
        if (room >= sizeof(tail)) {
            n = formatter.next(out + written, size_t(room > kChunk ? kChunk : room));
        } else {
            // The last lines, shorter than the room a chunk asks for.
            n = formatter.next(tail, sizeof(tail));
            if (n > room) n = size_t(room);
            std::memcpy(out + written, tail, n);
        }
        // Also ends the loop when out is full but the formatter has not finished.
        if (n == 0) break;
        written += n;
    }
}
