// Window-free rules of the Paste dialog: the names of the clipboard formats,
// which formats hold memory and which are 8-bit text, how many bytes of a
// block are pasted, the plan of a paste and the repeated fill.
#pragma once

#include <cstddef>
#include <cstdint>

// Big enough for every name clipboardFormatName writes.
constexpr size_t kFormatNameSize = 32;

// The name of a predefined or private format ("CF_TEXT", "CF_PRIVATE3",
// "0x0000c01a" for anything else); registered formats have names of their
// own, which the caller asks the system for first.
void clipboardFormatName(unsigned format, char* out);

// Formats whose data is a GDI or other non-memory handle: never sized,
// locked or pasted.
bool isHandleFormat(unsigned format);
// The 8-bit text formats: the ones whose escaped bytes are decoded.
bool isByteTextFormat(unsigned format);

// How many of the size bytes of a block are the format's data: 8-bit texts
// end at their first zero byte, UTF-16 text at its first zero unit (at an
// even offset), every other format is all of its bytes.
uint32_t pasteDataLength(unsigned format, const uint8_t* block, uint32_t size);

enum class PasteError { None, NoSpace, TooLarge };

struct PastePlan {
    uint64_t total;    // bytes written or inserted: times x length
    PasteError error;
};

// A paste of times copies of length bytes at caret into a store of
// storeSize bytes (document + end slot; at most maxStoreSize). Overwrite
// must stay within the document; insert must leave a store that fits.
// timesTooLarge: the count field held more than 32 bits.
PastePlan planPaste(uint32_t length, uint32_t times, bool timesTooLarge, bool overwrite, uint64_t caret,
                    uint64_t storeSize, uint64_t maxStoreSize);

// Writes times copies of the length bytes of data to out (which holds
// length x times bytes and may not overlap data), by doubling: log2(times)
// copies instead of times.
void fillRepeated(uint8_t* out, const uint8_t* data, uint32_t length, uint32_t times);
// The same when out already holds the first copy (the data were decoded or
// copied straight into the store): writes the other times - 1 after it.
void repeatInPlace(uint8_t* out, uint32_t length, uint32_t times);
