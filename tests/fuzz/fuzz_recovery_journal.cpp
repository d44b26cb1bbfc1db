// The recovery file's reader over any bytes: readJournal never reads outside
// the file and accepts a journal only when everything it promises holds (its
// header encodes back to the file's own first bytes, the extents follow each
// other to the file's end, each inside the body and inside its side's size).
// Then classify and apply on a target made of the rest of the input: after
// applying a side whose extents do not overlap, the target is that side.
//
// Input: one byte of choices, the recovery file's bytes, then (after the
// first 0xFF 0x00 0xFF mark, if any) the target's bytes. Choice bit 0 fills in
// the body length and both checksums, so that most inputs reach the body.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "document/SaveRecovery.h"
#include "document/SwapRecord.h"

using namespace recovery;

namespace {

// A file in memory; reads outside it fail, and it does not grow past a bound.
class CMemoryFile : public CFileAccess {
public:
    explicit CMemoryFile(std::vector<uint8_t> b) : bytes(std::move(b)) {}
    uint64_t size() override { return bytes.size(); }
    bool read(uint64_t offset, void* out, size_t length) override {
        if (offset > bytes.size() || length > bytes.size() - offset) return false;
        if (length) std::memcpy(out, bytes.data() + offset, length);
        return true;
    }
    bool write(uint64_t offset, const void* data, size_t length) override {
        if (offset > kBound || length > kBound - offset) return false;
        if (offset + length > bytes.size()) bytes.resize(size_t(offset + length));
        if (length) std::memcpy(bytes.data() + offset, data, length);
        return true;
    }
    bool resize(uint64_t n) override {
        if (n > kBound) return false;
        bytes.resize(size_t(n));
        return true;
    }
    std::vector<uint8_t> bytes;
    static constexpr uint64_t kBound = 1u << 20;
};

uint32_t get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void put64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = uint8_t(v >> (8 * i));
}

// Gives a file with a well-formed fixed header the body length and the two
// checksums its bytes call for (the magic and version are left as they are).
void fixUp(std::vector<uint8_t>& f) {
    if (f.size() < kFixedHeader) return;
    const uint32_t nameLength = get32(f.data() + 12);
    if (nameLength > kMaxName || f.size() - kFixedHeader < nameLength) return;
    const size_t bodyStart = kFixedHeader + nameLength;
    put64(f.data() + 32, f.size() - bodyStart);
    put32(f.data() + 44, crc32(0, f.data() + bodyStart, f.size() - bodyStart));
    uint32_t own = crc32(0, f.data(), kFixedHeader - 4);
    own = crc32(own, f.data() + kFixedHeader, nameLength);
    put32(f.data() + kFixedHeader - 4, own);
}

bool overlapping(const Journal& j, Kind side) {
    std::vector<const Extent*> xs;
    for (const Extent& e : j.extents)
        if (e.kind == side && e.length) xs.push_back(&e);
    std::sort(xs.begin(), xs.end(), [](const Extent* a, const Extent* b) { return a->offset < b->offset; });
    for (size_t i = 1; i < xs.size(); ++i)
        if (xs[i]->offset < xs[i - 1]->offset + xs[i - 1]->length) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t choices = data[0];
    ++data, --size;
    static const uint8_t kMark[3] = {0xFF, 0x00, 0xFF};
    const uint8_t* mark = std::search(data, data + size, kMark, kMark + 3);
    std::vector<uint8_t> journalBytes(data, mark);
    std::vector<uint8_t> targetBytes;
    if (mark != data + size) targetBytes.assign(mark + 3, data + size);
    if (choices & 1) fixUp(journalBytes);

    // The same bytes as a swap record: one decodes only to what encodes
    // back to exactly them.
    recovery::SwapRecord swap;
    if (recovery::decodeSwap(journalBytes.data(), journalBytes.size(), &swap) &&
        recovery::encodeSwap(swap) != journalBytes)
        std::abort();

    CMemoryFile file(journalBytes);
    const Journal j = readJournal(file);
    if (file.bytes != journalBytes) std::abort();  // reading writes nothing
    if (!j.valid) {
        if (apply(j, Kind::New, file, file)) std::abort();  // an invalid journal is never applied
        return 0;
    }

    // The header as read encodes back to the file's first bytes.
    const std::vector<uint8_t> head = encodeHeader(j.header);
    if (head.size() > journalBytes.size() || !std::equal(head.begin(), head.end(), journalBytes.begin())) std::abort();
    if (j.extents.size() != j.header.extentCount) std::abort();
    uint64_t at = head.size();
    for (const Extent& e : j.extents) {
        if (e.at != at + kExtentHead) std::abort();
        const uint64_t limit = e.kind == Kind::New ? j.header.newSize : j.header.oldSize;
        if (e.offset > limit || e.length > limit - e.offset) std::abort();
        at = e.at + e.length;
    }
    if (at != journalBytes.size()) std::abort();

    // Either side applied onto the target makes the target that side.
    for (Kind side : {Kind::New, Kind::Old}) {
        CMemoryFile target(targetBytes);
        if (!apply(j, side, file, target)) continue;  // a size past the bound
        const uint64_t wanted = side == Kind::New ? j.header.newSize : j.header.oldSize;
        if (target.size() != wanted) std::abort();
        const TargetState after = classify(j, file, target);
        if (!overlapping(j, side) && after == TargetState::Torn) std::abort();
        if (!overlapping(j, side) && side == Kind::New && after != TargetState::New) std::abort();
    }
    return 0;
}
