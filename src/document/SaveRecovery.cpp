/*
 * Encodes, checks and replays the record that lets an interrupted in-place save be finished or
 * undone. Writers get the header and extent heads as plain byte vectors; readers start with
 * readJournal, which tests each length against the file's size before using it. The Journal it
 * returns holds positions, not contents, so classify and apply need the same recovery file again
 * and fetch the bytes from it a chunk at a time.
 */
#include "document/SaveRecovery.h"

#include <cstring>

#include "document/LittleEndian.h"
#include <memory>

namespace recovery {

namespace {

constexpr char kMagic[8] = {'V', 'L', 'M', 'S', 'A', 'V', 'E', '1'};
constexpr size_t kChunk = 1u << 20;

using le::get32;
using le::get64;
using le::put32;
using le::put64;

struct Table {
    uint32_t entries[256];
    Table() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // Eight shift steps per index with the reflected CRC-32 polynomial: index 128 shifts
            // down to 1 in seven steps, and the eighth yields 0xEDB88320.
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[i] = c;
        }
    }
};

// Whether the extents of one side all hold what the target holds at them.
bool sideMatches(const Journal& journal, Kind side, CFileAccess& recoveryFile, CFileAccess& target) {
    std::unique_ptr<uint8_t[]> a(new uint8_t[kChunk]), b(new uint8_t[kChunk]);
    for (const Extent& e : journal.extents) {
        if (e.kind != side) continue;
        for (uint64_t done = 0; done < e.length;) {
            size_t n = size_t(e.length - done < kChunk ? e.length - done : kChunk);
            if (!recoveryFile.read(e.at + done, a.get(), n) || !target.read(e.offset + done, b.get(), n) ||
                std::memcmp(a.get(), b.get(), n) != 0)
                return false;
            done += n;
        }
    }
    // Also reached when the journal has no extent of this side; classify then goes by the size
    // alone.
    return true;
}

}  // namespace

uint32_t crc32(uint32_t crc, const void* data, size_t length) {
    static const Table table;
    const auto* p = static_cast<const uint8_t*>(data);
    // Inverted here and again on return, so a result can be passed back in to continue:
    // crc32(crc32(0, A), B) is the checksum of A followed by B.
    crc = ~crc;
    while (length--) crc = table.entries[(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::vector<uint8_t> encodeHeader(const Header& header) {
    std::vector<uint8_t> out(kMagic, kMagic + 8);
    put32(out, kVersion);
    put32(out, uint32_t(header.name.size()));
    put64(out, header.oldSize);
    put64(out, header.newSize);
    put64(out, header.bodyLength);
    put32(out, header.extentCount);
    put32(out, header.bodyChecksum);
    // Covers the 48 bytes so far and then the name, although in the file the checksum sits between
    // the two; readJournal repeats this order.
    uint32_t own = crc32(0, out.data(), out.size());
    own = crc32(own, header.name.data(), header.name.size());
    put32(out, own);
    out.insert(out.end(), header.name.begin(), header.name.end());
    return out;
}

std::vector<uint8_t> encodeExtentHead(Kind kind, uint64_t offset, uint64_t length) {
    std::vector<uint8_t> out;
    put32(out, uint32_t(kind));
    put32(out, 0);
    put64(out, offset);
    put64(out, length);
    return out;
}

// Every early return leaves valid false, possibly with the header and extents partly filled, so
// callers must test valid before using the rest.
Journal readJournal(CFileAccess& file) {
    Journal j;
    uint8_t fixed[kFixedHeader];
    const uint64_t fileSize = file.size();
    if (fileSize < kFixedHeader || !file.read(0, fixed, kFixedHeader) || std::memcmp(fixed, kMagic, 8) != 0 ||
        get32(fixed + 8) != kVersion)
        return j;
    const uint32_t nameLength = get32(fixed + 12);
    if (nameLength > kMaxName || fileSize - kFixedHeader < nameLength) return j;
    Header& h = j.header;
    h.name.resize(nameLength);
    if (nameLength && !file.read(kFixedHeader, &h.name[0], nameLength)) return j;
    uint32_t own = crc32(0, fixed, kFixedHeader - 4);
    own = crc32(own, h.name.data(), nameLength);
    if (own != get32(fixed + kFixedHeader - 4)) return j;
    h.oldSize = get64(fixed + 16);
    h.newSize = get64(fixed + 24);
    h.bodyLength = get64(fixed + 32);
    h.extentCount = get32(fixed + 40);
    h.bodyChecksum = get32(fixed + 44);
    const uint64_t bodyStart = kFixedHeader + nameLength;
    // The name check above keeps bodyStart within fileSize, so this cannot wrap; a body cut short
    // or with bytes added is refused.
    if (h.bodyLength != fileSize - bodyStart) return j;

    // The body: its checksum, and the extents' heads on the way.
    std::unique_ptr<uint8_t[]> chunk(new uint8_t[kChunk]);
    uint32_t crc = 0;
    for (uint64_t done = 0; done < h.bodyLength;) {
        size_t n = size_t(h.bodyLength - done < kChunk ? h.bodyLength - done : kChunk);
        if (!file.read(bodyStart + done, chunk.get(), n)) return j;
        crc = crc32(crc, chunk.get(), n);
        done += n;
    }
    if (crc != h.bodyChecksum) return j;
    uint64_t at = bodyStart;
    // The heads are walked in a second pass, once the whole body's checksum has held. Each length
    // is checked before at moves past it, so at stays within fileSize and the subtractions cannot
    // wrap.
    for (uint32_t i = 0; i < h.extentCount; ++i) {
        uint8_t head[kExtentHead];
        if (fileSize - at < kExtentHead || !file.read(at, head, kExtentHead)) return j;
        Extent e{Kind(get32(head)), get64(head + 8), get64(head + 16), at + kExtentHead};
        if ((e.kind != Kind::New && e.kind != Kind::Old) || get32(head + 4) != 0) return j;
        if (e.length > fileSize - e.at) return j;
        const uint64_t limit = e.kind == Kind::New ? h.newSize : h.oldSize;
        // Compared by subtraction because offset + length could overflow. With limit 100 and
        // offset 90, length 10 passes and 11 fails.
        if (e.offset > limit || e.length > limit - e.offset) return j;
        j.extents.push_back(e);
        at = e.at + e.length;
    }
    if (at != fileSize) return j;
    j.valid = true;
    return j;
}

TargetState classify(const Journal& journal, CFileAccess& recoveryFile, CFileAccess& target) {
    const uint64_t size = target.size();
    // New is tried first, so it is the answer when both sides match. A failed read counts as a
    // mismatch.
    if (size == journal.header.newSize && sideMatches(journal, Kind::New, recoveryFile, target)) return TargetState::New;
    if (size == journal.header.oldSize && sideMatches(journal, Kind::Old, recoveryFile, target)) return TargetState::Old;
    return TargetState::Torn;
}

bool apply(const Journal& journal, Kind side, CFileAccess& recoveryFile, CFileAccess& target) {
    if (!journal.valid) return false;
    std::unique_ptr<uint8_t[]> chunk(new uint8_t[kChunk]);
    for (const Extent& e : journal.extents) {
        if (e.kind != side) continue;
        for (uint64_t done = 0; done < e.length;) {
            size_t n = size_t(e.length - done < kChunk ? e.length - done : kChunk);
            if (!recoveryFile.read(e.at + done, chunk.get(), n) || !target.write(e.offset + done, chunk.get(), n))
                return false;
            done += n;
        }
    }
    // The size comes last: undoing a growth from 100 to 150 bytes puts the old bytes back, then
    // cuts to 100. After a failure the target may be partly written, but the recovery file is only
    // read here, so the same call can be repeated.
    return target.resize(side == Kind::New ? journal.header.newSize : journal.header.oldSize);
}

std::string questionText(const std::string& path, const std::string& recoveryName, uint64_t savedSize,
                         const std::string& savedTime, uint64_t fileSize, const std::string& fileTime, bool torn) {
    std::string text = path + "\n\nA save of this file did not finish. The saved contents (" +
                       std::to_string(savedSize) + " bytes, " + savedTime + ") are kept in " + recoveryName +
                       ".\nThe file has " + std::to_string(fileSize) + " bytes (last written " + fileTime + ")";
    text += torn ? " and is only partly written.\nRestore the saved contents? No puts back what the file held before "
                   "that save."
                 : ", as before that save.\nRestore the saved contents? No keeps the file as it is.";
    return text;
}

}  // namespace recovery
