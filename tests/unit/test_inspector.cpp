// The data inspector's rows read from spans, and typed values turned back
// into bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Spans.h"
#include "reference/InspectorReference.h"
#include "tools/InspectorValues.h"

using namespace inspector;

namespace {

// Gives two uppercase digits per byte without separators, the same form bytesOf() reads, so
// expected bytes can be compared as text.
std::string hex(const std::vector<uint8_t>& bytes) {
    std::string s;
    char b[4];
    for (uint8_t x : bytes) {
        std::snprintf(b, sizeof b, "%02X", x);
        s += b;
    }
    return s;
}

std::vector<uint8_t> bytesOf(const std::string& hexText) {
    std::vector<uint8_t> v;
    // Reads whole pairs only; the i + 1 bound also makes an empty text give an empty vector.
    for (size_t i = 0; i + 1 < hexText.size(); i += 2) v.push_back(uint8_t(std::stoul(hexText.substr(i, 2), nullptr, 16)));
    return v;
}

// Leaves the code page functions at their defaults. Tests that need characters above ASCII in the
// Ansi or Oem rows have to set them afterwards.
Settings with(ByteOrder order) {
    Settings s;
    s.order = order;
    return s;
}

// A few bytes of code page 1252 and of code page 437, the rest as ASCII.
uint32_t ansiTable(uint8_t b) {
    switch (b) {
    case 0x80: return 0x20AC;
    case 0x81: return kNoCharacter;
    case 0xE9: return 0xE9;
    // Other high bytes map to private use code points, 0x82 to U+F082 for example, so they can't
    // be mistaken for a character the tests expect.
    default: return b < 0x80 ? b : 0xF000 + b;
    }
}
uint32_t oemTable(uint8_t b) {
    switch (b) {
    case 0x82: return 0xE9;
    case 0xDB: return 0x2588;
    // Uses a different private range from ansiTable, so a row that asked the wrong table would
    // give a different character.
    default: return b < 0x80 ? b : 0xF100 + b;
    }
}

Value rowAt(const std::vector<uint8_t>& document, Row row, ByteOrder order, uint64_t offset = 0) {
    CMemorySpans spans(document, 1);
    Settings s = with(order);
    s.ansi = ansiTable;
    s.oem = oemTable;
    // The rows come back in the order of the Row enumeration, which is why the enumerator serves
    // as the index.
    return readRows(spans, offset, s)[size_t(row)];
}

}  // namespace

TEST(Inspector, RowsAgainstTheReferenceInSpansOfAnyLength) {
    // Spans of 1 and 3 bytes split the wider values across several spans, and SIZE_MAX puts no
    // bound on a span. The results must not depend on where the splits fall.
    for (size_t span : {size_t(1), size_t(3), size_t(SIZE_MAX)}) {
        for (const auto& c : inspector_reference::kCases) {
            CMemorySpans spans(c.document, 16, span);
            std::vector<Value> rows = readRows(spans, c.offset, with(c.order));
            // Guards the indexing below, so a missing row ends the test instead of reading outside
            // the vector.
            ASSERT_EQ(rows.size(), kRowCount);
            const Value& v = rows[size_t(c.row)];
            SCOPED_TRACE(std::string(rowName(c.row)) + " at " + std::to_string(c.offset) +
                         (c.order == ByteOrder::Intel ? " Intel" : " Motorola") + " span " + std::to_string(span));
            EXPECT_EQ(v.text, c.text);
            // Wrapped in a string to compare the characters and not two pointers. The expected
            // text alone decides whether the row should be available and what length it should
            // report.
            bool past = std::string(c.text) == kPastTheEnd;
            EXPECT_EQ(v.available, !past);
            EXPECT_EQ(v.length, past ? 0 : rowSize(c.row));
        }
    }
}

TEST(Inspector, CharacterRows) {
    struct Case {
        const char* bytes;
        Row row;
        ByteOrder order;
        const char* text;
        // The bytes the shown value covers: 1 for an invalid UTF-8 sequence whatever its lead byte
        // promised, 2 for an unpaired surrogate, and 0 where the document ends too early.
        size_t length;
    };
    // Broken and cut sequences are told apart: in E2 41 the second byte can't continue the first,
    // so it is invalid, while E2 82 is fine as far as it goes and only lacks its last byte. For a
    // surrogate pair, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. Control characters
    // such as U+000A show their code point without the character itself.
    const Case cases[] = {
        {"41", Row::Utf8, ByteOrder::Intel, "U+0041 A, 1 byte", 1},
        {"0A", Row::Utf8, ByteOrder::Intel, "U+000A, 1 byte", 1},
        {"C3A9", Row::Utf8, ByteOrder::Intel, "U+00E9 \xC3\xA9, 2 bytes", 2},
        {"E282AC41", Row::Utf8, ByteOrder::Motorola, "U+20AC \xE2\x82\xAC, 3 bytes", 3},
        {"F09F9880", Row::Utf8, ByteOrder::Intel, "U+1F600 \xF0\x9F\x98\x80, 4 bytes", 4},
        {"C080", Row::Utf8, ByteOrder::Intel, "invalid", 1},        // overlong
        {"E08080", Row::Utf8, ByteOrder::Intel, "invalid", 1},      // overlong
        {"EDA080", Row::Utf8, ByteOrder::Intel, "invalid", 1},      // a surrogate
        {"F4908080", Row::Utf8, ByteOrder::Intel, "invalid", 1},    // past U+10FFFF
        {"80", Row::Utf8, ByteOrder::Intel, "invalid", 1},          // a continuation byte
        {"E241", Row::Utf8, ByteOrder::Intel, "invalid", 1},        // broken before the end
        {"E282", Row::Utf8, ByteOrder::Intel, kPastTheEnd, 0},      // cut by the end
        {"4100", Row::Utf16, ByteOrder::Intel, "U+0041 A", 2},
        {"0041", Row::Utf16, ByteOrder::Motorola, "U+0041 A", 2},
        {"3DD800DE", Row::Utf16, ByteOrder::Intel, "U+1F600 \xF0\x9F\x98\x80, surrogate pair", 4},
        {"D83DDE00", Row::Utf16, ByteOrder::Motorola, "U+1F600 \xF0\x9F\x98\x80, surrogate pair", 4},
        {"3DD84100", Row::Utf16, ByteOrder::Intel, "U+D83D, unpaired surrogate", 2},
        {"00DC", Row::Utf16, ByteOrder::Intel, "U+DC00, unpaired surrogate", 2},
        {"3DD8", Row::Utf16, ByteOrder::Intel, kPastTheEnd, 0},
        {"41", Row::Utf16, ByteOrder::Intel, kPastTheEnd, 0},
        {"FFFF", Row::Utf16, ByteOrder::Intel, "U+FFFF", 2},  // no character: the code point only
        {"80", Row::Ansi, ByteOrder::Intel, "U+20AC \xE2\x82\xAC", 1},
        {"81", Row::Ansi, ByteOrder::Intel, "no character", 1},
        {"09", Row::Ansi, ByteOrder::Intel, "U+0009", 1},
        {"82", Row::Oem, ByteOrder::Motorola, "U+00E9 \xC3\xA9", 1},
        {"DB", Row::Oem, ByteOrder::Intel, "U+2588 \xE2\x96\x88", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(rowName(c.row)) + " of " + c.bytes);
        Value v = rowAt(bytesOf(c.bytes), c.row, c.order);
        EXPECT_EQ(v.text, c.text);
        EXPECT_EQ(v.length, c.length);
    }
    // Without a code page the character rows know ASCII only.
    std::vector<uint8_t> e9 = {0xE9};
    CMemorySpans spans(e9);
    EXPECT_EQ(readRows(spans, 0, Settings())[size_t(Row::Ansi)].text, "no character");
    // The extremes of the 64-bit times are out of the calendar's range.
    EXPECT_EQ(rowAt(bytesOf("0000000000000080"), Row::UnixTime64, ByteOrder::Intel).text, "out of range");
    // In Intel order these bytes are the largest signed 64-bit number, and the ones before it the
    // smallest.
    EXPECT_EQ(rowAt(bytesOf("FFFFFFFFFFFFFF7F"), Row::UnixTime64, ByteOrder::Intel).text, "out of range");
    // An empty document, and an offset past the end: every row says so.
    CMemorySpans none;
    for (const Value& v : readRows(none, 0, Settings())) EXPECT_EQ(v.text, kPastTheEnd);
    // The document has a single byte, so offset 5 lies well behind its end, not just at it.
    for (const Value& v : readRows(spans, 5, Settings())) EXPECT_FALSE(v.available);
}

TEST(Inspector, TypedValuesGiveTheirBytes) {
    struct Case {
        Row row;
        ByteOrder order;
        const char* text;
        // The expected bytes in document order, already arranged for the given byte order.
        const char* bytes;
    };
    // The DOS entry packs the date into the high word and the time into the low one: (2024 - 1980)
    // << 9 | 3 << 5 | 15 is 586F, and 13 << 11 | 45 << 5 | 30 / 2 is 6DAF, so Intel order gives AF
    // 6D 6F 58. A date without a time means midnight. File times count 100 ns steps from 1601, so
    // half a second is 5,000,000 or 4C4B40. In a GUID the byte order affects only the first three
    // groups; the last eight bytes stay as typed. A minus sign is lost on an integer zero but sets
    // the sign bit of a float.
    const Case cases[] = {
        {Row::Int8, ByteOrder::Intel, "-128", "80"},
        {Row::Int8, ByteOrder::Intel, " 0x7f ", "7F"},
        {Row::UInt8, ByteOrder::Intel, "-0", "00"},
        {Row::Int16, ByteOrder::Intel, "-2", "FEFF"},
        {Row::Int16, ByteOrder::Motorola, "-2", "FFFE"},
        {Row::UInt16, ByteOrder::Motorola, "+4660", "1234"},
        {Row::Int32, ByteOrder::Intel, "-2147483648", "00000080"},
        {Row::UInt32, ByteOrder::Motorola, "0xDEADBEEF", "DEADBEEF"},
        {Row::Int64, ByteOrder::Intel, "-9223372036854775808", "0000000000000080"},
        {Row::UInt64, ByteOrder::Motorola, "18446744073709551615", "FFFFFFFFFFFFFFFF"},
        {Row::Float32, ByteOrder::Intel, "1.5", "0000C03F"},
        {Row::Float32, ByteOrder::Motorola, "-Infinity", "FF800000"},
        {Row::Float32, ByteOrder::Intel, "nan", "0000C07F"},
        {Row::Float32, ByteOrder::Intel, "1e-45", "01000000"},  // the smallest subnormal
        {Row::Float64, ByteOrder::Motorola, "0.1", "3FB999999999999A"},
        {Row::Float64, ByteOrder::Intel, "-0", "0000000000000080"},
        {Row::Bits, ByteOrder::Intel, "1010 0101", "A5"},
        {Row::Ansi, ByteOrder::Intel, "\xE2\x82\xAC", "80"},
        {Row::Ansi, ByteOrder::Intel, "U+00e9", "E9"},
        {Row::Oem, ByteOrder::Intel, "\xC3\xA9", "82"},
        {Row::Utf8, ByteOrder::Intel, "\xF0\x9F\x98\x80", "F09F9880"},
        {Row::Utf8, ByteOrder::Intel, "U+20AC", "E282AC"},
        {Row::Utf8, ByteOrder::Intel, "U+00E9 \xC3\xA9, 2 bytes", "C3A9"},  // as the row shows it
        {Row::Utf16, ByteOrder::Intel, "U+000A, 1 byte", "0A00"},
        {Row::Utf16, ByteOrder::Intel, "U+1F600", "3DD800DE"},
        {Row::Utf16, ByteOrder::Motorola, "\xF0\x9F\x98\x80", "D83DDE00"},
        {Row::Utf16, ByteOrder::Motorola, "A", "0041"},
        {Row::DosDateTime, ByteOrder::Intel, "2024-03-15 13:45:30", "AF6D6F58"},
        {Row::DosDateTime, ByteOrder::Motorola, "1980-01-01", "00210000"},
        {Row::UnixTime32, ByteOrder::Intel, "2038-01-19 03:14:07", "FFFFFF7F"},
        {Row::UnixTime32, ByteOrder::Motorola, "1901-12-13 20:45:52", "80000000"},
        {Row::UnixTime64, ByteOrder::Intel, "1900-01-01 00:00:00", "8081557CFFFFFFFF"},
        {Row::UnixTime64, ByteOrder::Motorola, "9999-12-31 23:59:59", "0000003AFFF4417F"},
        {Row::FileTime, ByteOrder::Intel, "2024-03-15 13:45:30.1234567", "874F5C0BDF76DA01"},
        {Row::FileTime, ByteOrder::Motorola, "2024-03-15T13:45:30.1234567", "01DA76DF0B5C4F87"},
        {Row::FileTime, ByteOrder::Intel, "1601-01-01 00:00:00.5", "404B4C0000000000"},
        {Row::Guid, ByteOrder::Intel, "{0B5C4F87-76DF-01DA-01DA-76DF0B5C4F87}", "874F5C0BDF76DA0101DA76DF0B5C4F87"},
        {Row::Guid, ByteOrder::Motorola, "874f5c0b-df76-da01-01da-76df0b5c4f87", "874F5C0BDF76DA0101DA76DF0B5C4F87"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(rowName(c.row)) + " of " + c.text);
        Settings s = with(c.order);
        // Both tables are needed to turn characters back into bytes: the euro sign becomes 80 only
        // because ansiTable maps 80 to U+20AC.
        s.ansi = ansiTable;
        s.oem = oemTable;
        Encoded e = encodeRow(c.row, c.text, s);
        // On failure the encoder's own message is printed, and the test stops at that case.
        ASSERT_TRUE(e.ok) << e.message;
        EXPECT_EQ(hex(e.bytes), c.bytes);
        // A successful result carries no message, just as a refused one carries no bytes.
        EXPECT_TRUE(e.message.empty());
    }
}

// What a row shows reads back as the same bytes: the pane offers the shown
// text for editing.
TEST(Inspector, ShownTextsReadBackAsTheSameBytes) {
    for (const auto& c : inspector_reference::kCases) {
        CMemorySpans spans(c.document, 16);
        Value v = readRows(spans, c.offset, with(c.order))[size_t(c.row)];
        // These texts don't identify the bytes they came from. "NaN" is left out because many bit
        // patterns show as it, while typing it gives just one, 7FC00000 for a float32.
        if (!v.available || v.text == "invalid" || v.text == "out of range" || v.text == "NaN") continue;
        SCOPED_TRACE(std::string(rowName(c.row)) + " " + v.text);
        Encoded e = encodeRow(c.row, v.text, with(c.order));
        ASSERT_TRUE(e.ok) << e.message;
        // Compares exactly the bytes the row said it covers, so a wrong length fails here as well
        // as wrong contents.
        EXPECT_EQ(e.bytes, std::vector<uint8_t>(c.document + c.offset, c.document + c.offset + v.length));
    }
}

TEST(Inspector, RefusedTextsSayWhatIsAccepted) {
    struct Case {
        Row row;
        const char* text;
        // A part of the expected message is enough, which lets entries check just the range or
        // just the format.
        const char* message;
    };
    // Numbers are refused and not clamped or rounded away: 1e39 is above the float32 maximum of
    // about 3.4e38, and 1e-50 would become zero. Dates fail in two ways: one that doesn't exist,
    // such as February 30, gets the message about the format, while a real one outside the type's
    // range gets the message with its limits. An odd second can't be stored in a DOS time, which
    // counts in steps of two. A file time takes seven digits of fraction, so an eighth is refused,
    // and a Unix time takes none.
    const Case cases[] = {
        {Row::Int8, "128", "Enter a whole number from -128 to 127."},
        {Row::Int8, "-129", "Enter a whole number from -128 to 127."},
        {Row::UInt8, "-1", "Enter a whole number from 0 to 255."},
        {Row::UInt16, "65536", "Enter a whole number from 0 to 65535."},
        {Row::Int32, "", "Enter a whole number from -2147483648 to 2147483647."},
        {Row::Int32, "12a", "Enter a whole number from -2147483648 to 2147483647."},
        {Row::Int32, "0x", "Enter a whole number from -2147483648 to 2147483647."},
        {Row::Int32, "- 1", "Enter a whole number from -2147483648 to 2147483647."},
        {Row::Int64, "9223372036854775808", "Enter a whole number from -9223372036854775808 to 9223372036854775807."},
        {Row::UInt64, "18446744073709551616", "Enter a whole number from 0 to 18446744073709551615."},
        {Row::Float32, "1e39", "within the range of float32"},
        {Row::Float32, "1e-50", "within the range of float32"},
        {Row::Float64, "1,5", "within the range of float64"},
        {Row::Float64, "1e400", "within the range of float64"},
        {Row::Float64, "", "within the range of float64"},
        {Row::Bits, "1010", "Enter eight bits (0 or 1), the most significant first."},
        {Row::Bits, "10102010", "Enter eight bits"},
        {Row::Ansi, "AB", "Enter one character of the ANSI code page"},
        {Row::Oem, "\xE2\x82\xAC", "U+20AC has no byte in the OEM code page."},
        {Row::Utf8, "U+D800", "Enter one character"},
        {Row::Utf8, "U+110000", "Enter one character"},
        {Row::Utf8, "U+0041 B", "Enter one character"},
        {Row::Utf16, "\xC3", "Enter one character"},
        {Row::DosDateTime, "2024-03-15 13:45:31", "DOS times keep even seconds only"},
        {Row::DosDateTime, "1979-12-31 23:59:58", "from 1980-01-01 00:00:00 to 2107-12-31 23:59:58."},
        {Row::DosDateTime, "2108-01-01 00:00:00", "from 1980-01-01 00:00:00"},
        {Row::DosDateTime, "2024-02-30 00:00:00", "Enter a date and time as YYYY-MM-DD HH:MM:SS"},
        {Row::UnixTime32, "2038-01-19 03:14:08", "to 2038-01-19 03:14:07."},
        {Row::UnixTime32, "2024-03-15 24:00:00", "Enter a date and time"},
        {Row::UnixTime64, "0000-12-31 00:00:00", "from 0001-01-01 00:00:00"},
        {Row::FileTime, "1600-12-31 23:59:59", "from 1601-01-01 00:00:00"},
        {Row::FileTime, "2024-03-15 13:45:30.12345678", "YYYY-MM-DD HH:MM:SS.fffffff"},
        {Row::UnixTime64, "2024-03-15 13:45:30.5", "Enter a date and time"},
        {Row::Guid, "{0B5C4F87-76DF-01DA-01DA76DF0B5C4F87}", "Enter a GUID as {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"},
        {Row::Guid, "{0B5C4F87-76DF-01DA-01DA-76DF0B5C4F8G}", "Enter a GUID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(rowName(c.row)) + " of \"" + c.text + "\"");
        // The byte order stays at its default, as none of these texts gets as far as producing
        // bytes.
        Settings s;
        s.ansi = ansiTable;
        s.oem = oemTable;
        Encoded e = encodeRow(c.row, c.text, s);
        EXPECT_FALSE(e.ok);
        EXPECT_TRUE(e.bytes.empty());
        // Searches for the expected part anywhere in the message and prints the whole message if
        // it isn't there.
        EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
    }
    // A value needing more bytes than follow the caret changes nothing.
    Encoded e = encodeRow(Row::Int32, "1", Settings(), 3);
    // The last argument is the number of bytes that follow the caret; the calls above leave it
    // out.
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.message, "The value needs 4 bytes, but only 3 follow the caret.");
    // Exactly as many bytes as needed is enough.
    EXPECT_TRUE(encodeRow(Row::Int32, "1", Settings(), 4).ok);
    // The room is checked against the encoded length of this character, which is 3 bytes for the
    // euro sign, so 2 are too few.
    EXPECT_FALSE(encodeRow(Row::Utf8, "\xE2\x82\xAC", Settings(), 2).ok);
}
