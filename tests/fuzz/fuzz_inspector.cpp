// The inspector's rows on any bytes and its parsers on any text:
// - reading never looks past the bytes that exist, and a row is either past
//   the end or covers at most its size;
// - a typed text is refused with a message and no bytes, or gives as many
//   bytes as the row covers (1 to 4 for UTF-8, 2 or 4 for UTF-16), within
//   the room given;
// - what a row shows (unless invalid, out of range, NaN or an unpaired
//   surrogate) reads back as exactly the bytes it was shown from;
// - bytes made from a text show a text that gives the same bytes again.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/Spans.h"
#include "tools/InspectorValues.h"

using namespace inspector;

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

bool readsBack(const std::string& text) {
    return text != "invalid" && text != "out of range" && text != "NaN" && text != "no character" &&
           text.find("unpaired") == std::string::npos;
}

void checkLength(Row row, size_t length) {
    if (row == Row::Utf8) check(length >= 1 && length <= 4);
    else if (row == Row::Utf16) check(length == 2 || length == 4);
    else check(length == rowSize(row));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const Row row = Row((data[0] & 0x7F) % kRowCount);
    Settings settings;
    settings.order = data[0] & 0x80 ? ByteOrder::Motorola : ByteOrder::Intel;
    const uint64_t room = data[1] & 0x80 ? UINT64_MAX : data[1] % 20;
    data += 2;
    size -= 2;

    // The input as bytes of a document, cut into spans of 1 byte.
    std::vector<uint8_t> bytes(data, data + (size < 16 ? size : 16));
    CMemorySpans spans(bytes, 1);
    std::vector<Value> rows = readRows(spans, 0, settings);
    for (size_t i = 0; i < kRowCount; ++i) {
        const Value& v = rows[i];
        check(v.available == (v.text != kPastTheEnd));
        if (!v.available) continue;
        check(v.length <= bytes.size() && v.length <= rowSize(Row(i)));
        if (!readsBack(v.text)) continue;
        Encoded e = encodeRow(Row(i), v.text, settings);
        check(e.ok);
        check(e.bytes == std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(v.length)));
    }

    // The input as a typed text.
    std::string text(reinterpret_cast<const char*>(data), size);
    Encoded e = encodeRow(row, text, settings, room);
    if (!e.ok) {
        check(e.bytes.empty() && !e.message.empty());
        return 0;
    }
    check(e.message.empty());
    checkLength(row, e.bytes.size());
    check(e.bytes.size() <= room);
    Value shown = decodeRow(row, e.bytes.data(), e.bytes.size(), settings);
    check(shown.available && shown.length == e.bytes.size());
    if (readsBack(shown.text)) {
        Encoded again = encodeRow(row, shown.text, settings);
        check(again.ok && again.bytes == e.bytes);
    }
    return 0;
}
