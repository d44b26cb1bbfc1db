// Find All's search part: every non-overlapping hit over spans of any length
// (hits straddling borders, slices and carries), with and without case,
// against a plain model; a million hits counted exactly; Cancel.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "base/Spans.h"
#include "tools/FindAllScan.h"

namespace {

// The rule itself: compare at every offset, skip behind each hit.
std::vector<uint64_t> model(const std::vector<uint8_t>& doc, const std::string& pattern, bool matchCase) {
    std::vector<uint64_t> out;
    const size_t len = pattern.size();
    auto fold = [&](uint8_t c) { return matchCase ? c : uint8_t(c >= 'A' && c <= 'Z' ? c + 32 : c); };
    for (size_t p = 0; p + len <= doc.size();) {
        size_t i = 0;
        while (i < len && fold(doc[p + i]) == fold(uint8_t(pattern[i]))) ++i;
        if (i == len) {
            out.push_back(p);
            p += len;
        } else {
            ++p;
        }
    }
    return out;
}

std::vector<uint64_t> listed(const CHitList& hits) {
    std::vector<uint64_t> out;
    for (size_t i = 0; i < hits.stored(); ++i) out.push_back(hits.at(i));
    return out;
}

}  // namespace

TEST(FindAll, HitsOverSpansOfEveryLengthMatchTheModel) {
    std::mt19937 rng(7);
    std::vector<uint8_t> doc(5000);
    for (auto& b : doc) b = "abAB"[rng() % 4];
    const struct {
        std::string pattern;
        bool matchCase;
    } cases[] = {{"a", true}, {"ab", true}, {"aba", true}, {"AbA", false}, {"aaaa", false}, {"abABab", true},
                 {"bbbbbbbbbbbbbbbbbbbb", false}, {std::string(4999, 'a'), false}};
    for (const auto& c : cases) {
        const auto expected = model(doc, c.pattern, c.matchCase);
        CSearcher searcher(reinterpret_cast<const uint8_t*>(c.pattern.data()), uint32_t(c.pattern.size()), c.matchCase);
        for (size_t spanLength : {size_t(1), size_t(2), size_t(3), size_t(7), size_t(64), SIZE_MAX}) {
            CMemorySpans spans(doc, spanLength);
            CHitList hits;
            ASSERT_TRUE(findall::findAll(spans, searcher, hits));
            EXPECT_EQ(hits.count(), expected.size()) << c.pattern << " spans of " << spanLength;
            EXPECT_EQ(listed(hits), expected) << c.pattern << " spans of " << spanLength;
            EXPECT_EQ(hits.patternLength(), c.pattern.size());
        }
    }
}

TEST(FindAll, AHitAcrossSlicesAndALongRunOfCandidates) {
    // Slices of kSlice bytes cut a span: a hit over the cut, and hits that
    // begin in the carried bytes right after the previous hit's end.
    std::vector<uint8_t> doc(findall::kSlice * 2 + 100, 'x');
    const uint64_t cut = findall::kSlice;
    for (uint64_t at : {cut - 2, cut - 5 - 1000, cut + 1 + 7}) std::memcpy(&doc[at], "QRST", 4);
    CSearcher searcher(reinterpret_cast<const uint8_t*>("QRST"), 4, true);
    CMemorySpans spans(doc);
    CHitList hits;
    ASSERT_TRUE(findall::findAll(spans, searcher, hits));
    EXPECT_EQ(listed(hits), (std::vector<uint64_t>{cut - 1005, cut - 2, cut + 8}));
    std::vector<uint8_t> xs(3 * findall::kSlice / 2, 'x');
    CSearcher xx(reinterpret_cast<const uint8_t*>("xxx"), 3, true);
    CMemorySpans all(xs, 1000003);
    ASSERT_TRUE(findall::findAll(all, xx, hits));
    EXPECT_EQ(hits.count(), xs.size() / 3);
    for (size_t i : {size_t(0), size_t(349525), size_t(349526), hits.stored() - 1}) EXPECT_EQ(hits.at(i), 3 * i);
}

TEST(FindAll, AMillionHitsCountedExactlyPastTheKeptOnesAndCancel) {
    // 1,000,000 hits of "AB" (any case) every 7 bytes in 7 MB; a list that
    // keeps only 1000 offsets still counts every hit.
    std::vector<uint8_t> doc(7000000, '.');
    for (size_t i = 3; i + 2 <= doc.size(); i += 7) doc[i] = 'a', doc[i + 1] = (i / 7) % 2 ? 'B' : 'b';
    CSearcher searcher(reinterpret_cast<const uint8_t*>("Ab"), 2, false);
    CMemorySpans spans(doc, 65536);
    CHitList hits;
    ASSERT_TRUE(findall::findAll(spans, searcher, hits));
    EXPECT_EQ(hits.count(), 1000000u);
    EXPECT_TRUE(hits.complete());
    EXPECT_EQ(hits.at(0), 3u);
    EXPECT_EQ(hits.at(hits.stored() - 1), 3u + 7u * 999999u);
    EXPECT_EQ(hits.caption(), "1.000.000 hits");

    CHitList few(1, 1000);
    ASSERT_TRUE(findall::findAll(spans, searcher, few));
    EXPECT_EQ(few.count(), 1000000u);
    EXPECT_EQ(few.stored(), 1000u);
    EXPECT_TRUE(few.exact());

    uint64_t calls = 0;
    std::vector<uint8_t> large(findall::kSlice * 3, 'a');
    CMemorySpans largeSpans(large);
    EXPECT_FALSE(findall::findAll(largeSpans, searcher, hits, [&](uint64_t done, uint64_t total) {
        EXPECT_EQ(total, large.size());
        EXPECT_EQ(done, findall::kSlice * ++calls);
        return calls < 2;
    }));
    EXPECT_EQ(calls, 2u);
}
