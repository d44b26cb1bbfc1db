// The record of a streamed save's last step, kept in the target's recovery
// file ("name.ext.velmor-save", as SaveRecovery.h's journal) while the held
// old file is renamed aside and the new one, complete in a temporary beside
// it, takes the target's name. Between those two renames the target's name
// holds no file; a killed save leaves this record to say where both are.
//
// Layout (little-endian): "VLMSWAP1", u32 version, u32 checksum (CRC-32 of
// everything after it), u64 oldSize, u64 newSize, then three names, each a
// u32 length and its bytes: the target, the old file aside, the new file.
// Names are file names without their folder (all three share it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace recovery {

struct SwapRecord {
    std::string target;
    std::string aside;
    std::string fresh;
    uint64_t oldSize = 0;
    uint64_t newSize = 0;
};

std::vector<uint8_t> encodeSwap(const SwapRecord& record);
// Whether a recovery file starting with these bytes is a swap record (its
// first eight bytes suffice).
bool isSwapRecord(const uint8_t* head, size_t length);
// False for anything but one whole record whose checksum holds.
bool decodeSwap(const uint8_t* bytes, size_t length, SwapRecord* record);

// Where the save stopped, from which of the three names hold a file (the
// new file counts only with the record's new size).
enum class SwapStep {
    Before,   // the target is still the old file; the new one waits beside it
    Between,  // the target's name is free; the old file is aside, the new one beside
    OldOnly,  // the target's name is free and only the old file is there
    After,    // the new file took the target's name
};
SwapStep swapStep(bool targetExists, bool asideExists, bool freshComplete);

// The question asked for a swap record found beside path.
std::string swapQuestionText(const std::string& path, const std::string& freshName, uint64_t savedSize,
                             const std::string& savedTime, const std::string& oldName, uint64_t oldSize,
                             const std::string& oldTime, bool targetMissing);

}  // namespace recovery
