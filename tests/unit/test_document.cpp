// The document: every change and every undo and redo reports exactly the
// range it changed to each listener; the bytes read back through the span
// reader; what it refuses (ranges outside it, sizes past the largest, hits
// out of order, changes without memory for their bytes) leaves it and its
// history alone, without a report; new contents start a new history.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/PieceTree.h"

namespace {

// Drives a document through its public calls and checks three things after each one: the returned
// 1 or 0, the bytes read back, and the ranges reported to a listener. The fixture loads a short
// text, drops the history of doing so and only then starts listening, so a test sees nothing but
// its own changes. Most tests run a table of named operations, each on a fresh fixture, so no case
// inherits bytes or steps from the one before. The listener holds the fixture's address, so a
// fixture has to stay where it was built.
struct Recorded {
    CDocument doc;
    std::vector<DocumentChange> seen;
    int id;
    explicit Recorded(const char* text) {
        const size_t n = std::char_traits<char>::length(text);
        // create() counts slots, and the end slot is one of them: "abcd" asks for 5 slots and
        // gives a document of 4 bytes.
        EXPECT_EQ(doc.create(n + 1), 1);
        doc.write(0, n, text);
        // Loading the text is itself a change; without this, undo in a test could take the text
        // away again.
        doc.clearHistory();
        id = doc.addListener([this](const DocumentChange& c) { seen.push_back(c); });
    }
    // The string is sized from the document first, so a read that comes up short fails here and
    // isn't mistaken for zero bytes in the text.
    std::string text() const {
        std::string s(size_t(doc.size()), '\0');
        EXPECT_EQ(doc.read(0, s.size(), &s[0]), s.size());
        return s;
    }
    // A step to undo and one to redo: the text is then "aYcd" (of "abcd").
    void stepsBothWays() {
        // "abcd" becomes "aYcd", then "XYcd", and the undo takes back only the X. An ASSERT that
        // fails here leaves just this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(doc.writeByte(1, 'Y'), 1);
        ASSERT_EQ(doc.writeByte(0, 'X'), 1);
        ASSERT_EQ(doc.undo(), 1);
        // Drops the three reports of the two writes and the undo, so callers can expect an empty
        // list.
        seen.clear();
    }
    // The one change reported since the last call.
    DocumentChange only() {
        EXPECT_EQ(seen.size(), 1u);
        DocumentChange c = seen.empty() ? DocumentChange{~0ull, 0, 0} : seen.back();
        // Emptying the list lets the next call check the next change alone.
        seen.clear();
        return c;
    }
};

// The three numbers of a change are position, bytes removed and bytes inserted. For rotate(1, 3,
// 6), "bc" and "def" change places, so the 5 bytes from 1 are reported as both removed and
// inserted.
TEST(Document, EachChangeReportsItsRangeAndUndoRedoReportTheirs) {
    struct Case {
        const char* name;
        std::function<int(CDocument&)> op;
        DocumentChange change;
        const char* after;
    } cases[] = {
        {"writeByte", [](CDocument& d) { return d.writeByte(2, 'X'); }, {2, 1, 1}, "abXdefgh"},
        {"write", [](CDocument& d) { return d.write(1, 3, "XYZ"); }, {1, 3, 3}, "aXYZefgh"},
        {"insertByte", [](CDocument& d) { return d.insertByte(8, '!'); }, {8, 0, 1}, "abcdefgh!"},
        {"insert", [](CDocument& d) { return d.insert(0, 2, "XY"); }, {0, 0, 2}, "XYabcdefgh"},
        {"remove", [](CDocument& d) { return d.remove(3, 4); }, {3, 4, 0}, "abch"},
        {"replace", [](CDocument& d) { return d.replace(2, 3, "XY", 2); }, {2, 3, 2}, "abXYfgh"},
        {"rotate", [](CDocument& d) { return d.rotate(1, 3, 6); }, {1, 5, 5}, "adefbcgh"},
        {"insertFilled",
         [](CDocument& d) { return d.insertFilled(4, 3, [](uint8_t* g) { return std::memset(g, '-', 3), true; }); },
         {4, 0, 3}, "abcd---efgh"},
        {"overwriteFilled",
         [](CDocument& d) { return d.overwriteFilled(5, 2, [](uint8_t* g) { return std::memset(g, '=', 2), true; }); },
         {5, 2, 2}, "abcde==h"},
        {"replaceRanges",
         [](CDocument& d) {
             // The hits are b, e and g. One range spans them all, with the untouched "cd" and "f"
             // inside: 6 old bytes (1 to 6) become 3 + 2 + 3 + 1 + 3 = 12.
             const uint64_t at[] = {1, 4, 6};
             return d.replaceRanges(at, 3, 1, "XYZ", 3);
         },
         {1, 6, 12}, "aXYZcdXYZfXYZh"},
    };
    for (const Case& c : cases) {
        Recorded r("abcdefgh");
        ASSERT_EQ(c.op(r.doc), 1) << c.name;
        EXPECT_EQ(r.text(), c.after) << c.name;
        EXPECT_EQ(r.only(), c.change) << c.name;
        // Undo reports the same range the other way round, redo again.
        ASSERT_EQ(r.doc.undo(), 1) << c.name;
        EXPECT_EQ(r.text(), "abcdefgh") << c.name;
        // Inserted and removed swap places: remove reports {3, 4, 0}, and its undo {3, 0, 4}.
        EXPECT_EQ(r.only(), (DocumentChange{c.change.pos, c.change.inserted, c.change.removed})) << c.name;
        ASSERT_EQ(r.doc.redo(), 1) << c.name;
        EXPECT_EQ(r.text(), c.after) << c.name;
        EXPECT_EQ(r.only(), c.change) << c.name;
    }
}

// A refused or failed change leaves the bytes, the history (its steps both
// ways, its serial, the saved state) and the add buffer as they were, and
// reports nothing.
TEST(Document, RefusedAndFailedChangesLeaveEverythingAsItWas) {
    const uint8_t b[] = {9, 9};
    // With hits 2 bytes long, 0 and 1 overlap, and 3 ends at 5, past the 4 bytes of the text. The
    // case without new bytes passes descending + 1, the single hit 0, so that only the null
    // pointer is wrong there.
    const uint64_t overlapping[] = {0, 1}, descending[] = {2, 0}, pastEnd[] = {3};
    const uint64_t kMax = CDocument::kMaxSize;
    // The fill writes its byte before it answers, so a failing fill has already touched the memory
    // it was given; the text must still read "aYcd" afterwards.
    auto fills = [](bool ok) { return [ok](uint8_t* at) { return at[0] = '-', ok; }; };
    struct Case {
        const char* name;
        std::function<int(CDocument&)> op;
    } cases[] = {
        {"write past the end", [&](CDocument& d) { return d.write(3, 5, "XXXXX"); }},
        {"remove far past the end", [&](CDocument& d) { return d.remove(1ull << 32, 1); }},
        {"remove into the end slot", [&](CDocument& d) { return d.remove(2, 3); }},
        {"remove whose end wraps", [&](CDocument& d) { return d.remove(~0ull, 2); }},
        {"replace past the end", [&](CDocument& d) { return d.replace(3, 2, b, 2); }},
        {"replace whose end wraps", [&](CDocument& d) { return d.replace(~0ull, 1, b, 1); }},
        {"insert past the end slot", [&](CDocument& d) { return d.insert(5, 1, "x"); }},
        {"insert larger than a document may be", [&](CDocument& d) { return d.insert(0, kMax, "x"); }},
        {"grow past the largest document", [&](CDocument& d) { return d.growBy(kMax); }},
        {"grow by a size that wraps", [&](CDocument& d) { return d.growBy(~0ull); }},
        {"resize past the largest document", [&](CDocument& d) { return d.resize(kMax + 2); }},
        {"replace all, overlapping hits", [&](CDocument& d) { return d.replaceRanges(overlapping, 2, 2, b, 1); }},
        {"replace all, descending hits", [&](CDocument& d) { return d.replaceRanges(descending, 2, 1, b, 1); }},
        {"replace all past the end", [&](CDocument& d) { return d.replaceRanges(pastEnd, 1, 2, b, 1); }},
        {"rotate out of order", [&](CDocument& d) { return d.rotate(2, 1, 3); }},
        {"rotate past the end", [&](CDocument& d) { return d.rotate(1, 3, 5); }},
        {"copy from past the end", [&](CDocument& d) { return d.copy(3, 2, 0); }},
        {"copy to past the end slot", [&](CDocument& d) { return d.copy(0, 2, 5); }},
        {"insert without its bytes", [&](CDocument& d) { return d.insert(1, 2, nullptr); }},
        {"write without its bytes", [&](CDocument& d) { return d.write(1, 2, nullptr); }},
        {"replace without its new bytes", [&](CDocument& d) { return d.replace(1, 1, nullptr, 2); }},
        {"replace all without the new bytes", [&](CDocument& d) { return d.replaceRanges(descending + 1, 1, 1, nullptr, 1); }},
        {"insertFilled whose fill fails", [&](CDocument& d) { return d.insertFilled(1, 2, fills(false)); }},
        {"insertFilled larger than a document may be", [&](CDocument& d) { return d.insertFilled(1, kMax, fills(true)); }},
        {"overwriteFilled whose fill fails", [&](CDocument& d) { return d.overwriteFilled(1, 2, fills(false)); }},
        {"overwriteFilled past the end", [&](CDocument& d) { return d.overwriteFilled(3, 2, fills(true)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Saved between a step to undo and one to redo.
        Recorded r("abcd");
        ASSERT_NO_FATAL_FAILURE(r.stepsBothWays());
        // With a step on either side of the saved state, a refused change that added an undo step
        // or discarded the redo step would show in the counts below.
        r.doc.markSaved();
        const uint32_t serial = r.doc.history().serial();
        // Serial and added bytes are taken after the setup because its own writes move them; only
        // a difference from here on counts against the operation.
        const uint64_t added = r.doc.pieces().addedBytes();
        EXPECT_EQ(c.op(r.doc), 0);
        EXPECT_TRUE(r.seen.empty());
        EXPECT_EQ(r.text(), "aYcd");
        EXPECT_EQ(r.doc.history().undoCount(), 1u);
        EXPECT_EQ(r.doc.history().redoCount(), 1u);
        EXPECT_EQ(r.doc.history().serial(), serial);
        EXPECT_TRUE(r.doc.atSavedState());
        EXPECT_FALSE(r.doc.takeHistoryLost());
        EXPECT_EQ(r.doc.pieces().addedBytes(), added);
    }
    // Nothing to undo or redo.
    Recorded r("abcd");
    EXPECT_EQ(r.doc.undo(), 0);
    EXPECT_EQ(r.doc.redo(), 0);
    EXPECT_TRUE(r.seen.empty());
    EXPECT_EQ(r.text(), "abcd");
}

// Without memory for new bytes (the add buffer's room refused), a change
// that brings bytes is refused and leaves the document as it was; removals,
// moves and copies need none, and their undo and redo need no memory at all.
TEST(Document, WithoutRoomForBytesOnlyChangesThatBringBytesAreRefused) {
    // The gate is set through a free function and not on one document, so it would outlast the
    // test. The destructor lifts it even when an ASSERT leaves the loop early.
    struct RefuseRoom {
        RefuseRoom() { pieces::setRoomGate([](uint64_t) { return false; }); }
        ~RefuseRoom() { pieces::setRoomGate(nullptr); }
    };
    const uint64_t at[] = {1, 4, 6};
    struct Case {
        const char* name;
        std::function<int(CDocument&)> op;
        const char* after;  // null: refused
    } cases[] = {
        {"writeByte", [](CDocument& d) { return d.writeByte(2, 'X'); }, nullptr},
        {"insert", [](CDocument& d) { return d.insert(0, 2, "XY"); }, nullptr},
        {"replace", [](CDocument& d) { return d.replace(2, 3, "XY", 2); }, nullptr},
        {"insertFilled", [](CDocument& d) { return d.insertFilled(4, 1, [](uint8_t* g) { return *g = '-', true; }); },
         nullptr},
        {"overwriteFilled", [](CDocument& d) { return d.overwriteFilled(5, 1, [](uint8_t* g) { return *g = '=', true; }); },
         nullptr},
        {"growBy", [](CDocument& d) { return d.growBy(3); }, nullptr},
        {"resize larger", [](CDocument& d) { return d.resize(12); }, nullptr},
        {"replace all, few hits", [&](CDocument& d) { return d.replaceRanges(at, 3, 1, "XYZ", 3); }, nullptr},
        {"remove", [](CDocument& d) { return d.remove(3, 4); }, "abch"},
        {"replace by nothing", [](CDocument& d) { return d.replace(3, 4, "", 0); }, "abch"},
        {"resize smaller", [](CDocument& d) { return d.resize(3); }, "ab"},
        {"replace all by nothing", [&](CDocument& d) { return d.replaceRanges(at, 3, 1, "", 0); }, "acdfh"},
        {"rotate", [](CDocument& d) { return d.rotate(1, 3, 6); }, "adefbcgh"},
        {"copy", [](CDocument& d) { return d.copy(0, 2, 8); }, "abcdefghab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorded r("abcdefgh");
        // Has to come after the fixture, whose constructor writes the text and needs room for it.
        // It stays in force to the end of the pass, so undo and redo below run without room as
        // well.
        RefuseRoom refused;
        const uint64_t added = r.doc.pieces().addedBytes();
        // The expected text doubles as the expected result: null stands for a refusal, which
        // returns 0.
        ASSERT_EQ(c.op(r.doc), c.after ? 1 : 0);
        // Holds for the accepted operations too: even copy, which makes the document longer, adds
        // nothing to the buffer.
        EXPECT_EQ(r.doc.pieces().addedBytes(), added);
        if (!c.after) {
            EXPECT_EQ(r.text(), "abcdefgh");
            EXPECT_TRUE(r.seen.empty());
            // The fixture starts with an empty history, so any step here would come from the
            // refused change.
            EXPECT_FALSE(r.doc.canUndo());
            continue;
        }
        EXPECT_EQ(r.text(), c.after);
        ASSERT_EQ(r.doc.undo(), 1);
        EXPECT_EQ(r.text(), "abcdefgh");
        ASSERT_EQ(r.doc.redo(), 1);
        EXPECT_EQ(r.text(), c.after);
        // One report each for the change, its undo and its redo.
        EXPECT_EQ(r.seen.size(), 3u);
    }
}

// New contents (a file opened, a new document, a close) start a new history
// at the saved state, whatever the old one held; edits are recorded again
// after it.
TEST(Document, NewContentsStartANewHistory) {
    struct Case {
        const char* name;
        std::function<int(CDocument&)> op;
        uint64_t size;
    } cases[] = {
        {"open", [](CDocument& d) { return d.open(std::make_shared<CMemorySource>(std::vector<uint8_t>{1, 2, 3})); }, 3},
        {"create", [](CDocument& d) { return d.create(10); }, 9},
        {"create empty", [](CDocument& d) { return d.create(1); }, 0},
        {"release", [](CDocument& d) { return d.release(), 1; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorded r("abcd");
        ASSERT_NO_FATAL_FAILURE(r.stepsBothWays());
        // Makes sure the document has really left the saved state; otherwise the check after the
        // new contents would prove nothing.
        ASSERT_FALSE(r.doc.atSavedState());
        ASSERT_EQ(c.op(r.doc), 1);
        EXPECT_EQ(r.doc.size(), c.size);
        EXPECT_FALSE(r.doc.canUndo());
        EXPECT_FALSE(r.doc.canRedo());
        EXPECT_TRUE(r.doc.atSavedState());
        EXPECT_FALSE(r.doc.takeHistoryLost());
        // Position 0 is valid even in the empty documents, where it is the end slot, so one edit
        // serves all four cases.
        ASSERT_EQ(r.doc.insertByte(0, 'z'), 1);
        EXPECT_FALSE(r.doc.atSavedState());
        ASSERT_EQ(r.doc.undo(), 1);
        // The saved state belongs to the new contents: undoing the only edit returns to it.
        EXPECT_TRUE(r.doc.atSavedState());
        EXPECT_EQ(r.doc.size(), c.size);
    }
}

TEST(Document, AStepOfSeveralChangesUndoesAsOneRange) {
    Recorded r("abcdefgh");
    {
        // The step ends with this block, when its object is destroyed, so the block has to close
        // before undo is called.
        CDocumentStep step(r.doc);
        r.doc.writeByte(1, 'X');
        // The text is now "aXcdeYYfgh". The changed part runs from the X to the second Y, 6 bytes,
        // which undo turns back into the 4 bytes "bcde".
        r.doc.insert(5, 2, "YY");
    }
    EXPECT_EQ(r.seen.size(), 2u);  // each change as it happens
    r.seen.clear();
    ASSERT_EQ(r.doc.undo(), 1);
    EXPECT_EQ(r.text(), "abcdefgh");
    // One range covering both: bytes 1 .. 6 of the edited text became 1 .. 4.
    EXPECT_EQ(r.only(), (DocumentChange{1, 6, 4}));
}

TEST(Document, SecondListenerAndRemoval) {
    Recorded r("abcd");
    std::vector<DocumentChange> second;
    const int id = r.doc.addListener([&](const DocumentChange& c) { second.push_back(c); });
    EXPECT_NE(id, r.id);
    r.doc.writeByte(0, 'z');
    EXPECT_EQ(second.size(), 1u);
    r.doc.removeListener(id);
    r.doc.writeByte(1, 'z');
    EXPECT_EQ(second.size(), 1u);
    // The first listener hears both writes; removing the second doesn't disturb it.
    EXPECT_EQ(r.seen.size(), 2u);
}

TEST(Document, SizeChangesReportThePartPastTheShorterSize) {
    Recorded r("abcd");  // 4 bytes, 5 slots with the end slot
    ASSERT_EQ(r.doc.growBy(3), 1);
    EXPECT_EQ(r.only(), (DocumentChange{4, 0, 3}));
    EXPECT_EQ(r.text(), std::string("abcd\0\0\0", 7));  // the new bytes are zero
    // resize() counts slots like create(): 2 slots leave 1 byte, so 6 of the 7 bytes go, starting
    // at 1.
    ASSERT_EQ(r.doc.resize(2), 1);
    EXPECT_EQ(r.only(), (DocumentChange{1, 6, 0}));
    ASSERT_EQ(r.doc.create(10), 1);
    // New contents are reported as a replacement of everything: the 1 byte left goes and 9 come,
    // since the tenth slot is the end slot.
    EXPECT_EQ(r.only(), (DocumentChange{0, 1, 9}));
    EXPECT_EQ(r.text(), std::string(9, '\0'));
    r.doc.release();
    EXPECT_EQ(r.only(), (DocumentChange{0, 9, 0}));
    EXPECT_EQ(r.doc.size(), 0u);
    // Even a released document keeps its end slot, so the slot count is 1 where the size is 0.
    EXPECT_EQ(r.doc.slotCount(), 1u);
}

TEST(Document, ReadsThroughSpansWithoutTheEndSlot) {
    Recorded r("hello");
    EXPECT_EQ(r.doc.size(), 5u);
    std::string visited;
    // The length of 100 is cut at the last byte. The text is collected by appending because the
    // range may arrive in more than one span.
    EXPECT_TRUE(r.doc.forEachSpan(1, 100, [&](const uint8_t* d, size_t n) {
        visited.append(reinterpret_cast<const char*>(d), n);
        return true;
    }));
    EXPECT_EQ(visited, "ello");
    // Zeroed so that the 2 bytes read are followed by a terminator when out is taken as a string.
    char out[8] = {};
    EXPECT_EQ(r.doc.read(3, 8, out), 2u);
    EXPECT_EQ(std::string(out), "lo");
    // The low 32 bits of this offset, and of the one below, are 0: cut to 32 bits, they would find
    // the "h" at the start.
    EXPECT_EQ(r.doc.read(1ull << 40, 4, out), 0u);
    // Past the end, byteAt() gives back its second argument.
    EXPECT_EQ(r.doc.byteAt(1ull << 33, 7), 7);
}

}  // namespace
