// Window-free text of one row of the hex view: the offset, the hex digits and
// the characters, table-driven (no printf per byte).
#pragma once

#include <cstddef>
#include <cstdint>

namespace view {

constexpr size_t kRowTextSize = 256;  // room of a row's hex and character texts

// Whether a byte is shown as itself in the character column (else as ".").
inline bool showsAsItself(uint8_t b) {
    return (b >= 0x20 && b <= 0x7E) || b == 0x91 || b == 0x92 || b >= 0xA0;
}

// The two lowercase hex digits of every byte, for the table-driven formatters.
struct HexPairs {
    char pair[256][2];
};
const HexPairs& hexPairs();

// "%07llx": at least seven lowercase hex digits, as many as the value needs.
// Returns the length; out needs 17 bytes.
size_t formatOffset(char* out, uint64_t value);

// "%02lx " for each byte, terminated; at most 85 bytes are formatted so the
// text fits kRowTextSize. Returns the length (3 per byte).
size_t formatRowHex(char* out, const uint8_t* bytes, size_t count);

// Each byte as itself or ".", terminated; at most 85 bytes. Returns the length.
size_t formatRowChars(char* out, const uint8_t* bytes, size_t count);

}  // namespace view
