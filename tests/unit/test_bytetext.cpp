// Escaped byte text: the written form, tag decoding, malformed tags, the
// round trip, in-place decoding, the vector and scalar paths against a
// character-by-character reference (also at the edges of the vector blocks
// and through counting first), and the size and memory failures.
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <random>
#include <string>
#include <vector>

#include "base/Spans.h"
#include "tools/ByteText.h"
#include "base/Simd.h"
#include "reference/ByteTextReference.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

std::string encode(const Bytes& b) {
    CByteText t;
    EXPECT_EQ(t.toText(b.data(), uint32_t(b.size())), 1);
    return std::string(t.getText(), size_t(t.getLength()));
}

Bytes decode(const std::string& s) {
    CByteText t;
    EXPECT_EQ(t.fromText(s.data(), uint32_t(s.size())), 1);
    return Bytes(t.getBytes(), t.getBytes() + t.getLength());
}

TEST(ByteText, WrittenForm) {
    struct Case {
        Bytes bytes;
        std::string text;
    } cases[] = {
        {{0x48, 0x69, 0x00, 0x2E, 0x0D, 0x0A, 0xFF}, "Hi<bh:00><bh:2e><bh:0d><bh:0a>\xFF"},
        {{0x3C, 0x3E}, "<bh:3c>>"},
        {{0x7E, 0x7F, 0x90, 0x91, 0x92, 0x93, 0x9F, 0xA0}, "~<bh:7f><bh:90>\x91\x92<bh:93><bh:9f>\xA0"},
        {{0x1F, 0x20}, "<bh:1f> "},
        {{}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encode(c.bytes), c.text);
        EXPECT_EQ(escapedLength(c.bytes.data(), uint32_t(c.bytes.size())), c.text.size());
        EXPECT_EQ(decode(c.text), c.bytes) << c.text;
    }
    CByteText t;
    ASSERT_EQ(t.toText(nullptr, 0), 1);
    EXPECT_EQ(t.getLength(), 0);
    EXPECT_STREQ(t.getText(), "");
}

TEST(ByteText, Decoding) {
    const std::string nul(1, '\0');
    struct Case {
        std::string text;
        Bytes bytes;
    } cases[] = {
        {"<bh:41>", {0x41}},
        {"<bh:0041>", {0x41}},
        {"<bh:1FF>", {0xFF}},
        {"<bh:>", {0x00}},
        {"<bh>", {0x00}},
        {"<bd:65>", {0x41}},
        {"<bd: +65>", {0x41}},
        {"<bd:\t\n\v\f\r65>", {0x41}},
        {"<bd:300>", {0x2C}},
        {"<bd:-1>", {0xFF}},
        {"<bd:abc>", {0x00}},
        {"<bd:>", {0x00}},
        {"<bd:65x>", {0x41}},
        {"<bd:4294967361>", {0x41}},
        {"<bd:99999999999>", {uint8_t(99999999999ull % 4294967296ull)}},
        // Not tags: copied through with their angle brackets.
        {"<BH:41>", bytesOf("<BH:41>")},
        {"<bh :41>", bytesOf("<bh :41>")},
        {"<bx:41>", bytesOf("<bx:41>")},
        {"<bh:4g>", bytesOf("<bh:4g>")},
        {"<>", bytesOf("<>")},
        {"<b>", bytesOf("<b>")},
        {"<bhh:41>", bytesOf("<bhh:41>")},
        {"<bh:4" + nul + ">", bytesOf("<bh:4" + nul + ">")},
        {"<bh" + nul + "x:41>", bytesOf("<bh" + nul + "x:41>")},
        {"<bh:41:>", bytesOf("<bh:41:>")},
        // Outside a tag every character is itself, NUL included.
        {"a>b", bytesOf("a>b")},
        {"a" + nul + "\r\n\xFF", bytesOf("a" + nul + "\r\n\xFF")},
        // Unclosed tags are dropped with what they collected.
        {"a<b<bh:41>", {'a', 0x41}},
        {"ab<bh:4", {'a', 'b'}},
        {"<", {}},
        {"<<<", {}},
        // Fifteen inner characters still make a tag; sixteen are plain text.
        {"<bh:" + std::string(10, '0') + "41>", {0x41}},
        {"<bh:" + std::string(11, '0') + "41>", bytesOf("<bh:" + std::string(11, '0') + "41>")},
        {"<bh:0000000000000041>", bytesOf("<bh:0000000000000041>")},
        {"<div class=\"main\">", bytesOf("<div class=\"main\">")},
        {"x<div class=\"main\"", bytesOf("x<div class=\"main\"")},
        {"<" + std::string(15, 'a'), {}},
        {"<" + std::string(15, 'a') + "b<bh:41>", bytesOf("<" + std::string(15, 'a') + "bA")},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.text), c.bytes) << c.text;
    CByteText t;
    ASSERT_EQ(t.fromText("", 0), 1);
    EXPECT_EQ(t.getLength(), 0);
    EXPECT_NE(t.getBytes(), nullptr);
}

// Random bytes, biased towards the characters that matter to the format.
Bytes randomBytes(std::mt19937& rng, size_t n) {
    static const char special[] = "<>bhd:.0123456789aAfFgx \t";
    Bytes b(n);
    for (auto& x : b) {
        unsigned r = rng();
        x = (r & 3) ? uint8_t(r >> 8) : uint8_t(special[(r >> 8) % (sizeof special - 1)]);
    }
    return b;
}

TEST(ByteText, EveryByteStringRoundTrips) {
    std::mt19937 rng(7);
    for (int round = 0; round < 3000; ++round) {
        Bytes b = randomBytes(rng, rng() % 90);
        std::string text = encode(b);
        EXPECT_EQ(text.find('\0'), std::string::npos);
        EXPECT_EQ(decode(text), b);
    }
    // Text that looks like tags survives as well.
    for (const char* s : {"if (a<b) x", "a<b<c>", "<bh:41>", "<<>>"}) EXPECT_EQ(decode(encode(bytesOf(s))), bytesOf(s));
}

TEST(ByteText, VectorAndScalarPathsAgreeWithTheReference) {
    std::mt19937 rng(11);
    for (bool scalar : {false, true}) {
        forceScalarPaths(scalar);
        for (int round = 0; round < 2000; ++round) {
            size_t n = (round % 4 == 0) ? rng() % 600 : rng() % 70;
            Bytes b = randomBytes(rng, n);
            std::string text = encode(b);
            EXPECT_EQ(text, referenceEncode(b));
            // Decode arbitrary text too, not only what was written.
            std::string raw(b.begin(), b.end());
            EXPECT_EQ(decode(raw), referenceDecode(raw)) << raw;
            EXPECT_EQ(decode(text), referenceDecode(text));
        }
        // Runs without '<' of every length around the 16-byte blocks, then a tag.
        for (size_t run = 0; run < 70; ++run) {
            std::string s(run, 'q');
            s += "<bh:7a>z<bd:66>";
            EXPECT_EQ(decode(s), referenceDecode(s));
            Bytes b(run, 'q');
            b.push_back(0);
            b.push_back('.');
            EXPECT_EQ(encode(b), referenceEncode(b));
        }
    }
    forceScalarPaths(false);
}

// The decoder's paths (AVX2, SSSE3, scalar) against the reference on texts
// made to hit their edges: Velmor's own text of random bytes (which the
// vector blocks of 32 characters take at once) with a piece of another form
// placed at every offset around the block and group edges, and texts that
// end in a truncated tag. Each path must give the reference's bytes through
// every entry: into a buffer, counted and then into exactly that many bytes
// (nothing written past them), and in place.
TEST(ByteText, DecoderPathsAgreeWithTheReferenceAtBlockEdges) {
    const char* const odd[] = {"<bh:4g>", "<BH:41>", "<bh:AF>", "<bd:65>", "<bh:0041>", "<bh:41", "<",  "<<",
                               "<b",      "<bh:",    "<bh:4",   ">",       "<bh:4\0>", "<bh:>",     "<x>", "<bh:ff>"};
    const size_t oddLength[] = {7, 7, 7, 7, 9, 6, 1, 2, 2, 4, 5, 1, 7, 5, 3, 7};
    std::mt19937 rng(23);
    std::vector<std::string> texts;
    for (int round = 0; round < 40; ++round) texts.push_back(encode(randomBytes(rng, 40 + rng() % 400)));
    const std::string velmor = encode(randomBytes(rng, 600));
    for (size_t at : {0, 1, 5, 6, 7, 25, 26, 31, 32, 33, 37, 38, 63, 64, 70, 250, 255, 256, 257, 262, 288, 500}) {
        for (size_t k = 0; k < sizeof(oddLength) / sizeof(oddLength[0]); ++k) {
            std::string s = velmor;
            s.insert(std::min(at, s.size()), odd[k], oddLength[k]);
            texts.push_back(s);
            // Truncated at every length near the end.
            texts.push_back(velmor.substr(0, at) + std::string(odd[k], oddLength[k]));
        }
    }
    for (size_t run = 0; run < 80; ++run) texts.push_back(std::string(run, 'q') + "<bh:7a>" + std::string(run % 9, '<'));

    const int kPaths = 3;
    for (int path = 0; path < kPaths; ++path) {
        forceBelowAvx2(path == 1);
        forceScalarPaths(path == 2);
        for (const std::string& text : texts) {
            const Bytes expected = referenceDecode(text);
            const uint32_t n = uint32_t(text.size());
            Bytes out(n + 1);
            ASSERT_EQ(unescapeInto(text.data(), n, out.data()), expected.size()) << "path " << path << ": " << text;
            out.resize(expected.size());
            ASSERT_EQ(out, expected) << "path " << path << ": " << text;

            ASSERT_EQ(unescapedLength(text.data(), n), expected.size()) << "path " << path << ": " << text;
            const UnescapedCount count = countUnescaped(text.data(), n);
            ASSERT_EQ(count.length, expected.size());
            for (bool counted : {false, true}) {
                Bytes exact(expected.size() + 40, 0xA5);
                uint32_t m = counted ? unescapeCounted(text.data(), n, count, exact.data())
                                     : unescapeInto(text.data(), n, exact.data(), count.length);
                ASSERT_EQ(m, expected.size());
                EXPECT_TRUE(std::equal(expected.begin(), expected.end(), exact.begin())) << "path " << path << ": " << text;
                EXPECT_EQ(Bytes(exact.begin() + m, exact.end()), Bytes(40, 0xA5)) << "written past the count: " << text;
            }

            Bytes inPlace(text.begin(), text.end());
            ASSERT_EQ(unescapeInto(reinterpret_cast<const char*>(inPlace.data()), n, inPlace.data()), expected.size());
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), inPlace.begin())) << "in place: " << text;
        }
    }
    forceBelowAvx2(false);
    forceScalarPaths(false);
}

// The counting tells whether every tag has the common form, which the
// counted decoding then does not check again.
TEST(ByteText, CountNotesTheCommonForm) {
    if (!useSsse3()) GTEST_SKIP() << "the scalar path does not note it";
    std::mt19937 rng(29);
    const std::string velmor = encode(randomBytes(rng, 2000));
    EXPECT_TRUE(countUnescaped(velmor.data(), uint32_t(velmor.size())).commonForm);
    std::string other = velmor;
    other.insert(1000, "<bd:65>");
    UnescapedCount count = countUnescaped(other.data(), uint32_t(other.size()));
    EXPECT_FALSE(count.commonForm);
    Bytes out(count.length);
    unescapeCounted(other.data(), uint32_t(other.size()), count, out.data());
    EXPECT_EQ(out, referenceDecode(other));
}

TEST(ByteText, DecodesInPlace) {
    std::mt19937 rng(3);
    for (int round = 0; round < 1000; ++round) {
        Bytes b = randomBytes(rng, rng() % 200);
        std::string text = (round & 1) ? encode(b) : std::string(b.begin(), b.end());
        Bytes expected = referenceDecode(text);
        std::vector<uint8_t> buffer(text.begin(), text.end());
        uint32_t n = unescapeInto(reinterpret_cast<const char*>(buffer.data()), uint32_t(buffer.size()), buffer.data());
        ASSERT_EQ(n, expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin()));
    }
}

TEST(ByteText, EscapeIntoWritesExactlyTheCountedLength) {
    std::mt19937 rng(5);
    for (int round = 0; round < 500; ++round) {
        Bytes b = randomBytes(rng, rng() % 100);
        uint64_t n = escapedLength(b.data(), uint32_t(b.size()));
        // A guard area after the counted length must stay untouched.
        std::vector<char> out(size_t(n) + 16, '#');
        char* end = escapeInto(b.data(), uint32_t(b.size()), out.data());
        EXPECT_EQ(uint64_t(end - out.data()), n);
        EXPECT_EQ(std::string(out.data() + n, 16), std::string(16, '#'));
    }
}

bool refuseAll(uint64_t) { return false; }

TEST(ByteText, FailedConversionsHoldNothing) {
    CByteText t;
    ASSERT_EQ(t.toText(reinterpret_cast<const uint8_t*>("ab"), 2), 1);
    EXPECT_EQ(t.getLength(), 2);
    CByteText::setAllocGate(refuseAll);
    EXPECT_EQ(t.fromText("ab", 2), 0);
    EXPECT_EQ(t.getLength(), -1);
    EXPECT_EQ(t.getText(), nullptr);
    EXPECT_EQ(t.toText(reinterpret_cast<const uint8_t*>("ab"), 2), 0);
    EXPECT_EQ(t.getLength(), -1);
    EXPECT_EQ(t.fromText("", 0), 0);
    CByteText::setAllocGate(nullptr);
    EXPECT_EQ(t.fromText("ab", 2), 1);
    t.clear();
    EXPECT_EQ(t.getLength(), -1);
    EXPECT_EQ(t.getBytes(), nullptr);
}

// 600 MiB of zero bytes would need 4.2 GB of text: more than a 32-bit length
// holds. The text must be refused before anything is allocated or written.
TEST(ByteText, TextTooLongForItsLengthIsRefused) {
    const uint32_t count = 613566757u;  // 7 x count + 1 wraps 32 bits
    void* zeros = mmap(nullptr, count, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(zeros, MAP_FAILED);
    const uint8_t* bytes = static_cast<const uint8_t*>(zeros);
    EXPECT_EQ(escapedLength(bytes, count), 7ull * count);
    CByteText t;
    EXPECT_EQ(t.toText(bytes, count), 0);
    EXPECT_EQ(t.getLength(), -1);
    munmap(zeros, count);
}

}  // namespace

// The escaped text of bytes read in spans of 1, 3 and 64 bytes is the text
// of the same bytes in one block: each byte's escape stands alone.
TEST(ByteTextSpans, EscapingAcrossSpanBordersEqualsOneBlock) {
    std::mt19937 rng(41);
    std::vector<uint8_t> bytes(5000);
    for (auto& b : bytes) b = uint8_t(rng() % 4 == 0 ? '\\' : rng());
    const uint64_t whole = escapedLength(bytes.data(), uint32_t(bytes.size()));
    std::string expected(size_t(whole), '\0');
    escapeInto(bytes.data(), uint32_t(bytes.size()), &expected[0]);
    for (size_t span : {size_t(1), size_t(3), size_t(64)}) {
        CMemorySpans spans(bytes, span);
        for (uint64_t first : {uint64_t(0), uint64_t(7)}) {
            const uint64_t count = bytes.size() - first - 5;
            const uint64_t length = escapedLength(spans, first, count);
            ASSERT_EQ(length, escapedLength(bytes.data() + first, uint32_t(count))) << span;
            std::string text(size_t(length), '\0');
            char* end = escapeInto(spans, first, count, &text[0]);
            ASSERT_EQ(size_t(end - &text[0]), text.size());
            std::string want(size_t(length), '\0');
            escapeInto(bytes.data() + first, uint32_t(count), &want[0]);
            ASSERT_EQ(text, want) << span << " " << first;
        }
    }
}
