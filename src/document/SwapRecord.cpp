/*
 * Turns a swap record into bytes and back, and works out from which files exist how far the two
 * renames got. encodeSwap and decodeSwap must agree on a fixed part of 32 bytes followed by three
 * names in the order target, aside, fresh. swapStep and swapQuestionText touch no files: the
 * caller looks them up and passes in what it found.
 */
#include "document/SwapRecord.h"

#include <cstring>

#include "document/LittleEndian.h"
#include "document/SaveRecovery.h"

namespace recovery {

namespace {

constexpr char kSwapMagic[8] = {'V', 'L', 'M', 'S', 'W', 'A', 'P', '1'};
constexpr uint32_t kSwapVersion = 1;
constexpr size_t kSwapFixed = 8 + 4 + 4 + 8 + 8;

using le::get32;
using le::get64;
using le::put32;
using le::put64;

// A name needs 1 to kMaxName bytes to be read back, since takeName refuses an empty or longer one.
void putName(std::vector<uint8_t>& out, const std::string& name) {
    put32(out, uint32_t(name.size()));
    out.insert(out.end(), name.begin(), name.end());
}

// Takes one name at *at; false when it runs past the end or is too long.
bool takeName(const uint8_t* bytes, size_t length, size_t* at, std::string* name) {
    // Expects *at to be no greater than length, or the subtraction would wrap; each step forward
    // is checked first, which keeps it so.
    if (length - *at < 4) return false;
    const uint32_t n = get32(bytes + *at);
    *at += 4;
    if (n == 0 || n > kMaxName || length - *at < n) return false;
    name->assign(reinterpret_cast<const char*>(bytes + *at), n);
    *at += n;
    return true;
}

}  // namespace

std::vector<uint8_t> encodeSwap(const SwapRecord& record) {
    std::vector<uint8_t> out(kSwapMagic, kSwapMagic + 8);
    put32(out, kSwapVersion);
    put32(out, 0);  // the checksum, below
    put64(out, record.oldSize);
    put64(out, record.newSize);
    putName(out, record.target);
    putName(out, record.aside);
    putName(out, record.fresh);
    // The first 16 bytes (magic, version and the checksum itself) stay outside the sum; decodeSwap
    // compares magic and version directly instead.
    const uint32_t crc = crc32(0, out.data() + 16, out.size() - 16);
    // Fills the placeholder at byte 12, lowest byte first: 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; ++i) out[12 + i] = uint8_t(crc >> (8 * i));
    return out;
}

bool isSwapRecord(const uint8_t* head, size_t length) {
    return length >= 8 && std::memcmp(head, kSwapMagic, 8) == 0;
}

bool decodeSwap(const uint8_t* bytes, size_t length, SwapRecord* record) {
    // The length test must come first: it keeps the fixed fields readable and length - 16 below
    // from wrapping.
    if (length < kSwapFixed || !isSwapRecord(bytes, length) || get32(bytes + 8) != kSwapVersion) return false;
    if (crc32(0, bytes + 16, length - 16) != get32(bytes + 12)) return false;
    SwapRecord r;
    r.oldSize = get64(bytes + 16);
    r.newSize = get64(bytes + 24);
    size_t at = kSwapFixed;
    // Bytes left over after the third name also make the record invalid. Parsing into a local
    // leaves the caller's record unchanged on failure.
    if (!takeName(bytes, length, &at, &r.target) || !takeName(bytes, length, &at, &r.aside) ||
        !takeName(bytes, length, &at, &r.fresh) || at != length)
        return false;
    *record = std::move(r);
    return true;
}

SwapStep swapStep(bool targetExists, bool asideExists, bool freshComplete) {
    // The old file moves aside before the new one takes the name, so a target beside a complete
    // new file means that no rename has happened yet. asideExists matters only when both of the
    // others are false.
    if (targetExists) return freshComplete ? SwapStep::Before : SwapStep::After;
    if (freshComplete) return SwapStep::Between;
    return asideExists ? SwapStep::OldOnly : SwapStep::After;
}

std::string swapQuestionText(const std::string& path, const std::string& freshName, uint64_t savedSize,
                             const std::string& savedTime, const std::string& oldName, uint64_t oldSize,
                             const std::string& oldTime, bool targetMissing) {
    std::string text = path + "\n\nA save of this file did not finish. The saved contents (" +
                       std::to_string(savedSize) + " bytes, " + savedTime + ") are kept in " + freshName + ".\n";
    // oldSize and oldTime describe the file set aside when the target is missing, otherwise the
    // target itself; oldName is used only in the first case.
    if (targetMissing)
        text += "The file itself is missing; what it held before that save (" + std::to_string(oldSize) +
                " bytes, last written " + oldTime + ") is kept in " + oldName +
                ".\nRestore the saved contents? No puts back what the file held before that save.";
    else
        text += "The file has " + std::to_string(oldSize) + " bytes (last written " + oldTime +
                "), as before that save.\nRestore the saved contents? No keeps the file as it is.";
    return text;
}

}  // namespace recovery
