// The piece store against a plain byte vector: random edits of every kind,
// undo and redo, compared after each step (contents, change reports, the
// modified mark), with edits drawn to piece borders and one-byte pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "PieceSources.h"
#include "document/PieceStore.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Collects the spans in order into one vector. The result of the walk is not checked here, so a
// failed read would show as short contents and in the takeReadError check at the end of each
// round.
Bytes contents(const CPieceStore& s) {
    Bytes out;
    s.forEachSpan(0, s.size(), [&](const uint8_t* d, size_t n) {
        EXPECT_GT(n, 0u);
        out.insert(out.end(), d, d + n);
        return true;
    });
    return out;
}

// The report says what changed: everything before pos and after the
// removed/inserted bytes is the same in both states.
void expectReportCovers(const Bytes& before, const Bytes& after, const CPieceChange& c) {
    // These two checks come first because a failed ASSERT leaves the function before an iterator
    // is moved past the end. With 10 bytes before and a report of {3, 2, 5}, the state after must
    // hold 13 bytes, bytes 0 to 2 must match, and the old bytes from 5 on must equal the new ones
    // from 8 on. The report may be wider than the real difference, but not narrower.
    ASSERT_LE(c.pos + c.removed, before.size());
    ASSERT_EQ(before.size() - c.removed + c.inserted, after.size());
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + c.pos, after.begin()));
    EXPECT_TRUE(std::equal(before.begin() + c.pos + c.removed, before.end(), after.begin() + c.pos + c.inserted));
}

// The expected history, with a full copy of every state. There is one state more than there are
// change lists, and undo or redo only moves the cursor.
struct Model {
    std::vector<Bytes> states{Bytes()};
    std::vector<std::vector<CPieceChange>> stepChanges;  // of states[i] -> states[i + 1]
    size_t cursor = 0;
    // Index of the state last saved, or SIZE_MAX once that state can no longer be reached; no
    // cursor equals that value.
    size_t saved = 0;
    const Bytes& now() const { return states[cursor]; }
    void push(Bytes b, std::vector<CPieceChange> changes) {
        // Must run before the states are cut. With saved 5 and cursor 3, the new step becomes
        // state 4 and a later one would take number 5, which would then wrongly pass for the saved
        // state.
        if (saved != SIZE_MAX && saved > cursor) saved = SIZE_MAX;  // cut off with the redo steps
        // With cursor 3 of 6 states, 4 states and 3 change lists stay. The pushes make that 5 and
        // 4, and the cursor moves to 4.
        states.resize(cursor + 1);
        stepChanges.resize(cursor);
        states.push_back(std::move(b));
        stepChanges.push_back(std::move(changes));
        ++cursor;
    }
};

class PieceStoreModel : public ::testing::Test {
protected:
    std::mt19937_64 rng{20240611};
    CPieceStore store;
    Model model;
    // Filled by the listener; an action whose reports are to be looked at clears it first.
    std::vector<CPieceChange> reports;

    uint64_t pick(uint64_t lo, uint64_t hi) { return std::uniform_int_distribution<uint64_t>(lo, hi)(rng); }
    Bytes randomBytes(size_t n) {
        Bytes b(n);
        for (auto& x : b) x = uint8_t(pick(0, 255));
        return b;
    }
    // A position up to limit: often a piece border, else anywhere.
    uint64_t position(uint64_t limit) {
        if (pick(0, 2) == 0) {
            std::vector<pieces::Piece> all;
            // The borders are running sums of the piece lengths: pieces of 3, 1 and 5 bytes give
            // 0, 3, 4 and 9.
            pieces::collect(store.root(), 0, store.size(), all);
            std::vector<uint64_t> borders{0};
            for (auto& p : all) borders.push_back(borders.back() + p.length);
            std::vector<uint64_t> fit;
            for (uint64_t b : borders)
                if (b <= limit) fit.push_back(b);
            // Never empty, because border 0 fits whatever the limit is.
            return fit[pick(0, fit.size() - 1)];
        }
        return pick(0, limit);
    }
    uint64_t length(uint64_t limit) {
        static const uint64_t lengths[] = {0, 1, 1, 1, 2, 3, 5, 8, 17, 40};
        // Three draws in four come from the table, which favours single bytes; the rest go up to
        // 120. Zero is possible, so edits that do nothing are tested too.
        uint64_t n = pick(0, 3) ? lengths[pick(0, 9)] : pick(0, 120);
        return std::min(n, limit);
    }

    void SetUp() override {
        Bytes initial = randomBytes(300);
        // Small pages and few of them: spans end at page borders and pages
        // are evicted while the walk goes on.
        CPieceStore::CacheShape shape{16, 64};
        store.open(std::make_shared<CMemorySource>(initial), shape);
        model.states = {initial};
        store.setListener([this](const CPieceChange& c) { reports.push_back(c); });
    }

    // One edit on the model and the store; returns whether the store did it.
    bool edit(Bytes& doc, std::vector<CPieceChange>& changes) {
        const uint64_t n = doc.size();
        reports.clear();
        CPieceChange expect;
        int done = 0;
        switch (pick(0, 7)) {
        case 0: {  // insert
            uint64_t pos = position(n), len = length(64);
            Bytes b = randomBytes(len);
            done = store.insert(pos, len, b.data());
            doc.insert(doc.begin() + pos, b.begin(), b.end());
            expect = {pos, 0, len};
            break;
        }
        case 1: {  // remove
            uint64_t pos = position(n), len = length(n - pos);
            done = store.remove(pos, len);
            doc.erase(doc.begin() + pos, doc.begin() + pos + len);
            expect = {pos, len, 0};
            break;
        }
        case 2: {  // overwrite, directly or by a fill that sees the old bytes
            uint64_t pos = position(n), len = length(n - pos);
            Bytes b = randomBytes(len), want = b;
            if (pick(0, 1)) {
                done = store.write(pos, len, b.data());
            } else {
                // The wanted bytes depend on the old ones, so the result is right only if the
                // callback is handed the current contents to change in place.
                for (uint64_t i = 0; i < len; ++i) want[i] = uint8_t(doc[pos + i] ^ b[i]);
                done = store.overwriteFilled(pos, len, [&](uint8_t* at) {
                    for (uint64_t i = 0; i < len; ++i) at[i] ^= b[i];
                    return true;
                });
            }
            std::copy(want.begin(), want.end(), doc.begin() + pos);
            expect = {pos, len, len};
            break;
        }
        case 3: {  // replace
            uint64_t pos = position(n), len = length(n - pos), with = length(64);
            Bytes b = randomBytes(with);
            done = pick(0, 1) ? store.replace(pos, len, b.data(), with)
                              : store.insertFilled(pos, with, [&](uint8_t* at) {
                                    // The new bytes go in front of the old ones, which then start
                                    // at pos + with and are removed from there.
                                    std::copy(b.begin(), b.end(), at);
                                    return true;
                                }) && store.remove(pos + with, len);
            doc.erase(doc.begin() + pos, doc.begin() + pos + len);
            doc.insert(doc.begin() + pos, b.begin(), b.end());
            expect = {pos, len, with};
            break;
        }
        case 4: {  // replace all
            uint64_t oldLen = pick(0, 4), newLen = pick(0, 4);
            // With both lengths zero the hits would change nothing, so at least one byte is
            // removed.
            if (oldLen + newLen == 0) oldLen = 1;
            std::vector<uint64_t> hits;
            uint64_t at = position(n);
            while (at + oldLen <= n && hits.size() < 12) {
                hits.push_back(at);
                // Hits ascend and never overlap. When oldLen is 0 the same position can come up
                // more than once.
                at += oldLen + (pick(0, 3) ? pick(0, 6) : pick(0, 80));
            }
            if (hits.empty()) return true;
            Bytes b = randomBytes(newLen);
            done = store.replaceRanges(hits.data(), hits.size(), oldLen, b.data(), newLen);
            // Goes from the last hit to the first so that the offsets still to be handled stay
            // valid while the size changes.
            for (size_t i = hits.size(); i-- > 0;) {
                doc.erase(doc.begin() + hits[i], doc.begin() + hits[i] + oldLen);
                doc.insert(doc.begin() + hits[i], b.begin(), b.end());
            }
            // One report runs from the first hit to the end of the last. Hits at 10, 20 and 30
            // with 2 bytes replaced by 3 span 22 bytes, which become 22 - 6 + 9 = 25.
            uint64_t span = hits.back() + oldLen - hits[0];
            expect = {hits[0], span, span - hits.size() * oldLen + hits.size() * newLen};
            break;
        }
        case 5: {  // rotate
            uint64_t first = position(n), middle = first + length(n - first), last = middle + length(n - middle);
            done = store.rotate(first, middle, last);
            std::rotate(doc.begin() + first, doc.begin() + middle, doc.begin() + last);
            // Leaves early because expect would name a range although nothing moved.
            if (first == middle || middle == last) return done == 1;  // nothing to record
            expect = {first, last - first, last - first};
            break;
        }
        default: {  // copy
            uint64_t from = position(n), len = length(n - from), to = position(n);
            // Copied out first, since a vector can't insert a range of its own elements; the
            // target may also lie inside the source.
            Bytes part(doc.begin() + from, doc.begin() + from + len);
            done = store.copy(from, len, to);
            doc.insert(doc.begin() + to, part.begin(), part.end());
            expect = {to, 0, len};
            break;
        }
        }
        const bool nothing = expect.removed == 0 && expect.inserted == 0;
        // The caller asserts on this result, so an edit of length zero must also return nonzero
        // from the store.
        if (!done) return false;
        if (nothing) {
            EXPECT_TRUE(reports.empty());
        } else {
            // Replace by a filled insert and a remove reports twice.
            EXPECT_FALSE(reports.empty());
            if (reports.size() == 1) {
                EXPECT_EQ(reports[0], expect);
            }
        }
        changes.insert(changes.end(), reports.begin(), reports.end());
        return true;
    }
};

TEST_F(PieceStoreModel, RandomEditsUndoRedoAgreeWithAByteVector) {
    int steps = 0, undos = 0, redos = 0;
    // An edit passes in at most 120 bytes, so the whole run stays near 1 MB, far below the default
    // history limit, and the model can expect every step to be kept.
    for (int round = 0; round < 3000; ++round) {
        const uint32_t what = uint32_t(pick(0, 19));
        const Bytes before = contents(store);
        if (what < 3) {
            reports.clear();
            CPieceChange c;
            const bool canUndo = model.cursor > 0;
            ASSERT_EQ(store.canUndo(), canUndo);
            ASSERT_EQ(store.undo(&c), canUndo ? 1 : 0);
            if (canUndo) {
                // Taken before the cursor moves. For a step of one change, the undo must report
                // the same position with the two counts swapped.
                const std::vector<CPieceChange> forward = model.stepChanges[model.cursor - 1];
                --model.cursor;
                ++undos;
                ASSERT_EQ(reports.size(), 1u);
                EXPECT_EQ(reports[0], c);
                expectReportCovers(before, model.now(), c);
                if (forward.size() == 1) {
                    EXPECT_EQ(c, (CPieceChange{forward[0].pos, forward[0].inserted, forward[0].removed}));
                }
            }
        } else if (what < 6) {
            reports.clear();
            CPieceChange c;
            const bool canRedo = model.cursor + 1 < model.states.size();
            ASSERT_EQ(store.canRedo(), canRedo);
            ASSERT_EQ(store.redo(&c), canRedo ? 1 : 0);
            if (canRedo) {
                const std::vector<CPieceChange> forward = model.stepChanges[model.cursor];
                ++model.cursor;
                ++redos;
                expectReportCovers(before, model.now(), c);
                if (forward.size() == 1) {
                    EXPECT_EQ(c, forward[0]);
                }
            }
        } else if (what == 6) {
            store.markSaved();
            model.saved = model.cursor;
        } else {
            // One step of one to three edits.
            Bytes doc = model.now();
            std::vector<CPieceChange> changes;
            const int edits = what < 17 ? 1 : int(pick(2, 3));
            {
                // The inner block closes the step before the undo below, so all its edits are
                // undone together.
                CPieceStep step(store);
                for (int i = 0; i < edits; ++i) ASSERT_TRUE(edit(doc, changes)) << "round " << round;
            }
            // Edits that changed nothing must leave no step and keep the redo steps; the canUndo
            // and canRedo checks of later rounds would show a difference.
            if (!changes.empty()) {
                model.push(std::move(doc), changes);
                ++steps;
                const Bytes& now = model.now();
                if (changes.size() > 1) {
                    // An undo of the step reports one range that covers all of it.
                    CPieceChange c;
                    // Undone and redone at once, so the store is back at the state the model has
                    // just taken.
                    ASSERT_EQ(store.undo(&c), 1);
                    expectReportCovers(now, before, c);
                    ASSERT_EQ(store.redo(&c), 1);
                    expectReportCovers(before, now, c);
                }
            }
        }
        ASSERT_EQ(contents(store), model.now()) << "round " << round;
        ASSERT_EQ(store.atSavedState(), model.saved == model.cursor) << "round " << round;
        ASSERT_TRUE(pieces::wellFormed(store.root()));
        ASSERT_FALSE(store.takeReadError());
        // An empty document has no byte to ask for, and size() - 1 would wrap around.
        if (!model.now().empty()) {
            uint64_t pos = pick(0, model.now().size() - 1);
            ASSERT_EQ(store.byteAt(pos), model.now()[pos]);
        }
    }
    // The run did reach every kind of thing it counts.
    EXPECT_GT(steps, 1000);
    // Counts only the undos that had a step to take back, as the redo count does for its own.
    EXPECT_GT(undos, 100);
    EXPECT_GT(redos, 50);
}

}  // namespace
