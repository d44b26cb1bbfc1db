// Window-free rows of the data inspector: the bytes at an offset read as each
// of the common types, in either byte order, and the way back from a typed
// value to the bytes it stands for. Texts are UTF-8 (the pane shows them
// through the wide controls); a row that needs bytes past the end of the
// document says so instead of a value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Spans.h"

namespace inspector {

enum class ByteOrder { Intel, Motorola };  // least / most significant byte first

enum class Row {
    Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64, UInt64,
    Float32, Float64,
    Bits,
    Ansi, Oem,
    Utf8, Utf16,
    DosDateTime,
    UnixTime32, UnixTime64,
    FileTime,
    Guid,
};
constexpr size_t kRowCount = size_t(Row::Guid) + 1;

// The row's name as the pane shows it ("int16", "UTF-8", ...).
const char* rowName(Row row);
// How many bytes the row reads: 1 to 16, and for the character rows of
// variable length (UTF-8, UTF-16) the longest they may read.
size_t rowSize(Row row);

// A code page as a mapping from a byte to the Unicode code point it shows,
// or kNoCharacter when the byte has no character in it. Win32 asks the
// system's ANSI and OEM code pages; tests give a table.
constexpr uint32_t kNoCharacter = 0xFFFFFFFFu;
using CodePage = std::function<uint32_t(uint8_t)>;

struct Settings {
    ByteOrder order = ByteOrder::Intel;
    CodePage ansi;  // empty: bytes below 0x80 as ASCII, others none
    CodePage oem;
};

struct Value {
    bool available = false;  // false: the row would read past the end
    std::string text;        // the value, or "past the end"
    size_t length = 0;       // bytes the value covers (0 when not available)
};

// The text of a row when it would read past the end.
extern const char* const kPastTheEnd;

// One row read from the bytes [bytes, bytes + count), count being how many
// exist from the offset on (more than rowSize are not looked at).
Value decodeRow(Row row, const uint8_t* bytes, size_t count, const Settings& settings);
// Every row, in the order of Row, for the bytes at pos of reader: one read of
// at most 16 bytes.
std::vector<Value> readRows(const CSpanReader& reader, uint64_t pos, const Settings& settings);

// The bytes a typed value stands for, or the reason it is refused (the
// message names the accepted form or range). room is how many bytes follow
// the offset in the document: a value needing more is refused as well.
struct Encoded {
    bool ok = false;
    std::vector<uint8_t> bytes;
    std::string message;  // empty when ok
};
Encoded encodeRow(Row row, const std::string& text, const Settings& settings, uint64_t room = UINT64_MAX);

}  // namespace inspector
