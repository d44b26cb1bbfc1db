// Window-free rules and texts of the value tools: Modify Bits, Enter Decimal
// and the floating-point reading at the caret.
#pragma once

#include <cstdint>
#include <string>

namespace values {

// "0x%x,  Signed %d,  Unsigned %u" of one byte.
std::string bitsValueText(uint8_t b);
// "%d=0x%x" of an offset.
std::string offsetText(uint64_t offset);
// An offset as the dialogs' fields show it: "x" and lowercase hex digits.
std::string offsetFieldText(uint64_t offset);

// A number field read like parseNumberText but without wrapping: the exact
// value, held at 0x100000000 when it is larger (overflow set then).
struct WideNumber {
    uint64_t value;
    bool overflow;
    bool valid;  // false: the text is no number (parseNumberText says why)
};
WideNumber parseWideNumber(const char* text);

// Enter Decimal's value for a size of 1, 2 or 4 bytes: held at the largest
// value of the size (never wrapped). false when the value does not fit a
// double word at all.
bool saturateValue(uint64_t value, unsigned size, uint32_t* out);

// Whether times values of size bytes from offset fit a document of
// documentLength bytes; false for times <= 0.
bool decimalRangeFits(uint64_t offset, unsigned size, int64_t times, uint64_t documentLength);

// The size bytes of value, least significant first when little.
void encodeValue(uint32_t value, unsigned size, bool little, uint8_t out[4]);
// The unsigned value of the size bytes at bytes (avail of them exist; the
// missing ones count as 0), least significant first when little.
uint32_t decodeValue(const uint8_t* bytes, uint32_t avail, unsigned size, bool little);

// The message of the floating-point tool and the text it offers to copy (its
// line feeds become CR LF on the clipboard). bytes holds avail bytes from the
// caret; little reads them in stored order.
struct FloatReport {
    std::string message;
    std::string clipboardText;
};
FloatReport floatReportText(const uint8_t* bytes, uint32_t avail, bool little);

}  // namespace values
