// Compare's runs and counts against a byte-by-byte reference, for documents
// that differ in a table of ways, read in spans whose borders differ
// between the two, with the vector and the scalar loops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Spans.h"
#include "tools/CompareCore.h"
#include "tools/CompareScan.h"
#include "base/Simd.h"

using namespace compare;

namespace {

using Bytes = std::vector<uint8_t>;

// The runs by definition: position i differs when it is past the end of
// either document or the bytes there differ.
std::vector<compare::Run> referenceRuns(const Bytes& a, const Bytes& b) {
    // Runs come out in ascending order and never touch, because a differing byte that directly
    // follows the last run extends it. Both search loops in the test below depend on that order.
    std::vector<compare::Run> runs;
    const size_t longer = std::max(a.size(), b.size());
    for (size_t i = 0; i < longer; ++i) {
        // The size checks must stand before the byte comparison, since they keep the index inside
        // both vectors. With sizes 40 and 100, positions 40 to 99 differ without being read.
        bool d = i >= a.size() || i >= b.size() || a[i] != b[i];
        if (!d) continue;
        // start + length is the first position after the run, so differences at 15, 16 and 17 grow
        // one entry to {15, 3}, while one at 31 opens a new entry.
        if (!runs.empty() && runs.back().start + runs.back().length == i) ++runs.back().length;
        else runs.push_back({i, 1});
    }
    return runs;
}

struct Pair {
    const char* what;
    Bytes a, b;
};

// Neighbouring bytes differ, and the i >> 5 term keeps the pattern from repeating every 256 bytes:
// 7 * 256 wraps to 0, but the shift has added 8 by then.
Bytes pattern(size_t n, uint8_t seed) {
    Bytes v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(seed + i * 7 + (i >> 5));
    return v;
}

// Works on its own copy, so the caller's bytes stay as they are. XOR with a nonzero value is sure
// to change a byte, but an index listed twice would restore it. Each index must be below the size.
Bytes with(Bytes v, std::initializer_list<size_t> changed) {
    for (size_t i : changed) v[i] ^= 0x5A;
    return v;
}

std::vector<Pair> pairs() {
    const Bytes base = pattern(100, 3);
    Bytes run = base;
    // The complement never equals the original, so this is one unbroken run of 25 bytes, from 45
    // to 69.
    for (size_t i = 45; i < 70; ++i) run[i] = uint8_t(~run[i]);
    Bytes alternate = base;
    for (size_t i = 0; i < alternate.size(); i += 2) alternate[i] ^= 1;
    // Each entry aims at a different run shape. The scattered bytes join into four runs (15-17,
    // 31-32, 63-64, 80). Where the second is longer, the changed byte 39 merges with the missing
    // tail into one run of 61. 0xEE does not occur in the base, so the last entry is a single run
    // of 100.
    return {
        {"none", base, base},
        {"first byte", base, with(base, {0})},
        {"last byte", base, with(base, {99})},
        {"a run across span borders", base, run},
        {"single bytes here and there", base, with(base, {15, 16, 17, 31, 32, 63, 64, 80})},
        {"every other byte", base, alternate},
        {"the first longer", base, Bytes(base.begin(), base.begin() + 61)},
        {"the second longer, ending in a difference", with(Bytes(base.begin(), base.begin() + 40), {39}), base},
        {"one empty", Bytes(), base},
        {"both empty", Bytes(), Bytes()},
        {"all different", base, Bytes(base.size(), 0xEE)},
    };
}

class CompareTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { forceScalarPaths(GetParam()); }
    // The scalar switch outlives a test, so it is put back here, which also happens when an ASSERT
    // ends the test early.
    void TearDown() override { forceScalarPaths(false); }
};

}  // namespace

TEST_P(CompareTest, RunsAndCountsAgainstTheReference) {
    // Borders of 16 and 17 first meet again at 272, beyond these 100-byte documents, so the two
    // readers' spans stay out of step.
    const size_t spansA[] = {1, 3, 16, SIZE_MAX};
    const size_t spansB[] = {1, 5, 17, SIZE_MAX};
    for (const Pair& p : pairs()) {
        const std::vector<compare::Run> runs = referenceRuns(p.a, p.b);
        const uint64_t longer = std::max(p.a.size(), p.b.size());
        uint64_t bytes = 0;
        for (const compare::Run& r : runs) bytes += r.length;
        for (size_t sa : spansA)
            for (size_t sb : spansB) {
                SCOPED_TRACE(std::string(p.what) + ", spans of " + std::to_string(sa) + " and " + std::to_string(sb));
                CMemorySpans a(p.a, sa), b(p.b, sb);
                Counts counts;
                ASSERT_TRUE(countDifferences(a, b, &counts));
                EXPECT_EQ(counts.bytes, bytes);
                EXPECT_EQ(counts.runs, runs.size());
                // Goes one past the longer end, so that starting at the end and beyond it are
                // covered too, even for two empty documents.
                for (uint64_t from = 0; from <= longer + 1; ++from) {
                    // Next: the first run starting at or after from.
                    const compare::Run* next = nullptr;
                    // A run that began before from is skipped even if from lies inside it: with a
                    // run at 45 to 69, from 46 looks for a later one.
                    for (const compare::Run& r : runs)
                        if (r.start >= from) {
                            next = &r;
                            break;
                        }
                    compare::Run got;
                    Result result = nextRun(a, b, from, &got);
                    ASSERT_EQ(result, next ? Result::Found : Result::None) << "next from " << from;
                    if (next) {
                        EXPECT_EQ(got.start, next->start) << "next from " << from;
                        EXPECT_EQ(got.length, next->length) << "next from " << from;
                    }
                    // Previous: the last run starting before from.
                    const compare::Run* previous = nullptr;
                    // No break here: the runs ascend, so the last match is the nearest. A run
                    // containing from counts with its full length, so from 50 gives start 45,
                    // length 25.
                    for (const compare::Run& r : runs)
                        if (r.start < from) previous = &r;
                    result = previousRun(a, b, from, &got);
                    ASSERT_EQ(result, previous ? Result::Found : Result::None) << "previous from " << from;
                    if (previous) {
                        EXPECT_EQ(got.start, previous->start) << "previous from " << from;
                        EXPECT_EQ(got.length, previous->length) << "previous from " << from;
                    }
                    // The two readers swapped see the same runs.
                    ASSERT_EQ(nextRun(b, a, from, &got), next ? Result::Found : Result::None);
                    if (next) {
                        EXPECT_EQ(got.start, next->start);
                    }
                }
            }
    }
}

// Differences far apart in a few MiB: the vector loops' blocks, the
// backward pass's copied blocks and the progress steps all have borders.
TEST_P(CompareTest, FarApartInLargeDocuments) {
    const size_t n = 9 * 1024 * 1024 + 3;
    Bytes a = pattern(n, 1);
    Bytes b = a;
    // The first two positions are adjacent and form one run, hence four differing bytes but three
    // runs. That run crosses a 4096-byte span border at 65536 in one reader, while the other's
    // first span holds all of it.
    const size_t at[] = {64 * 1024 - 1, 64 * 1024, 4 * 1024 * 1024 + 17, n - 1};
    for (size_t i : at) b[i] ^= 0x80;
    CMemorySpans sa(a, 4096), sb(b, 65537);
    compare::Run run;
    uint64_t from = 0;
    std::vector<uint64_t> starts;
    while (nextRun(sa, sb, from, &run) == Result::Found) {
        starts.push_back(run.start);
        // One past the start is enough to move on, as the rest of the same run does not count as a
        // new start.
        from = run.start + 1;
    }
    EXPECT_EQ(starts, (std::vector<uint64_t>{64 * 1024 - 1, 4 * 1024 * 1024 + 17, n - 1}));
    ASSERT_EQ(previousRun(sa, sb, n, &run), Result::Found);
    EXPECT_EQ(run.start, n - 1);
    // The bound is exclusive: passing a run's own start yields the run before it.
    ASSERT_EQ(previousRun(sa, sb, n - 1, &run), Result::Found);
    EXPECT_EQ(run.start, 4 * 1024 * 1024 + 17u);
    // This start lies 17 bytes before the third difference, so the search must cross almost 4 MiB
    // of equal bytes and still return the pair's first byte and full length.
    ASSERT_EQ(previousRun(sa, sb, 4 * 1024 * 1024, &run), Result::Found);
    EXPECT_EQ(run.start, 64 * 1024 - 1u);
    EXPECT_EQ(run.length, 2u);
    Counts counts;
    ASSERT_TRUE(countDifferences(sa, sb, &counts));
    EXPECT_EQ(counts.bytes, 4u);
    EXPECT_EQ(counts.runs, 3u);
}

TEST_P(CompareTest, ProgressAndCancel) {
    const size_t n = 3 * kProgressStep + 100;
    Bytes a(n, 0x11);
    // Both readers view the same vector, so no difference can end a pass early.
    CMemorySpans sa(a), sb(a, 1 << 20);
    std::vector<uint64_t> reports;
    compare::Run run;
    // A whole pass over equal documents reports as it goes and finds nothing.
    EXPECT_EQ(nextRun(sa, sb, 0, &run, [&](uint64_t done, uint64_t total) {
                  EXPECT_EQ(total, n);
                  reports.push_back(done);
                  return true;
              }),
              Result::None);
    // One report per full step; the remaining 100 bytes bring none, so the last value stays below
    // the total.
    EXPECT_EQ(reports, (std::vector<uint64_t>{kProgressStep, 2 * kProgressStep, 3 * kProgressStep}));
    int asked = 0;
    // Agrees to the first call and refuses the second, so the pass stops midway. The counter is
    // shared by reference and is reset before each use to keep that timing.
    auto cancelSecond = [&](uint64_t, uint64_t) { return ++asked < 2; };
    EXPECT_EQ(nextRun(sa, sb, 0, &run, cancelSecond), Result::Cancelled);
    asked = 0;
    EXPECT_EQ(previousRun(sa, sb, n, &run, cancelSecond), Result::Cancelled);
    asked = 0;
    Counts counts;
    EXPECT_FALSE(countDifferences(sa, sb, &counts, cancelSecond));
}

INSTANTIATE_TEST_SUITE_P(VectorAndScalar, CompareTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Scalar" : "Vector"; });

// The inner loops on every position of the difference within a block.
TEST(CompareScan, EveryPositionInBlocks) {
    for (bool scalar : {false, true}) {
        forceScalarPaths(scalar);
        // Sizes sit around 16 and include 64 and 130, which leaves a tail of 2 after whole blocks
        // of 16. Size 0 skips the inner loop and reaches just the two checks after it.
        for (size_t n : {size_t(0), size_t(1), size_t(15), size_t(16), size_t(17), size_t(64), size_t(130)}) {
            Bytes a = pattern(n, 9);
            for (size_t d = 0; d < n; ++d) {
                Bytes b = with(a, {d});
                // The last argument picks what is sought: true finds a differing byte, false an
                // equal one. With a single match, the forward and backward scans must agree on d.
                EXPECT_EQ(scan::first(a.data(), b.data(), n, true), d);
                EXPECT_EQ(scan::last(a.data(), b.data(), n, true), d);
                Bytes c(n);
                for (size_t i = 0; i < n; ++i) c[i] = uint8_t(~a[i]);
                c[d] = a[d];  // the one equal byte among differing ones
                EXPECT_EQ(scan::first(a.data(), c.data(), n, false), d);
                EXPECT_EQ(scan::last(a.data(), c.data(), n, false), d);
                // Says that the byte before this block differed, so a difference at position 0
                // continues that run and is not counted as new. For n = 17, d = 5 gives one run,
                // starting at 6; d = 16 gives none and leaves previous false.
                bool previous = true;
                uint64_t bytes = 0, runs = 0;
                scan::tally(a.data(), c.data(), n, &previous, &bytes, &runs);
                EXPECT_EQ(bytes, n - 1);
                // The run carried in from before goes on up to d; a new one
                // starts after d.
                EXPECT_EQ(runs, d + 1 < n ? 1u : 0u);
                EXPECT_EQ(previous, d + 1 < n);
            }
            // With nothing to find, both directions return n, which is no valid index.
            EXPECT_EQ(scan::first(a.data(), a.data(), n, true), n);
            EXPECT_EQ(scan::last(a.data(), a.data(), n, true), n);
        }
    }
    // This test has no fixture to reset the switch. The checks above are EXPECTs, which do not
    // return on failure, so this line is still reached.
    forceScalarPaths(false);
}
