// The piece history under a tight bound: random edits, typing runs, undos,
// redos, saves and a bound that changes (as after a save or a load), against
// a model of the history that keeps a snapshot of every state. After each
// action the bytes, what can be undone and redone, and the saved state agree
// with the model, and the title's mark as the editor keeps it (set by every
// change, cleared when an undo or redo arrives at the saved state) is off
// exactly when the document is in the state last saved.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

#include "PieceSources.h"
#include "StoreContents.h"
#include "document/PieceStore.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The history as its contract states it: steps of (state before, state
// after, bytes added); past the bound the oldest undoable steps go first,
// then the redoable ones from the newest end; a step that alone passes the
// bound clears the history. A run of typing continues the newest step while
// nothing else happened since it closed.
struct HistoryModel {
    struct Step {
        size_t before, after;
        uint64_t added;
    };
    std::vector<Bytes> states;  // by state number
    std::deque<Step> steps;
    size_t cursor = 0;
    size_t current = 0, saved = 0;
    uint64_t limit = 0;
    bool runOpen = false;

    uint64_t added() const {
        uint64_t n = 0;
        for (const Step& s : steps) n += s.added;
        return n;
    }
    void trim() {
        while (added() > limit && cursor > 0) {
            steps.pop_front();
            --cursor;
        }
        while (added() > limit && steps.size() > cursor) steps.pop_back();
    }
    // A step that made `after` from the current state.
    void push(Bytes after, uint64_t addedBytes, bool continueRun) {
        Step s{current, states.size(), addedBytes};
        if (continueRun && runOpen && cursor == steps.size() && cursor > 0) {
            s.before = steps.back().before;
            s.added += steps.back().added;
            steps.pop_back();
            --cursor;
        }
        states.push_back(std::move(after));
        current = s.after;
        steps.resize(cursor);
        runOpen = true;
        if (s.added > limit) {
            steps.clear();
            cursor = 0;
            runOpen = false;
            return;
        }
        steps.push_back(s);
        cursor = steps.size();
        trim();
    }
};

class PieceHistoryBound : public ::testing::TestWithParam<uint64_t> {
protected:
    std::mt19937_64 rng{GetParam()};
    CPieceStore store;
    HistoryModel model;
    bool modified = false;  // the title's mark, kept as the editor keeps it

    uint64_t pick(uint64_t lo, uint64_t hi) { return std::uniform_int_distribution<uint64_t>(lo, hi)(rng); }
    Bytes randomBytes(size_t n) {
        Bytes b(n);
        for (auto& x : b) x = uint8_t(pick(0, 255));
        return b;
    }

    void SetUp() override {
        Bytes initial = randomBytes(size_t(pick(0, 200)));
        store.open(std::make_shared<CMemorySource>(initial), CPieceStore::CacheShape{16, 64});
        model.states = {initial};
        model.limit = pick(20, 120);
        store.setHistoryLimit(model.limit);
    }

    // One edit that changes the document, in a step of its own (continuing
    // a run of typing when asked); the model takes the new state.
    void edit(bool continueRun) {
        Bytes doc = model.states[model.current];
        const uint64_t n = doc.size();
        uint64_t added = 0;
        CPieceStep step(store, continueRun);
        const uint64_t kind = n == 0 ? 0 : pick(0, 4);
        if (kind == 0) {  // insert
            uint64_t pos = pick(0, n), len = pick(0, 3) ? pick(1, 3) : pick(4, 160);
            Bytes b = randomBytes(len);
            ASSERT_EQ(store.insert(pos, len, b.data()), 1);
            doc.insert(doc.begin() + pos, b.begin(), b.end());
            added = len;
        } else if (kind == 1) {  // remove
            uint64_t pos = pick(0, n - 1), len = pick(1, std::min<uint64_t>(n - pos, 20));
            ASSERT_EQ(store.remove(pos, len), 1);
            doc.erase(doc.begin() + pos, doc.begin() + pos + len);
        } else if (kind == 2) {  // overwrite, sometimes with the same bytes
            uint64_t pos = pick(0, n - 1), len = pick(1, std::min<uint64_t>(n - pos, 8));
            Bytes b = pick(0, 3) ? randomBytes(len) : Bytes(doc.begin() + pos, doc.begin() + pos + len);
            ASSERT_EQ(store.write(pos, len, b.data()), 1);
            std::copy(b.begin(), b.end(), doc.begin() + pos);
            added = len;
        } else if (kind == 3 && n >= 2) {  // a block move
            uint64_t first = pick(0, n - 2), middle = pick(first + 1, n - 1), last = pick(middle + 1, n);
            ASSERT_EQ(store.rotate(first, middle, last), 1);
            std::rotate(doc.begin() + first, doc.begin() + middle, doc.begin() + last);
        } else {  // a block copy
            uint64_t from = pick(0, n - 1), len = pick(1, std::min<uint64_t>(n - from, 30)), to = pick(0, n);
            Bytes part(doc.begin() + from, doc.begin() + from + len);
            ASSERT_EQ(store.copy(from, len, to), 1);
            doc.insert(doc.begin() + to, part.begin(), part.end());
        }
        model.push(std::move(doc), added, continueRun);
        modified = true;
    }

    void undoOrRedo(bool redo) {
        const bool can = redo ? model.cursor < model.steps.size() : model.cursor > 0;
        ASSERT_EQ(redo ? store.canRedo() : store.canUndo(), can);
        {
            CPieceStep step(store);  // the command's own step
            ASSERT_EQ(redo ? store.redo() : store.undo(), can ? 1 : 0);
        }
        if (!can) return;
        const HistoryModel::Step& s = model.steps[redo ? model.cursor++ : --model.cursor];
        model.current = redo ? s.after : s.before;
        model.runOpen = false;
        modified = true;  // the change report marks the document
        if (store.atSavedState()) {
            modified = false;
            store.markSaved();
        }
    }

    void save() {
        store.markSaved();
        model.saved = model.current;
        model.runOpen = false;
        modified = false;
    }

    void check(int round) {
        ASSERT_EQ(contents(store), model.states[model.current]) << "round " << round;
        ASSERT_EQ(store.history().undoCount(), model.cursor) << "round " << round;
        ASSERT_EQ(store.history().redoCount(), model.steps.size() - model.cursor) << "round " << round;
        ASSERT_LE(store.history().addedBytes(), model.limit) << "round " << round;
        ASSERT_EQ(store.atSavedState(), model.current == model.saved) << "round " << round;
        ASSERT_EQ(modified, model.current != model.saved) << "round " << round;
        if (!modified) {
            ASSERT_EQ(contents(store), model.states[model.saved]) << "round " << round;
        }
    }
};

TEST_P(PieceHistoryBound, TheMarkGoesExactlyWhenUndoOrRedoArriveAtTheSavedState) {
    int arrivals = 0, trims = 0, lost = 0;
    for (int round = 0; round < 1500; ++round) {
        const size_t undoable = model.cursor;
        const bool wasModified = modified;
        const uint64_t what = pick(0, 99);
        if (what < 30) {
            undoOrRedo(false);
        } else if (what < 45) {
            undoOrRedo(true);
        } else if (what < 48) {
            save();
        } else if (what < 50) {
            // The bound set again (a load or save fits it to the memory left).
            model.limit = pick(10, 150);
            store.setHistoryLimit(model.limit);
            model.trim();
        } else if (what < 52) {
            // A long run of undos (the audit's keys: more than there are steps).
            for (int i = 0; i < 40; ++i) undoOrRedo(false);
        } else {
            edit(what < 75);
            if (store.takeHistoryLost()) ++lost;
        }
        if (HasFatalFailure()) return;
        if (what >= 52 && model.cursor > 0 && model.cursor <= undoable) ++trims;  // the oldest went
        if (wasModified && !modified && model.current != 0) ++arrivals;  // not only back at the load
        check(round);
        if (HasFatalFailure()) return;
    }
    // The run did reach what it is about.
    EXPECT_GT(arrivals, 3);
    EXPECT_GT(trims, 10);
    EXPECT_GT(lost, 0);
}

INSTANTIATE_TEST_SUITE_P(RandomRuns, PieceHistoryBound, ::testing::Range<uint64_t>(1, 41));

// The bound set lower while every step is undone (a save or load fits it to
// the memory left): the redoable steps that go are the newest, so what is
// left still redoes from the current state.
TEST(PieceHistoryBoundCases, ALowerBoundWithEverythingUndoneKeepsTheRedoChain) {
    CPieceStore s;
    s.open(std::make_shared<CMemorySource>(Bytes{'0'}));
    s.insert(1, 3, "abc");
    s.insert(4, 3, "def");
    s.insert(7, 3, "ghi");
    while (s.canUndo()) s.undo();
    s.setHistoryLimit(4);
    EXPECT_EQ(s.history().redoCount(), 1u);
    ASSERT_EQ(s.redo(), 1);
    EXPECT_EQ(contents(s), (Bytes{'0', 'a', 'b', 'c'}));
    EXPECT_FALSE(s.canRedo());
    ASSERT_EQ(s.undo(), 1);
    EXPECT_TRUE(s.atSavedState());
}

}  // namespace
