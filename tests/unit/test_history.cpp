// The store's edit history against a plain model: random edits on random
// documents, then undo and redo in every order, with and without a tight
// memory bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "document/ByteStore.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes contents(const CByteStore& s) { return Bytes(s.data(), s.data() + s.getSize()); }

void load(CByteStore& s, const Bytes& raw) {
    CByteStore::Unrecorded quiet(s);
    ASSERT_EQ(s.create(uint32_t(raw.size())), 1);
    s.overwriteFilled(0, uint32_t(raw.size()), [&](uint8_t* at) {
        std::memcpy(at, raw.data(), raw.size());
        return true;
    });
}

// One random edit, done on the store and on the model the same way (the
// whole store, end slot included: a removal leaves the stale byte there).
struct Editor {
    std::mt19937& rng;
    uint32_t below(uint32_t n) { return n ? uint32_t(rng() % n) : 0; }
    Bytes randomBytes(uint32_t n) {
        Bytes b(n);
        for (auto& x : b) x = uint8_t(below(4) == 0 ? rng() : 'a' + below(3));
        return b;
    }

    void edit(CByteStore& s, Bytes& m) {
        uint32_t size = uint32_t(m.size());
        uint32_t doc = size - 1;
        switch (below(11)) {
        case 0: {  // insert at any position up to the end slot
            uint32_t pos = below(size);
            Bytes b = randomBytes(1 + below(20));
            ASSERT_EQ(s.insert(pos, uint32_t(b.size()), b.data()), 1);
            m.insert(m.begin() + pos, b.begin(), b.end());
            break;
        }
        case 1: {  // remove
            if (!doc) return;
            uint32_t pos = below(doc);
            uint32_t count = 1 + below(std::min<uint32_t>(doc - pos, 30));
            ASSERT_EQ(s.remove(pos, count), 1);
            for (uint32_t i = pos; i + count + 1 < size; ++i) m[i] = m[i + count];
            m.resize(size - count);
            break;
        }
        case 2: {  // overwrite, the end slot included
            uint32_t pos = below(size);
            Bytes b = randomBytes(1 + below(std::min<uint32_t>(size - pos, 16) - 0));
            b.resize(std::min<size_t>(b.size(), size - pos));
            ASSERT_EQ(s.write(pos, uint32_t(b.size()), b.data()), 1);
            std::copy(b.begin(), b.end(), m.begin() + pos);
            break;
        }
        case 3: {
            uint32_t pos = below(size);
            uint8_t v = uint8_t(rng());
            ASSERT_EQ(s.writeByte(pos, v), 1);
            m[pos] = v;
            break;
        }
        case 4: {  // replace a document range by a longer or shorter one
            uint32_t pos = below(doc + 1);
            uint32_t old = below(std::min<uint32_t>(doc - pos, 12) + 1);
            Bytes b = randomBytes(below(12));
            ASSERT_EQ(s.replace(pos, old, b.data(), uint32_t(b.size())), 1);
            m.erase(m.begin() + pos, m.begin() + pos + old);
            m.insert(m.begin() + pos, b.begin(), b.end());
            break;
        }
        case 5:
        case 6: {  // replace ranges: every hit of a short pattern, or random spots
            uint32_t oldLen = 1 + below(3);
            std::vector<uint32_t> at;
            for (uint32_t p = below(4); p + oldLen <= doc; p += oldLen + below(6))
                if (below(2)) at.push_back(p);
            if (at.empty()) return;
            Bytes b = randomBytes(below(6));
            ASSERT_EQ(s.replaceRanges(at.data(), uint32_t(at.size()), oldLen, b.data(), uint32_t(b.size())), 1);
            Bytes out(m.begin(), m.begin() + at[0]);
            for (size_t i = 0; i < at.size(); ++i) {
                out.insert(out.end(), b.begin(), b.end());
                uint32_t to = i + 1 < at.size() ? at[i + 1] : size;
                out.insert(out.end(), m.begin() + at[i] + oldLen, m.begin() + to);
            }
            m = out;
            break;
        }
        case 7: {  // rotate (a block move)
            uint32_t a = below(doc + 1), b = below(doc + 1), c = below(doc + 1);
            uint32_t v[3] = {a, b, c};
            std::sort(v, v + 3);
            ASSERT_EQ(s.rotate(v[0], v[1], v[2]), 1);
            std::rotate(m.begin() + v[0], m.begin() + v[1], m.begin() + v[2]);
            break;
        }
        case 8: {  // grow or shrink at the end
            uint32_t n = uint32_t(std::max<int64_t>(1, int64_t(size) + below(10) - 5));
            ASSERT_EQ(s.resize(n), 1);
            m.resize(n, 0);
            break;
        }
        case 9: {  // a filled gap
            uint32_t pos = below(size);
            Bytes b = randomBytes(1 + below(8));
            ASSERT_EQ(s.insertFilled(pos, uint32_t(b.size()),
                                     [&](uint8_t* gap) {
                                         std::memcpy(gap, b.data(), b.size());
                                         return true;
                                     }),
                      1);
            m.insert(m.begin() + pos, b.begin(), b.end());
            break;
        }
        case 10: {  // a fill that fails changes nothing and records nothing
            uint32_t pos = below(size);
            uint32_t undoBefore = s.history().undoCount();
            ASSERT_EQ(s.insertFilled(pos, 3, [](uint8_t* gap) {
                gap[0] = 1;
                return false;
            }),
                      0);
            EXPECT_EQ(s.history().undoCount(), undoBefore);
            break;
        }
        }
    }
};

Bytes randomDocument(std::mt19937& rng) {
    Bytes d(1 + rng() % 200);
    for (auto& x : d) x = uint8_t('a' + rng() % 3);
    return d;
}

// Runs steps of one to three edits; states[k] is the store after k steps.
std::vector<Bytes> runSteps(CByteStore& s, Editor& ed, Bytes model, int steps) {
    std::vector<Bytes> states{model};
    const uint32_t before = s.history().undoCount();
    for (int k = 0; k < steps; ++k) {
        {
            CEditStep step(s);
            int edits = 1 + int(ed.below(3));
            for (int e = 0; e < edits; ++e) ed.edit(s, model);
        }
        EXPECT_EQ(contents(s), model);
        // A step that changed something is one more to undo.
        if (s.history().undoCount() == before + states.size()) states.push_back(model);
        else EXPECT_EQ(model, states.back());
    }
    return states;
}

}  // namespace

TEST(EditHistory, UndoAllGivesTheOriginalRedoAllTheFinal) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        Editor ed{rng};
        CByteStore s;
        Bytes original = randomDocument(rng);
        load(s, original);
        EXPECT_FALSE(s.canUndo());
        std::vector<Bytes> states = runSteps(s, ed, original, 40);
        size_t n = states.size() - 1;
        ASSERT_EQ(s.history().undoCount(), n);
        for (size_t k = n; k-- > 0;) {
            ASSERT_EQ(s.undo(), 1);
            ASSERT_EQ(contents(s), states[k]);
        }
        EXPECT_EQ(s.undo(), 0);
        EXPECT_TRUE(s.atSavedState());
        for (size_t k = 1; k <= n; ++k) {
            ASSERT_EQ(s.redo(), 1);
            ASSERT_EQ(contents(s), states[k]);
        }
        EXPECT_EQ(s.redo(), 0);
        // Undo and redo again in a random walk.
        size_t at = n;
        for (int i = 0; i < 60; ++i) {
            if (rng() % 2 && at > 0) {
                ASSERT_EQ(s.undo(), 1);
                --at;
            } else if (at < n) {
                ASSERT_EQ(s.redo(), 1);
                ++at;
            }
            ASSERT_EQ(contents(s), states[at]);
        }
    }
}

TEST(EditHistory, ANewEditAfterUndoDropsTheRedoSteps) {
    std::mt19937 rng(7);
    Editor ed{rng};
    CByteStore s;
    load(s, randomDocument(rng));
    std::vector<Bytes> states = runSteps(s, ed, contents(s), 10);
    size_t n = states.size() - 1;
    for (int i = 0; i < 4; ++i) ASSERT_EQ(s.undo(), 1);
    std::vector<Bytes> branch = runSteps(s, ed, states[n - 4], 5);
    EXPECT_FALSE(s.canRedo());
    for (size_t k = branch.size() - 1; k-- > 0;) {
        ASSERT_EQ(s.undo(), 1);
        ASSERT_EQ(contents(s), branch[k]);
    }
    for (size_t k = n - 4; k-- > 0;) {
        ASSERT_EQ(s.undo(), 1);
        ASSERT_EQ(contents(s), states[k]);
    }
}

TEST(EditHistory, BoundDropsTheOldestStepsAndKeepsTheRestExact) {
    for (uint32_t seed = 100; seed < 130; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        Editor ed{rng};
        CByteStore s;
        load(s, randomDocument(rng));
        const uint64_t limit = 600 + rng() % 1500;
        s.setHistoryLimit(limit);
        Bytes model = contents(s);
        std::vector<Bytes> states{model};
        uint32_t serial = s.history().serial();
        for (int k = 0; k < 80; ++k) {
            {
                CEditStep step(s);
                ed.edit(s, model);
            }
            ASSERT_LE(s.history().bytes(), limit);
            if (s.history().serial() != serial) states.push_back(model);
            serial = s.history().serial();
            // Sometimes walk back and forth within what is kept.
            if (rng() % 5 == 0 && s.canUndo()) {
                ASSERT_EQ(s.undo(), 1);
                ASSERT_LE(s.history().bytes(), limit);
                ASSERT_EQ(s.redo(), 1);
                ASSERT_EQ(contents(s), model);
                serial = s.history().serial();
            }
        }
        s.takeHistoryLost();
        uint32_t kept = s.history().undoCount();
        ASSERT_LE(kept, states.size() - 1);
        // Undoing may drop more old steps (a step undone keeps the bytes for
        // its redo); what is left still gives the right states.
        uint32_t k = 0;
        while (s.canUndo()) {
            ASSERT_EQ(s.undo(), 1);
            ++k;
            ASSERT_LE(k, kept);
            ASSERT_EQ(contents(s), states[states.size() - 1 - k]);
            ASSERT_LE(s.history().bytes(), limit);
        }
        EXPECT_GT(k, 0u);
        EXPECT_EQ(s.undo(), 0);
    }
}

TEST(EditHistory, AStepLargerThanTheBoundIsDoneAndClearsTheHistory) {
    CByteStore s;
    load(s, Bytes(5000, 'x'));
    s.setHistoryLimit(2000);
    ASSERT_EQ(s.writeByte(0, 'a'), 1);
    ASSERT_TRUE(s.canUndo());
    EXPECT_FALSE(s.takeHistoryLost());
    ASSERT_EQ(s.remove(10, 3000), 1);  // 3000 bytes of history cannot be kept
    EXPECT_EQ(s.getSize(), 2000u);
    EXPECT_FALSE(s.canUndo());
    EXPECT_TRUE(s.takeHistoryLost());
    EXPECT_FALSE(s.takeHistoryLost());
    EXPECT_FALSE(s.atSavedState());
    // Recording goes on afterwards.
    ASSERT_EQ(s.writeByte(1, 'b'), 1);
    ASSERT_EQ(s.undo(), 1);
    EXPECT_EQ(s.byteAt(1), 'x');
}

// An undo or redo whose reverse is larger than the bound drops the steps
// beyond it; the bytes the history counts must stay those of what is kept,
// however often that happens.
TEST(EditHistory, StepsDroppedByAnUndoOrRedoWithoutRoomAreCountedOffOnce) {
    CByteStore s;
    load(s, Bytes(9000, 'q'));
    s.setHistoryLimit(4096);
    const uint64_t empty = s.history().bytes();
    const Bytes block(8192, 'b');
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(s.insert(0, uint32_t(block.size()), block.data()), 1);
        ASSERT_EQ(s.undo(), 1);  // its redo would keep 8 KiB: more than the bound
        EXPECT_FALSE(s.canRedo()) << k;
        EXPECT_EQ(s.history().bytes(), empty) << k;
    }
    s.clearHistory();
    for (int k = 0; k < 3; ++k) {
        // A removal undone, then redone when the bound has shrunk below
        // the bytes its undo would keep again.
        ASSERT_EQ(s.remove(0, 1000), 1);
        ASSERT_EQ(s.undo(), 1);
        s.setHistoryLimit(500);
        ASSERT_EQ(s.redo(), 1);
        EXPECT_FALSE(s.canUndo()) << k;
        EXPECT_EQ(s.history().bytes(), empty) << k;
        s.setHistoryLimit(4096);
        ASSERT_EQ(s.insert(0, 1000, block.data()), 1);
        s.clearHistory();
    }
    for (uint32_t k = 0; k < 3; ++k) ASSERT_EQ(s.writeByte(k, 'w'), 1);
    EXPECT_EQ(s.history().undoCount(), 3u);
    EXPECT_LE(s.history().bytes(), 4096u);
}

TEST(EditHistory, ARefusedOperationLeavesStoreAndHistoryAlone) {
    CByteStore s;
    load(s, Bytes{1, 2, 3, 4, 0});
    ASSERT_EQ(s.writeByte(0, 9), 1);
    uint32_t serial = s.history().serial();
    EXPECT_EQ(s.remove(3, 5), 0);
    EXPECT_EQ(s.replace(4, 1, "a", 1), 0);
    uint32_t bad[] = {2, 1};
    EXPECT_EQ(s.replaceRanges(bad, 2, 1, "zz", 2), 0);
    EXPECT_EQ(s.rotate(0, 3, 9), 0);
    EXPECT_EQ(s.history().serial(), serial);
    EXPECT_EQ(s.history().undoCount(), 1u);
    EXPECT_EQ(contents(s), (Bytes{9, 2, 3, 4, 0}));
}

TEST(EditHistory, UndoNeedingMemoryThatIsRefusedChangesNothing) {
    CByteStore s;
    load(s, Bytes(100, 'q'));
    ASSERT_EQ(s.remove(0, 50), 1);
    static bool refuse = false;
    CByteStore::setAllocGate([](uint32_t) { return !refuse; });
    refuse = true;
    EXPECT_EQ(s.undo(), 0);
    refuse = false;
    CByteStore::setAllocGate(nullptr);
    EXPECT_EQ(s.getSize(), 50u);
    ASSERT_EQ(s.undo(), 1);
    EXPECT_EQ(contents(s), Bytes(100, 'q'));
}

TEST(EditHistory, SavedStateFollowsUndoAndRedo) {
    CByteStore s;
    load(s, Bytes{1, 2, 3, 0});
    EXPECT_TRUE(s.atSavedState());
    s.writeByte(0, 7);
    EXPECT_FALSE(s.atSavedState());
    s.markSaved();
    EXPECT_TRUE(s.atSavedState());
    s.writeByte(1, 7);
    s.undo();
    EXPECT_TRUE(s.atSavedState());
    s.undo();
    EXPECT_FALSE(s.atSavedState());
    s.redo();
    EXPECT_TRUE(s.atSavedState());
    // A new edit from before the save point makes it unreachable.
    s.undo();
    s.writeByte(2, 9);
    s.undo();
    EXPECT_FALSE(s.atSavedState());
}

TEST(EditHistory, TypingRunsJoinOneStepUntilSomethingElseHappens) {
    CByteStore s;
    load(s, Bytes{0});
    for (uint8_t c : {'a', 'b', 'c'}) {
        CEditStep step(s, s.canUndo());
        s.insertByte(s.getSize() - 1, c);
    }
    EXPECT_EQ(s.history().undoCount(), 1u);
    s.markSaved();  // a save ends the run
    {
        CEditStep step(s, true);
        s.insertByte(0, 'z');
    }
    EXPECT_EQ(s.history().undoCount(), 2u);
    s.undo();
    EXPECT_TRUE(s.atSavedState());
    s.undo();
    EXPECT_EQ(contents(s), Bytes{0});
}

TEST(EditHistory, SmallChangesInALargeDocumentCostFewBytes) {
    CByteStore s;
    load(s, Bytes(64u << 20, 0x5A));
    uint64_t before = s.history().bytes();
    s.insertByte(0, 1);
    s.writeByte(100, 2);
    s.remove(5, 1);
    uint32_t ranges[] = {1000, 2000, 3000};
    s.replaceRanges(ranges, 3, 2, "ab", 2);
    s.rotate(0, 10, 1u << 20);
    EXPECT_LT(s.history().bytes() - before, 5 * (64 + CEditHistory::kStepOverhead));
    for (int i = 0; i < 5; ++i) ASSERT_EQ(s.undo(), 1);
    const uint8_t* d = s.data();
    EXPECT_TRUE(std::all_of(d, d + (64u << 20), [](uint8_t b) { return b == 0x5A; }));
}

TEST(EditHistory, ReplaceAllWithDifferentHitsRestoresEachHit) {
    CByteStore s;
    load(s, Bytes{'a', 'B', 'x', 'A', 'b', 'x', 'a', 'b', 0});
    uint32_t hits[] = {0, 3, 6};
    ASSERT_EQ(s.replaceRanges(hits, 3, 2, "QQQ", 3), 1);
    EXPECT_EQ(contents(s), (Bytes{'Q', 'Q', 'Q', 'x', 'Q', 'Q', 'Q', 'x', 'Q', 'Q', 'Q', 0}));
    CByteStore::Change c;
    ASSERT_EQ(s.undo(&c), 1);
    EXPECT_EQ(contents(s), (Bytes{'a', 'B', 'x', 'A', 'b', 'x', 'a', 'b', 0}));
    EXPECT_EQ(c.pos, 0u);
    EXPECT_EQ(c.len, 8u);
    ASSERT_EQ(s.redo(&c), 1);
    EXPECT_EQ(c.len, 11u);
}

// The record keeps the ranges' bytes once while they agree and turns into a
// copy per range at the first that differs, which the pass finds on its way
// (from the front when shrinking, from the back when growing).
TEST(EditHistory, ReplaceAllWhereOneHitDiffersRestoresEveryHit) {
    const uint32_t n = 50;
    for (uint32_t odd : {0u, 1u, 25u, n - 2, n - 1, n}) {  // n: none differs
        for (const char* repl : {"", "xy", "wxyz", "123456"}) {
            Bytes doc;
            std::vector<uint32_t> hits;
            for (uint32_t i = 0; i < n; ++i) {
                doc.insert(doc.end(), {'-', '-', '-'});
                hits.push_back(uint32_t(doc.size()));
                const char* hit = i == odd ? "abCd" : "abcd";
                doc.insert(doc.end(), hit, hit + 4);
            }
            doc.insert(doc.end(), {'-', 0});
            CByteStore s;
            load(s, doc);
            const uint32_t len = uint32_t(std::strlen(repl));
            ASSERT_EQ(s.replaceRanges(hits.data(), n, 4, repl, len), 1);
            Bytes done;
            for (uint32_t i = 0; i < n; ++i) {
                done.insert(done.end(), {'-', '-', '-'});
                done.insert(done.end(), repl, repl + len);
            }
            done.insert(done.end(), {'-', 0});
            ASSERT_EQ(contents(s), done) << odd << " " << repl;
            ASSERT_EQ(s.undo(), 1);
            ASSERT_EQ(contents(s), doc) << odd << " " << repl;
            ASSERT_EQ(s.redo(), 1);
            ASSERT_EQ(contents(s), done) << odd << " " << repl;
            ASSERT_EQ(s.undo(), 1);
            ASSERT_EQ(contents(s), doc) << odd << " " << repl;
        }
    }
}

// A record that holds the ranges' bytes once fits the bound, one with a copy
// per range does not: the change is made and the history cleared, as for any
// record that cannot be kept.
TEST(EditHistory, ARangesRecordThatCannotGrowIsDroppedAndTheChangeStays) {
    const uint32_t n = 1000;
    for (bool differs : {false, true}) {
        for (const char* repl : {"x", "12345"}) {
            Bytes doc;
            std::vector<uint32_t> hits;
            for (uint32_t i = 0; i < n; ++i) {
                doc.push_back('-');
                hits.push_back(uint32_t(doc.size()));
                const char* hit = differs && i == n / 2 ? "abCd" : "abcd";
                doc.insert(doc.end(), hit, hit + 4);
            }
            doc.push_back(0);
            CByteStore s;
            load(s, doc);
            s.setHistoryLimit(3000 + CEditHistory::kStepOverhead);  // shared: about 1 KB, per range: 5 KB
            ASSERT_EQ(s.replaceRanges(hits.data(), n, 4, repl, uint32_t(std::strlen(repl))), 1);
            Bytes done;
            for (uint32_t i = 0; i < n; ++i) {
                done.push_back('-');
                done.insert(done.end(), repl, repl + std::strlen(repl));
            }
            done.push_back(0);
            EXPECT_EQ(contents(s), done);
            EXPECT_EQ(s.takeHistoryLost(), differs) << repl;
            EXPECT_EQ(s.canUndo(), !differs) << repl;
            if (!differs) {
                ASSERT_EQ(s.undo(), 1);
                EXPECT_EQ(contents(s), doc);
            }
        }
    }
}

TEST(EditHistory, CreateReleaseAndUnrecordedClear) {
    CByteStore s;
    load(s, Bytes{1, 2, 0});
    s.writeByte(0, 5);
    ASSERT_TRUE(s.canUndo());
    s.create(10);
    EXPECT_FALSE(s.canUndo());
    s.writeByte(0, 5);
    s.release();
    EXPECT_FALSE(s.canUndo());
    s.resize(4);  // a new buffer has no past
    EXPECT_FALSE(s.canUndo());
    s.writeByte(0, 1);
    {
        CByteStore::Unrecorded quiet(s);
        s.writeByte(1, 1);
    }
    EXPECT_FALSE(s.canUndo());
    EXPECT_TRUE(s.atSavedState());
}
