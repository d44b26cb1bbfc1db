// The replace plan and its commit through the document's replaceRanges, as
// the Replace dialog runs them, against the pass written as one removal and
// one insertion per hit: random documents over {a, A, b}, patterns and
// replacements shorter, equal, longer and empty, both directions, with and
// without a selection, both cases. Bytes, count and caret must agree. Plus
// the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/Spans.h"
#include "document/Document.h"
#include "document/PieceTree.h"
#include "reference/SearchReference.h"
#include "tools/ReplacePass.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes contents(const CDocument& d) {
    Bytes out(size_t(d.size()));
    EXPECT_EQ(d.read(0, out.size(), out.data()), out.size());
    return out;
}

struct Outcome {
    Bytes doc;
    uint64_t count;
    uint64_t caret;
};

// The way the Replace dialog runs it: plan over the document, then one
// change of it.
Outcome runPass(const Bytes& doc, const ReplaceRange& range, const Bytes& pat, const Bytes& repl, bool mc) {
    CDocument document;
    EXPECT_EQ(document.open(std::make_shared<CMemorySource>(doc)), 1);
    CReplacePlan plan;
    EXPECT_EQ(plan.make(document, range, pat.data(), uint32_t(pat.size()), uint32_t(repl.size()), mc),
              PlanResult::Done);
    EXPECT_FALSE(plan.wide());
    if (plan.count()) {
        EXPECT_EQ(document.replaceRanges(plan.hits(), uint32_t(plan.count()), pat.size(), repl.data(), repl.size()),
                  1);
    }
    EXPECT_EQ(document.size(), plan.newLength());
    return {contents(document), plan.count(), plan.caret()};
}

ReplaceRange noSelection(uint32_t caret, uint32_t docSize, bool down) { return {caret, docSize, false, down}; }

TEST(ReplacePass, Cases) {
    struct Case {
        const char* doc;
        ReplaceRange range;
        const char* pat;
        const char* repl;
        bool mc;
        const char* result;
        uint32_t count;
    } cases[] = {
        {"aaa", {0, 3, false, true}, "a", "ab", true, "ababab", 3},
        {"aAxa", {0, 4, false, true}, "a", "A", false, "AAxA", 3},
        {"aaa", {0, 3, false, true}, "a", "bb", true, "bbbbbb", 3},
        // Selection over the first two of three "ab" (offsets 0..3).
        {"ababab", {0, 3, true, true}, "ab", "c", true, "ccab", 2},
        // Selection over the last two, upwards: those two, the first stays.
        {"ababab", {2, 5, true, false}, "ab", "c", true, "abcc", 2},
        // The direction decides which overlapping occurrences are taken.
        {"aaaaa", {0, 5, false, true}, "aa", "x", true, "xxa", 2},
        {"aaaaa", {5, 5, false, false}, "aa", "x", true, "axx", 2},
        {"abab", {4, 4, false, false}, "ab", "c", true, "cc", 2},
        {"abab", {0, 4, false, false}, "ab", "c", true, "abab", 0},
        // An empty replacement deletes.
        {"xabyab", {0, 6, false, true}, "ab", "", true, "xy", 2},
        // Upwards with a selection: an occurrence that begins in it counts
        // even when it reaches past its end.
        {"zabz", {1, 1, true, false}, "ab", "Q", true, "zQz", 1},
        {"zabz", {2, 2, true, false}, "ab", "Q", true, "zabz", 0},
    };
    for (const Case& c : cases) {
        Outcome o = runPass(bytesOf(c.doc), c.range, bytesOf(c.pat), bytesOf(c.repl), c.mc);
        EXPECT_EQ(std::string(o.doc.begin(), o.doc.end()), c.result) << c.doc << " " << c.pat;
        EXPECT_EQ(o.count, c.count) << c.doc << " " << c.pat;
    }
    // The caret: on the last replacement made, in the new document.
    EXPECT_EQ(runPass(bytesOf("aaa"), {0, 3, false, true}, bytesOf("a"), bytesOf("ab"), true).caret, 4u);
    EXPECT_EQ(runPass(bytesOf("aaa"), {3, 3, false, false}, bytesOf("a"), bytesOf("ab"), true).caret, 0u);
}

TEST(ReplacePass, AgreesWithOneEditPerHit) {
    std::mt19937 rng(17);
    auto word = [&](size_t n) {
        Bytes w(n);
        for (auto& b : w) b = uint8_t("aAb"[rng() % 3]);
        return w;
    };
    for (int round = 0; round < 6000; ++round) {
        Bytes doc = word(rng() % 201);
        const uint32_t L = uint32_t(doc.size());
        Bytes pat = word(1 + rng() % 3);
        Bytes repl;
        switch (rng() % 4) {
        case 0: repl = word(pat.size() - 1); break;
        case 1: repl = word(pat.size()); break;
        case 2: repl = word(pat.size() + 1 + rng() % 3); break;
        default: break;  // empty
        }
        const bool mc = rng() & 1, down = rng() & 1, selection = L > 0 && (rng() & 1);
        ReplaceRange range;
        if (selection) {
            uint32_t a = rng() % L, b = rng() % L;
            range = {std::min(a, b), std::max(a, b), true, down};
        } else {
            range = noSelection(rng() % (L + 1), L, down);
        }
        ReferenceReplace ref = referenceReplace(doc, range.low, range.high, selection, down, pat, repl, mc);
        Outcome o = runPass(doc, range, pat, repl, mc);
        // The same plan over the document cut into spans: hits straddle
        // the borders.
        CReplacePlan whole;
        ASSERT_EQ(whole.make(doc.data(), L, range, pat.data(), uint32_t(pat.size()), uint32_t(repl.size()), mc),
                  PlanResult::Done);
        for (size_t span : {size_t(1), size_t(2), size_t(5)}) {
            CReplacePlan spanPlan;
            ASSERT_EQ(spanPlan.make(CMemorySpans(doc, span), range, pat.data(), uint32_t(pat.size()),
                                    uint32_t(repl.size()), mc),
                      PlanResult::Done);
            ASSERT_EQ(spanPlan.count(), ref.count) << round << " span " << span;
            ASSERT_TRUE(std::equal(spanPlan.hits(), spanPlan.hits() + spanPlan.count(), whole.hits()))
                << round << " span " << span;
            ASSERT_EQ(spanPlan.newLength(), uint32_t(ref.doc.size())) << round << " span " << span;
            if (ref.count) {
                ASSERT_EQ(spanPlan.caret(), ref.caret) << round;
            }
        }
        ASSERT_EQ(o.doc, ref.doc) << round;
        ASSERT_EQ(o.count, ref.count) << round;
        if (ref.count) {
            ASSERT_EQ(o.caret, ref.caret) << round;
        }
    }
}

bool refuseAll(uint64_t) { return false; }

TEST(ReplacePass, RefusalsChangeNothing) {
    const Bytes doc = bytesOf("abab");
    const Bytes pat = bytesOf("ab");
    CReplacePlan plan;
    // No list of hits: nothing found, nothing planned.
    CReplacePlan::setAllocGate(refuseAll);
    EXPECT_EQ(plan.make(doc.data(), 4, noSelection(0, 4, true), pat.data(), 2, 3, true), PlanResult::OutOfMemory);
    CReplacePlan::setAllocGate(nullptr);
    // An empty pattern plans nothing (the dialog refuses it before).
    EXPECT_EQ(plan.make(doc.data(), 4, noSelection(0, 4, true), pat.data(), 0, 3, true), PlanResult::Done);
    EXPECT_EQ(plan.count(), 0u);
    EXPECT_EQ(plan.make(nullptr, 0, noSelection(0, 0, true), pat.data(), 2, 3, true), PlanResult::Done);
    EXPECT_EQ(plan.count(), 0u);
}

// A document that cannot get the memory for the pass refuses all of it: its
// bytes stay, no step is recorded and no change reported. Few hits take room
// in the add buffer and tree nodes, many (kManyHits and more) only nodes.
// Given the memory, the same plan is taken.
TEST(ReplacePass, ADocumentWithoutMemoryRefusesTheWholePass) {
    const struct {
        const char* name;
        std::string doc;
        bool refuseRoom, refuseNodes;
    } cases[] = {
        {"few hits, no room for the bytes", "abab", true, false},
        {"few hits, no nodes", "abab", false, true},
        {"many hits, no nodes", "ab-ab-ab-ab-ab-ab-ab-ab-ab-ab-", false, true},
    };
    const Bytes pat = bytesOf("ab"), repl = bytesOf("xyz");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes doc = bytesOf(c.doc);
        CDocument document;
        ASSERT_EQ(document.open(std::make_shared<CMemorySource>(doc)), 1);
        int reports = 0;
        document.addListener([&](const DocumentChange&) { ++reports; });
        CReplacePlan plan;
        ASSERT_EQ(plan.make(document, noSelection(0, uint32_t(doc.size()), true), pat.data(), 2, 3, true),
                  PlanResult::Done);
        ASSERT_EQ(plan.count(), uint64_t(std::count(c.doc.begin(), c.doc.end(), 'a')));
        auto commit = [&] { return document.replaceRanges(plan.hits(), uint32_t(plan.count()), 2, repl.data(), 3); };
        pieces::setRoomGate(c.refuseRoom ? refuseAll : pieces::RoomGate(nullptr));
        pieces::setNodeGate(c.refuseNodes ? [] { return false; } : pieces::NodeGate(nullptr));
        const int done = commit();
        pieces::setRoomGate(nullptr);
        pieces::setNodeGate(nullptr);
        EXPECT_EQ(done, 0);
        EXPECT_EQ(contents(document), doc);
        EXPECT_FALSE(document.canUndo());
        EXPECT_FALSE(document.takeHistoryLost());
        EXPECT_EQ(reports, 0);

        ASSERT_EQ(commit(), 1);
        std::string want = c.doc;
        for (size_t at; (at = want.find("ab")) != std::string::npos;) want.replace(at, 2, "xyz");
        EXPECT_EQ(contents(document), bytesOf(want));
        EXPECT_EQ(document.size(), plan.newLength());
        EXPECT_EQ(reports, 1);
    }
}

// A pass planned in one block stays below kMaxBlockLength; the same pass
// over the document is not held there.
TEST(ReplacePass, ANewLengthPastTheOneBlockBoundIsRefused) {
    // 1 MiB of 'a', each replaced by 2047, 2048 or 2049 bytes: below 2 GiB,
    // exactly 2 GiB and past it.
    const uint32_t n = 1u << 20;
    static_assert(CReplacePlan::kMaxBlockLength == 2048ull << 20, "the bound of the cases below");
    Bytes doc(n, 'a');
    CDocument document;
    ASSERT_EQ(document.open(std::make_shared<CMemorySource>(doc)), 1);
    const uint8_t* a = reinterpret_cast<const uint8_t*>("a");
    const struct {
        uint32_t replaceLength;
        PlanResult inBlock;
    } cases[] = {{2047, PlanResult::Done}, {2048, PlanResult::TooLong}, {2049, PlanResult::TooLong}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replaceLength);
        CReplacePlan plan;
        EXPECT_EQ(plan.make(doc.data(), n, noSelection(0, n, true), a, 1, c.replaceLength, true), c.inBlock);
        EXPECT_EQ(plan.count(), c.inBlock == PlanResult::Done ? n : 0u);
        if (c.inBlock == PlanResult::Done) {
            EXPECT_EQ(plan.newLength(), uint64_t(n) * c.replaceLength);
        }
        CReplacePlan whole;
        EXPECT_EQ(whole.make(document, noSelection(0, n, true), a, 1, c.replaceLength, true), PlanResult::Done);
        EXPECT_EQ(whole.count(), n);
        EXPECT_EQ(whole.newLength(), uint64_t(n) * c.replaceLength);
    }
}

// A document past 4 GiB (zeros taking no memory): the hits, the new length
// and the caret keep all 64 bits, one hit straddling the 4 GiB mark, in
// both directions and within a selection, and the document takes the plan.
TEST(ReplacePass, HitsPastFourGiBKeepTheirOffsets) {
    const uint64_t g4 = uint64_t(1) << 32, size = g4 + 4096;
    const uint8_t pat[] = {'a', 'b'}, repl[] = {'x', 'y', 'z'};
    const uint64_t first = g4 - 1, last = size - 2;
    struct Case {
        ReplaceRange range;
        uint64_t caret;
    } cases[] = {
        {{g4 - 100, size, false, true}, last + 1},  // downwards from the caret
        {{g4 - 100, size - 1, true, true}, last + 1},
        {{first, last, true, false}, first},
    };
    for (const Case& c : cases) {
        CDocument doc;
        ASSERT_EQ(doc.open(std::make_shared<CZeroSource>(size)), 1);
        ASSERT_EQ(doc.write(first, 2, pat), 1);
        ASSERT_EQ(doc.write(last, 2, pat), 1);
        CReplacePlan plan;
        ASSERT_EQ(plan.make(doc, c.range, pat, 2, 3, true), PlanResult::Done);
        ASSERT_EQ(plan.count(), 2u);
        ASSERT_TRUE(plan.wide());
        EXPECT_EQ(plan.wideHits()[0], first);
        EXPECT_EQ(plan.wideHits()[1], last);
        EXPECT_EQ(plan.newLength(), size + 2);
        EXPECT_EQ(plan.caret(), c.caret);
        ASSERT_EQ(doc.replaceRanges(plan.wideHits(), plan.count(), 2, repl, 3), 1);
        EXPECT_EQ(doc.size(), size + 2);
        uint8_t got[4] = {};
        ASSERT_EQ(doc.read(first - 1, 4, got), 4u);
        EXPECT_EQ(std::string(got, got + 4), std::string("\0xyz", 4));
        ASSERT_EQ(doc.read(size - 2, 4, got), 4u);
        EXPECT_EQ(std::string(got, got + 4), std::string("\0xyz", 4));
    }
}

// The pass under a progress callback: the same hits as without it, done
// growing over the whole pass (also where hits lie closer than a slice, so
// that no single search reports), and false ends it Cancelled with no hits kept,
// in both directions, with and without a selection.
TEST(ReplacePass, ProgressReportsTheWholePassAndStopsItCancelled) {
    const uint64_t n = 5 * kSearchSlice + 77;
    Bytes bytes(n, 'x');
    const Bytes pat = bytesOf("ab");
    for (uint64_t at = 50; at + 2 <= n; at += 256 << 10) std::copy(pat.begin(), pat.end(), bytes.begin() + at);
    CMemorySpans spans(bytes, 65536);  // not one block: the span searches
    const ReplaceRange ranges[] = {{0, n, false, true}, {3000, n - 3000, true, true}, {n, n, false, false},
                                   {3000, n - 3000, true, false}, {n - 10, n, false, false}};
    for (const ReplaceRange& range : ranges) {
        CReplacePlan plain;
        ASSERT_EQ(plain.make(spans, range, pat.data(), 2, 3, true), PlanResult::Done);
        ASSERT_GT(plain.count(), 0u);
        std::vector<uint64_t> done;
        uint64_t total = 0;
        CReplacePlan watched;
        ASSERT_EQ(watched.make(spans, range, pat.data(), 2, 3, true,
                               [&](uint64_t d, uint64_t t) {
                                   if (!done.empty()) {
                                       EXPECT_GE(d, done.back());
                                   }
                                   EXPECT_LE(d, t);
                                   done.push_back(d);
                                   total = t;
                                   return true;
                               }),
                  PlanResult::Done);
        ASSERT_EQ(watched.count(), plain.count());
        for (uint64_t i = 0; i < plain.count(); ++i) ASSERT_EQ(watched.hit(i), plain.hit(i)) << i;
        EXPECT_EQ(watched.newLength(), plain.newLength());
        EXPECT_EQ(watched.caret(), plain.caret());
        const uint64_t pass = range.selection ? range.high + 2 - range.low : range.downwards ? n - range.low : range.low;
        EXPECT_EQ(total, pass) << range.low;
        EXPECT_GE(done.size(), size_t(pass / kSearchSlice)) << range.low;

        int calls = 0;
        CReplacePlan stopped;
        EXPECT_EQ(stopped.make(spans, range, pat.data(), 2, 3, true,
                               [&](uint64_t, uint64_t) { return ++calls < 2; }),
                  PlanResult::Cancelled);
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(stopped.count(), 0u);
    }
    // An absent pattern: the single search reports and stops.
    const Bytes none = bytesOf("zz");
    CReplacePlan plan;
    EXPECT_EQ(plan.make(spans, {0, n, false, true}, none.data(), 2, 1, true, [](uint64_t, uint64_t) { return false; }),
              PlanResult::Cancelled);
    EXPECT_EQ(plan.make(spans, {n, n, false, false}, none.data(), 2, 1, true, [](uint64_t, uint64_t) { return false; }),
              PlanResult::Cancelled);
}

}  // namespace
