// The recovery file of a save that writes into the target in place
// ("name.ext.velmor-save" beside it). Before the first byte of the target
// changes, the recovery file holds everything needed to finish the save or
// to undo it: the target's size before and after, the new bytes of every
// changed range and the old bytes they replace. It is complete once its
// header's checksums hold; only then is the target written.
//
// Layout (little-endian):
//   header  "VLMSAVE1", u32 version, u32 nameLength, u64 oldSize,
//           u64 newSize, u64 bodyLength, u32 extentCount, u32 bodyChecksum,
//           u32 headerChecksum (of the header before it and the name), name
//   body    extentCount times: u32 kind (1 new bytes, 2 old bytes),
//           u32 0, u64 offset, u64 length, length bytes
// The name is the target's file name without its folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace recovery {

constexpr uint32_t kVersion = 1;
constexpr size_t kFixedHeader = 8 + 4 + 4 + 8 + 8 + 8 + 4 + 4 + 4;
constexpr size_t kExtentHead = 4 + 4 + 8 + 8;
constexpr size_t kMaxName = 1024;

enum class Kind : uint32_t { New = 1, Old = 2 };

uint32_t crc32(uint32_t crc, const void* data, size_t length);

struct Header {
    std::string name;
    uint64_t oldSize = 0;
    uint64_t newSize = 0;
    uint64_t bodyLength = 0;
    uint32_t extentCount = 0;
    uint32_t bodyChecksum = 0;
};

// The header's bytes, its own checksum filled in.
std::vector<uint8_t> encodeHeader(const Header& header);
// The head of one extent of the body.
std::vector<uint8_t> encodeExtentHead(Kind kind, uint64_t offset, uint64_t length);

// Random access to a file's bytes; a test gives a vector.
class CFileAccess {
public:
    virtual ~CFileAccess() = default;
    virtual uint64_t size() = 0;
    // Exactly length bytes at offset; false when they cannot be had.
    virtual bool read(uint64_t offset, void* out, size_t length) = 0;
    virtual bool write(uint64_t offset, const void* data, size_t length) = 0;
    // Cuts or extends (with zeros) the file to size bytes.
    virtual bool resize(uint64_t size) = 0;
};

struct Extent {
    Kind kind;
    uint64_t offset;  // in the target
    uint64_t length;
    uint64_t at;      // where its bytes lie in the recovery file
};

// A recovery file read and checked: valid only when both checksums hold,
// every extent lies inside the body and the new (old) extents stay inside
// the new (old) size.
struct Journal {
    bool valid = false;
    Header header;
    std::vector<Extent> extents;
};
Journal readJournal(CFileAccess& file);

// What the target holds now, as far as the journal tells.
enum class TargetState { Old, New, Torn };
TargetState classify(const Journal& journal, CFileAccess& recoveryFile, CFileAccess& target);

// Writes the extents of one kind from the recovery file into the target and
// gives it the size of that side: New finishes the save, Old undoes it.
bool apply(const Journal& journal, Kind side, CFileAccess& recoveryFile, CFileAccess& target);

// The question asked when a recovery file is found beside path. Sizes in
// bytes; times as the caller formats them.
std::string questionText(const std::string& path, const std::string& recoveryName, uint64_t savedSize,
                         const std::string& savedTime, uint64_t fileSize, const std::string& fileTime, bool torn);

}  // namespace recovery
