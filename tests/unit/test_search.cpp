// The search core against comparing at every candidate: every start and
// length on small random documents, matches across the 16- and 32-byte
// blocks and in the last bytes, folding, long repetitive patterns, and the
// vector and scalar paths alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/Spans.h"
#include "document/Document.h"
#include "reference/SearchReference.h"
#include "tools/Search.h"
#include "base/Simd.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

uint32_t fwd(const Bytes& d, uint32_t start, const Bytes& p, bool mc) {
    return searchForward(d.data(), uint32_t(d.size()), start, p.data(), uint32_t(p.size()), mc);
}
uint32_t bwd(const Bytes& d, uint32_t start, const Bytes& p, bool mc) {
    return searchBackward(d.data(), uint32_t(d.size()), start, p.data(), uint32_t(p.size()), mc);
}

// The widest vector path the processor has (AVX2 where it is there), the
// one below it (SSE2) and the scalar one.
enum class Path { Widest, BelowAvx2, Scalar };

class SearchPaths : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override {
        forceScalarPaths(GetParam() == Path::Scalar);
        forceBelowAvx2(GetParam() == Path::BelowAvx2);
    }
    void TearDown() override {
        forceScalarPaths(false);
        forceBelowAvx2(false);
    }
};

TEST_P(SearchPaths, EdgeCases) {
    const Bytes doc = bytesOf("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxq");  // 'q' only in the last byte
    const uint32_t L = uint32_t(doc.size());
    EXPECT_EQ(fwd(doc, 0, bytesOf("q"), true), L - 1);
    EXPECT_EQ(bwd(doc, L, bytesOf("q"), true), L - 1);       // from the end slot
    EXPECT_EQ(bwd(doc, L - 1, bytesOf("q"), true), kNotFound); // must end before start
    EXPECT_EQ(bwd(doc, 0xFFFFFFF0u, bytesOf("q"), true), L - 1); // start above the end: clamped
    EXPECT_EQ(fwd(doc, 0, bytesOf("qx"), true), kNotFound);    // would reach the end slot
    EXPECT_EQ(fwd(doc, 0, Bytes(L + 1, 'x'), true), kNotFound);
    EXPECT_EQ(fwd(doc, L, bytesOf("q"), true), kNotFound);
    EXPECT_EQ(fwd(doc, 0xFFFFFFFFu, bytesOf("q"), true), kNotFound);
    EXPECT_EQ(bwd(doc, 0, bytesOf("x"), true), kNotFound);
    EXPECT_EQ(fwd(doc, 0, Bytes(), true), kNotFound);
    EXPECT_EQ(fwd(Bytes(), 0, bytesOf("a"), true), kNotFound);

    const Bytes zeros = {1, 0, 2, 0, 0, 3};
    EXPECT_EQ(fwd(zeros, 0, Bytes{0, 0}, true), 3u);
    EXPECT_EQ(fwd(bytesOf("xxABxx"), 0, bytesOf("ab"), true), kNotFound);
    EXPECT_EQ(fwd(bytesOf("xxABxx"), 0, bytesOf("ab"), false), 2u);
    EXPECT_EQ(fwd(bytesOf("xxabxx"), 0, bytesOf("AB"), false), 2u);
    // Only A..Z fold: '@' and '`', '[' and '{', 0xC0 and 0xE0 stay apart.
    for (auto pair : {std::pair<uint8_t, uint8_t>{'@', '`'}, {'[', '{'}, {0xC0, 0xE0}, {'^', '~'}}) {
        EXPECT_EQ(fwd(Bytes{'z', pair.first, 'z'}, 0, Bytes{pair.second}, false), kNotFound);
        EXPECT_EQ(fwd(Bytes{'z', pair.second, 'z'}, 0, Bytes{pair.first}, false), kNotFound);
        EXPECT_EQ(fwd(Bytes(40, pair.first), 0, Bytes{pair.second, pair.second}, false), kNotFound);
    }
    // UTF-16 "AB" and its lower-case form.
    const Bytes wide = {'A', 0, 'B', 0};
    EXPECT_EQ(fwd(Bytes{'x', 'a', 0, 'b', 0}, 0, wide, false), 1u);
    EXPECT_EQ(fwd(Bytes{'x', 'a', 0, 'b', 0}, 0, wide, true), kNotFound);
    // Overlapping occurrences: each start is found in turn.
    const Bytes aaaa = bytesOf("aaaa");
    EXPECT_EQ(fwd(aaaa, 0, bytesOf("aa"), true), 0u);
    EXPECT_EQ(fwd(aaaa, 2, bytesOf("aa"), true), 2u);
    EXPECT_EQ(fwd(aaaa, 3, bytesOf("aa"), true), kNotFound);
}

TEST_P(SearchPaths, EveryStartAndLengthAgreesWithTheReference) {
    std::mt19937 rng(1 + unsigned(GetParam()));
    for (int round = 0; round < 400; ++round) {
        // Small alphabets make many near-matches; sizes cross the blocks.
        const int alphabet = 2 + int(rng() % 3);
        Bytes doc(rng() % 301);
        for (auto& b : doc) b = uint8_t("aAb\0"[rng() % alphabet]);
        const bool mc = rng() & 1;
        const uint32_t len = 1 + rng() % 6;
        Bytes pat(len);
        // Half the patterns are taken from the document, the rest random.
        if (doc.size() >= len && (rng() & 1)) {
            uint32_t from = rng() % uint32_t(doc.size() - len + 1);
            pat.assign(doc.begin() + from, doc.begin() + from + len);
        } else {
            for (auto& b : pat) b = uint8_t("aAb\0"[rng() % alphabet]);
        }
        for (uint32_t start = 0; start <= doc.size() + 1; ++start) {
            ASSERT_EQ(fwd(doc, start, pat, mc), referenceForward(doc, start, pat, mc)) << round << " " << start;
            ASSERT_EQ(bwd(doc, start, pat, mc), referenceBackward(doc, start, pat, mc)) << round << " " << start;
        }
    }
}

TEST_P(SearchPaths, SingleMatchAtEveryPositionOfALargerDocument) {
    // A lone match at each offset of 200 bytes, with a pattern of 1..40
    // bytes: covers every block boundary and the tails.
    std::mt19937 rng(9);
    for (uint32_t len : {1u, 2u, 3u, 4u, 15u, 16u, 17u, 33u, 40u}) {
        Bytes pat(len);
        for (auto& b : pat) b = uint8_t('A' + rng() % 26);
        for (uint32_t at = 0; at + len <= 200; at += (len > 4 ? 3 : 1)) {
            Bytes doc(200, 'z');
            std::copy(pat.begin(), pat.end(), doc.begin() + at);
            Bytes lower = pat;
            for (auto& b : lower) b = uint8_t(b + 32);
            EXPECT_EQ(fwd(doc, 0, pat, true), at);
            EXPECT_EQ(fwd(doc, 0, lower, false), at);
            EXPECT_EQ(fwd(doc, 0, lower, true), kNotFound);
            EXPECT_EQ(bwd(doc, 200, pat, true), at);
            EXPECT_EQ(bwd(doc, 200, lower, false), at);
            EXPECT_EQ(bwd(doc, at + len - 1, pat, true), kNotFound);
        }
    }
}

TEST_P(SearchPaths, LongRepetitivePatternsStayLinearAndExact) {
    // 'a' x 64 + 'b' in a long run of 'a' with the only match at the end:
    // comparing at every candidate would verify 64 bytes at each offset.
    Bytes doc(1 << 20, 'a');
    Bytes pat(64, 'a');
    pat.push_back('b');
    doc[doc.size() - 1] = 'b';
    const uint32_t L = uint32_t(doc.size());
    EXPECT_EQ(fwd(doc, 0, pat, true), L - 65);
    EXPECT_EQ(fwd(doc, 5, pat, false), L - 65);
    Bytes front = pat;
    std::reverse(front.begin(), front.end());  // 'b' then 64 'a'
    Bytes doc2(1 << 20, 'a');
    doc2[0] = 'b';
    EXPECT_EQ(bwd(doc2, L, front, true), 0u);
    EXPECT_EQ(bwd(doc2, L, front, false), 0u);
    // Both filter bytes pass everywhere and every check fails in the middle.
    Bytes middle(32, 'a');
    middle.push_back('b');
    middle.insert(middle.end(), 32, 'a');
    Bytes doc3(1 << 20, 'a');
    std::copy(middle.begin(), middle.end(), doc3.end() - 65);
    EXPECT_EQ(fwd(doc3, 0, middle, true), L - 65);
    Bytes doc4(1 << 20, 'a');
    std::copy(middle.begin(), middle.end(), doc4.begin() + 1);
    EXPECT_EQ(bwd(doc4, L, middle, false), 1u);
    // Repetitive patterns with near-misses everywhere, against the reference.
    std::mt19937 rng(4);
    for (int round = 0; round < 40; ++round) {
        Bytes d(3000 + rng() % 2000, 'a');
        for (int k = 0; k < 8; ++k) d[rng() % d.size()] = uint8_t("bA"[rng() & 1]);
        Bytes p(33 + rng() % 50, 'a');
        p[rng() % p.size()] = uint8_t("bA"[rng() & 1]);
        const bool mc = rng() & 1;
        uint32_t start = uint32_t(rng() % d.size());
        EXPECT_EQ(fwd(d, start, p, mc), referenceForward(d, start, p, mc));
        EXPECT_EQ(bwd(d, start, p, mc), referenceBackward(d, start, p, mc));
    }
}

// forwardAll against forward called again from the end of each hit: small
// alphabets (overlapping candidates in every block), patterns shorter and
// longer than a block, long repetitive ones that go linear, a limit on the
// first byte of a hit and lists with little room.
TEST_P(SearchPaths, AllHitsInOneScanAgreeWithOneSearchPerHit) {
    std::mt19937 rng(11 + unsigned(GetParam()));
    for (int round = 0; round < 1500; ++round) {
        const int alphabet = 1 + int(rng() % 3);
        const bool repetitive = round % 10 == 0;
        Bytes doc(repetitive ? 5000 : rng() % 400);
        for (auto& b : doc) b = repetitive ? 'a' : uint8_t("aAb"[rng() % alphabet]);
        const uint32_t len = repetitive ? 33 + rng() % 40 : 1 + rng() % (round % 3 == 0 ? 40 : 5);
        Bytes pat(len);
        for (auto& b : pat) b = repetitive ? 'a' : uint8_t("aAb"[rng() % alphabet]);
        if (repetitive) {
            // Every offset passes the filter and fails half way: the scan
            // goes on with the linear matcher.
            pat[1 + rng() % (len - 2)] = uint8_t("bA"[rng() & 1]);
            for (int k = 0; k < 8; ++k) doc[rng() % doc.size()] = uint8_t("bA"[rng() & 1]);
            for (int k = 0; k < 3; ++k) std::copy(pat.begin(), pat.end(), doc.begin() + rng() % (doc.size() - len));
        }
        const bool mc = rng() & 1;
        const uint32_t L = uint32_t(doc.size());
        const uint32_t start = rng() % (L + 2);
        const uint32_t high = rng() % 4 == 0 ? rng() % (L + 1) : 0xFFFFFFFFu;
        const uint32_t room = rng() % 3 == 0 ? 1 + rng() % 4 : 100000;
        CSearcher searcher(pat.data(), len, mc);
        std::vector<uint32_t> want;
        for (uint32_t pos = start; want.size() < room;) {
            uint32_t hit = searcher.forward(doc.data(), L, pos);
            if (hit == kNotFound || hit > high) break;
            want.push_back(hit);
            pos = hit + len;
        }
        std::vector<uint32_t> got(room + 1, 0xEEEEEEEEu);
        uint32_t resume = 0;
        const uint32_t n = searcher.forwardAll(doc.data(), L, start, high, got.data(), room, &resume);
        ASSERT_EQ(n, want.size()) << round;
        ASSERT_EQ(got[n], 0xEEEEEEEEu) << round;
        got.resize(n);
        ASSERT_EQ(got, want) << round;
        if (n == room) {
            ASSERT_EQ(resume, want.back() + len) << round;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(VectorAndScalar, SearchPaths, ::testing::Values(Path::Widest, Path::BelowAvx2, Path::Scalar),
                         [](const auto& info) {
                             return info.param == Path::Scalar ? "Scalar" : info.param == Path::Widest ? "Widest" : "Sse2";
                         });

TEST(SearchDocument, SearchesTheDocumentWithoutItsEndSlot) {
    CDocument doc;
    EXPECT_EQ(searchDocument(doc, 0, true, 1, reinterpret_cast<const uint8_t*>("a"), true), kNoHit);
    ASSERT_EQ(doc.create(4), 1);  // three bytes and the end slot, all zero
    doc.write(0, 3, "abc");
    const uint8_t c = 'c', zero = 0;
    EXPECT_EQ(searchDocument(doc, 0, true, 1, &c, true), 2u);
    EXPECT_EQ(searchDocument(doc, 3, true, 1, &c, false), 2u);
    EXPECT_EQ(searchDocument(doc, 0, true, 1, &zero, true), kNoHit);  // the end slot's byte
    EXPECT_EQ(searchDocument(doc, 4, true, 1, &zero, false), kNoHit);
}

// The span searches against the reference over the same bytes cut into
// spans of 1, 2, 3 and 7 bytes and left whole: every hit straddling borders
// is found, forward and backward, with and without case, and lastStart
// bounds the forward one.
TEST(SearchSpans, AgreeWithTheReferenceAtEverySpanBorder) {
    std::mt19937 rng(5);
    for (int round = 0; round < 3000; ++round) {
        Bytes doc(rng() % 60), pat(1 + rng() % 5);
        for (auto& b : doc) b = uint8_t("aAb"[rng() % 3]);
        for (auto& b : pat) b = uint8_t("aAb"[rng() % 3]);
        const bool mc = rng() & 1;
        const uint32_t start = uint32_t(rng() % (doc.size() + 2));
        CSearcher searcher(pat.data(), uint32_t(pat.size()), mc);
        const uint32_t f = referenceForward(doc, start, pat, mc), b = referenceBackward(doc, start, pat, mc);
        const uint64_t wantF = f == 0xFFFFFFFFu ? kNoHit : f, wantB = b == 0xFFFFFFFFu ? kNoHit : b;
        const uint64_t bound = rng() % (doc.size() + 1);
        const uint64_t wantBounded = wantF != kNoHit && wantF <= bound ? wantF : kNoHit;
        for (size_t span : {size_t(1), size_t(2), size_t(3), size_t(7), SIZE_MAX}) {
            CMemorySpans spans(doc, span);
            ASSERT_EQ(searchSpansForward(spans, start, searcher), wantF) << round << " span " << span;
            ASSERT_EQ(searchSpansBackward(spans, start, searcher), wantB) << round << " span " << span;
            ASSERT_EQ(searchSpansForward(spans, start, searcher, bound), wantBounded) << round << " span " << span;
        }
    }
}

TEST(SearchSpans, AHitStraddlingSpansOfOneByte) {
    const Bytes doc = bytesOf("xxxxneedlexxxx");
    const Bytes pat = bytesOf("NEEDLE");
    CSearcher searcher(pat.data(), uint32_t(pat.size()), false);
    CMemorySpans spans(doc, 1);
    EXPECT_EQ(searchSpansForward(spans, 0, searcher), 4u);
    EXPECT_EQ(searchSpansForward(spans, 5, searcher), kNoHit);
    EXPECT_EQ(searchSpansBackward(spans, doc.size(), searcher), 4u);
    EXPECT_EQ(searchSpansBackward(spans, 9, searcher), kNoHit);  // would end past the start
    EXPECT_EQ(searchSpansBackward(spans, 10, searcher), 4u);
}

// Backwards down to a first start (a selection's): a hit beginning there is
// found, one before it is not, and nothing before it is read (a reader that
// fails the test below it; windows of 1 MiB walk more than one).
TEST(SearchSpans, BackwardStopsAtItsFirstStart) {
    Bytes doc(3u << 20, 'x');
    const Bytes pat = bytesOf("ab");
    std::copy(pat.begin(), pat.end(), doc.begin() + 100);
    std::copy(pat.begin(), pat.end(), doc.begin() + 200);
    struct Guarded : CMemorySpans {
        Guarded(const Bytes& b, uint64_t floor) : CMemorySpans(b, 4096), floor(floor) {}
        bool visitSpans(uint64_t first, uint64_t last, SpanVisit visit, void* context) const override {
            EXPECT_GE(first, floor);
            return CMemorySpans::visitSpans(first, last, visit, context);
        }
        uint64_t floor;
    };
    CSearcher searcher(pat.data(), 2, true);
    for (uint64_t first : {0, 100, 101, 200, 201}) {
        Guarded spans(doc, first);
        EXPECT_EQ(searchSpansBackward(spans, doc.size(), searcher, first), first <= 200 ? 200 : kNoHit) << first;
        EXPECT_EQ(searchSpansBackward(spans, 200, searcher, first), first <= 100 ? 100 : kNoHit) << first;
        CMemorySpans whole(doc, doc.size());  // one span: searched in place
        EXPECT_EQ(searchSpansBackward(whole, doc.size(), searcher, first), first <= 200 ? 200 : kNoHit) << first;
        EXPECT_EQ(searchSpansBackward(whole, 200, searcher, first), first <= 100 ? 100 : kNoHit) << first;
    }
}

// A hit just below the start (the next one of an upward Replace All) is
// found reading about the distance to it, not a whole window.
TEST(SearchSpans, BackwardReadsLittleForANearHit) {
    Bytes doc(8u << 20, 'x');
    const Bytes pat = bytesOf("ab");
    struct Counted : CMemorySpans {
        explicit Counted(const Bytes& b) : CMemorySpans(b, 4096) {}
        // Counts the bytes handed to the visitor (the spans it was shown).
        bool visitSpans(uint64_t first, uint64_t last, SpanVisit visit, void* context) const override {
            struct Relay {
                SpanVisit visit;
                void* context;
                uint64_t* read;
            } relay = {visit, context, &read};
            return CMemorySpans::visitSpans(first, last, [](void* c, const uint8_t* data, size_t n) {
                Relay& r = *static_cast<Relay*>(c);
                *r.read += n;
                return r.visit(r.context, data, n);
            }, &relay);
        }
        mutable uint64_t read = 0;
    };
    CSearcher searcher(pat.data(), 2, true);
    for (uint64_t distance : {10, 3000, 40000, 3000000}) {
        const uint64_t start = doc.size() - 100, at = start - distance;
        std::copy(pat.begin(), pat.end(), doc.begin() + at);
        Counted spans(doc);
        EXPECT_EQ(searchSpansBackward(spans, start, searcher, 0), at) << distance;
        EXPECT_LE(spans.read, 2 * distance + 16384) << distance;
        std::fill(doc.begin() + at, doc.begin() + at + 2, 'x');
    }
}

// The progress callback of the span searches: called once per slice with
// growing done below the constant total; a search with it gives what one
// without it gives, also for hits across the borders of its slices inside
// one span; false stops the search with kSearchCancelled, which is not kNoHit.
struct ProgressLog {
    std::vector<uint64_t> done;
    uint64_t total = 0;
    int stopAt = -1;  // the call that returns false
    SearchProgress callback() {
        return [this](uint64_t d, uint64_t t) {
            if (!done.empty()) {
                EXPECT_GT(d, done.back());
                EXPECT_EQ(t, total);
            }
            EXPECT_LE(d, t);
            total = t;
            done.push_back(d);
            return int(done.size()) - 1 != stopAt;
        };
    }
};

TEST(SearchProgress, HitsAtSliceBordersAreFoundAsWithoutProgress) {
    const uint64_t n = 3 * kSearchSlice + 12345;
    Bytes doc(n, 'x');
    const Bytes pat = bytesOf("needle");
    CSearcher searcher(pat.data(), uint32_t(pat.size()), true);
    for (size_t span : {size_t(65536), size_t(100003), SIZE_MAX}) {
        CMemorySpans spans(doc, span);
        for (uint64_t border : {kSearchSlice, 2 * kSearchSlice}) {
            for (uint64_t back = 0; back <= pat.size(); ++back) {
                const uint64_t at = border - back;
                std::copy(pat.begin(), pat.end(), doc.begin() + at);
                ProgressLog f, b;
                EXPECT_EQ(searchSpansForward(spans, 0, searcher, kNoHit, f.callback()), at) << span << " " << at;
                EXPECT_EQ(searchSpansBackward(spans, n, searcher, 0, b.callback()), at) << span << " " << at;
                // In one span the slice that holds a hit's start finds it;
                // across spans it may be found in the span after a report.
                const size_t before = size_t(border / kSearchSlice - (back == 0 ? 0 : 1));
                if (span == SIZE_MAX)
                    EXPECT_EQ(f.done.size(), before) << at;
                else
                    EXPECT_LE(f.done.size(), before + 1) << span << " " << at;
                std::fill(doc.begin() + at, doc.begin() + at + pat.size(), 'x');
            }
        }
        // Absent: the callback sees every slice of the bytes searched.
        ProgressLog f, b, bounded;
        EXPECT_EQ(searchSpansForward(spans, 100, searcher, kNoHit, f.callback()), kNoHit);
        EXPECT_EQ(f.total, n - 100);
        EXPECT_EQ(f.done.size(), size_t(3));
        EXPECT_EQ(searchSpansBackward(spans, n - 50, searcher, 7, b.callback()), kNoHit);
        EXPECT_EQ(b.total, n - 57);
        // Backward windows grow from 4 KiB: the last slice may end the
        // search before its report is due.
        EXPECT_GE(b.done.size(), size_t(2));
        EXPECT_LE(b.done.size(), size_t(3));
        EXPECT_EQ(searchSpansForward(spans, 0, searcher, 2 * kSearchSlice, bounded.callback()), kNoHit);
        EXPECT_EQ(bounded.total, 2 * kSearchSlice + pat.size());
    }
}

TEST(SearchProgress, FalseStopsTheSearchAsCancelledNotAsNotFound) {
    const uint64_t n = 4 * kSearchSlice;
    Bytes doc(n, 0);
    const Bytes pat = bytesOf("ab");
    // One before the first report, two after it (the spans of 4 KiB report
    // at the end of the span that crosses a slice).
    for (uint64_t at : {uint64_t(100), kSearchSlice + 9000, n - 100}) std::copy(pat.begin(), pat.end(), doc.begin() + at);
    CSearcher searcher(pat.data(), 2, true);
    for (size_t span : {size_t(4096), SIZE_MAX}) {
        CMemorySpans spans(doc, span);
        ProgressLog f, b, bounded, early, all;
        f.stopAt = b.stopAt = bounded.stopAt = early.stopAt = 0;
        EXPECT_EQ(searchSpansForward(spans, 200, searcher, kNoHit, f.callback()), kSearchCancelled) << span;
        EXPECT_EQ(f.done.size(), 1u);
        EXPECT_EQ(searchSpansBackward(spans, n - 200, searcher, 0, b.callback()), kSearchCancelled) << span;
        EXPECT_EQ(b.done.size(), 1u);
        EXPECT_EQ(searchSpansForward(spans, 200, searcher, n - 50, bounded.callback()), kSearchCancelled) << span;
        // A hit before the first report comes back; the callback is not asked.
        EXPECT_EQ(searchSpansForward(spans, 0, searcher, kNoHit, early.callback()), 100u);
        EXPECT_TRUE(early.done.empty());
        // Stopping on a later call: the slices before it were searched.
        all.stopAt = 1;
        EXPECT_EQ(searchSpansForward(spans, kSearchSlice + 9100, searcher, kNoHit, all.callback()), kSearchCancelled);
        EXPECT_EQ(all.done.size(), 2u);
    }
    EXPECT_NE(kSearchCancelled, kNoHit);
    const uint8_t absent = 'q';
    ProgressLog down, up;
    down.stopAt = up.stopAt = 0;
    CMemorySpans spans(doc, 65536);
    EXPECT_EQ(searchDocument(spans, 0, true, 1, &absent, true, down.callback()), kSearchCancelled);
    EXPECT_EQ(searchDocument(spans, n, true, 1, &absent, false, up.callback()), kSearchCancelled);
    EXPECT_EQ(searchDocument(spans, 0, true, 1, &absent, true, [](uint64_t, uint64_t) { return true; }), kNoHit);
}

}  // namespace
