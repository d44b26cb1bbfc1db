// Reading the inspector's rows; the way back is InspectorEdit.cpp.
#include "tools/InspectorValues.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/InspectorTexts.h"

namespace inspector {

using namespace detail;

const char* const kPastTheEnd = "past the end";

namespace {

struct RowInfo {
    const char* name;
    size_t size;
};

const RowInfo kRows[kRowCount] = {
    {"int8", 1},           {"uint8", 1},          {"int16", 2},           {"uint16", 2},
    {"int32", 4},          {"uint32", 4},         {"int64", 8},           {"uint64", 8},
    {"float32", 4},        {"float64", 8},        {"bits", 1},            {"ANSI character", 1},
    {"OEM character", 1},  {"UTF-8", 4},          {"UTF-16", 4},          {"DOS date and time", 4},
    {"Unix time (32-bit)", 4}, {"Unix time (64-bit)", 8}, {"FILETIME", 8}, {"GUID", 16},
};

Value value(std::string text, size_t length) {
    Value v;
    v.available = true;
    v.text = std::move(text);
    v.length = length;
    return v;
}

std::string signedText(uint64_t raw, size_t size) {
    int64_t v;
    if (size < 8 && (raw >> (8 * size - 1)) & 1) raw |= ~uint64_t(0) << (8 * size);
    std::memcpy(&v, &raw, sizeof v);
    return std::to_string(v);
}

// The shortest text that reads back as the same value.
template <typename Float>
std::string floatText(Float f, int maxDigits) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f < 0 ? "-Infinity" : "Infinity";
    char buffer[64];
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, double(f));
        if (Float(std::strtod(buffer, nullptr)) == f) break;
    }
    return buffer;
}

std::string characterText(uint8_t byte, const CodePage& page) {
    uint32_t c = page ? page(byte) : (byte < 0x80 ? byte : kNoCharacter);
    return c == kNoCharacter ? "no character" : codePointText(c);
}

Value utf8Row(const uint8_t* b, size_t count) {
    size_t len = b[0] < 0x80 ? 1 : b[0] >= 0xC2 && b[0] <= 0xDF ? 2 : b[0] >= 0xE0 && b[0] <= 0xEF ? 3
               : b[0] >= 0xF0 && b[0] <= 0xF4 ? 4 : 0;
    if (len == 0) return value("invalid", 1);
    for (size_t i = 1; i < len && i < count; ++i)
        if ((b[i] & 0xC0) != 0x80) return value("invalid", 1);
    if (count < len) return Value{false, kPastTheEnd, 0};
    uint32_t c;
    if (decodeUtf8(b, len, &c) != len) return value("invalid", 1);
    return value(codePointText(c) + (len == 1 ? ", 1 byte" : ", " + std::to_string(len) + " bytes"), len);
}

Value utf16Row(const uint8_t* b, size_t count, ByteOrder order) {
    uint32_t unit = uint32_t(load(b, 2, order));
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", unsigned(unit));
    if (unit >= 0xDC00 && unit <= 0xDFFF) return value(std::string(buffer) + ", unpaired surrogate", 2);
    if (unit < 0xD800 || unit > 0xDBFF) return value(codePointText(unit), 2);
    if (count < 4) return Value{false, kPastTheEnd, 0};
    uint32_t low = uint32_t(load(b + 2, 2, order));
    if (low < 0xDC00 || low > 0xDFFF) return value(std::string(buffer) + ", unpaired surrogate", 2);
    uint32_t c = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    return value(codePointText(c) + ", surrogate pair", 4);
}

Value dosRow(uint32_t v) {
    unsigned date = v >> 16, time = v & 0xFFFF;
    unsigned year = 1980 + (date >> 9), month = (date >> 5) & 15, day = date & 31;
    unsigned hour = time >> 11, minute = (time >> 5) & 63, second = (time & 31) * 2;
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59)
        return value("invalid", 4);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02u %02u:%02u:%02u", year, month, day, hour, minute, second);
    return value(buffer, 4);
}

Value timeRow(int64_t seconds, uint32_t fraction, int digits, size_t size) {
    std::string text;
    if (!dateTimeText(seconds, fraction, digits, &text)) text = "out of range";
    return value(text, size);
}

}  // namespace

const char* rowName(Row row) { return kRows[size_t(row)].name; }

size_t rowSize(Row row) { return kRows[size_t(row)].size; }

// Seconds from 1601-01-01 (the start of FILETIME) to 1970-01-01.
constexpr int64_t kFileTimeEpoch = 11644473600;

Value decodeRow(Row row, const uint8_t* b, size_t count, const Settings& s) {
    const size_t size = rowSize(row);
    const bool variable = row == Row::Utf8 || row == Row::Utf16;
    const size_t least = row == Row::Utf8 ? 1 : row == Row::Utf16 ? 2 : size;
    if (count < least) return Value{false, kPastTheEnd, 0};
    if (variable) return row == Row::Utf8 ? utf8Row(b, count) : utf16Row(b, count, s.order);
    const uint64_t raw = load(b, size, s.order);
    switch (row) {
    case Row::Int8: case Row::Int16: case Row::Int32: case Row::Int64:
        return value(signedText(raw, size), size);
    case Row::UInt8: case Row::UInt16: case Row::UInt32: case Row::UInt64:
        return value(std::to_string(raw), size);
    case Row::Float32: {
        uint32_t bits = uint32_t(raw);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return value(floatText(f, 9), size);
    }
    case Row::Float64: {
        double d;
        std::memcpy(&d, &raw, sizeof d);
        return value(floatText(d, 17), size);
    }
    case Row::Bits: {
        std::string bits(8, '0');
        for (int i = 0; i < 8; ++i)
            if (b[0] & (0x80 >> i)) bits[size_t(i)] = '1';
        return value(bits, 1);
    }
    case Row::Ansi: return value(characterText(b[0], s.ansi), 1);
    case Row::Oem: return value(characterText(b[0], s.oem), 1);
    case Row::DosDateTime: return dosRow(uint32_t(raw));
    case Row::UnixTime32: return timeRow(int32_t(uint32_t(raw)), 0, 0, size);
    case Row::UnixTime64: {
        int64_t seconds;
        std::memcpy(&seconds, &raw, sizeof seconds);
        return timeRow(seconds, 0, 0, size);
    }
    case Row::FileTime:
        return timeRow(int64_t(raw / 10000000) - kFileTimeEpoch, uint32_t(raw % 10000000), 7, size);
    case Row::Guid: {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                      unsigned(load(b, 4, s.order)), unsigned(load(b + 4, 2, s.order)),
                      unsigned(load(b + 6, 2, s.order)), b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
        return value(buffer, 16);
    }
    default: return Value{};
    }
}

std::vector<Value> readRows(const CSpanReader& reader, uint64_t pos, const Settings& settings) {
    uint8_t bytes[16];
    size_t count = reader.read(pos, sizeof bytes, bytes);
    std::vector<Value> rows;
    rows.reserve(kRowCount);
    for (size_t i = 0; i < kRowCount; ++i) rows.push_back(decodeRow(Row(i), bytes, count, settings));
    return rows;
}

}  // namespace inspector
