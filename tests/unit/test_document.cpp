// The document: every change and every undo and redo reports exactly the
// range it changed to each listener; the bytes read back through the span
// reader; what the store cannot hold (positions past 32 bits) is refused
// without a report.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document/Document.h"

namespace {

struct Recorded {
    CDocument doc;
    std::vector<DocumentChange> seen;
    int id;
    explicit Recorded(const char* text) {
        const size_t n = std::char_traits<char>::length(text);
        EXPECT_EQ(doc.create(n + 1), 1);
        doc.write(0, n, text);
        doc.clearHistory();
        id = doc.addListener([this](const DocumentChange& c) { seen.push_back(c); });
    }
    std::string text() const {
        std::string s(size_t(doc.size()), '\0');
        EXPECT_EQ(doc.read(0, s.size(), &s[0]), s.size());
        return s;
    }
    // The one change reported since the last call.
    DocumentChange only() {
        EXPECT_EQ(seen.size(), 1u);
        DocumentChange c = seen.empty() ? DocumentChange{~0ull, 0, 0} : seen.back();
        seen.clear();
        return c;
    }
};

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
        EXPECT_EQ(r.only(), (DocumentChange{c.change.pos, c.change.inserted, c.change.removed})) << c.name;
        ASSERT_EQ(r.doc.redo(), 1) << c.name;
        EXPECT_EQ(r.text(), c.after) << c.name;
        EXPECT_EQ(r.only(), c.change) << c.name;
    }
}

TEST(Document, RefusedAndFailedChangesReportNothing) {
    Recorded r("abcd");
    EXPECT_EQ(r.doc.write(3, 5, "XXXXX"), 0);                        // past the end slot
    EXPECT_EQ(r.doc.remove(1ull << 32, 1), 0);                       // far past the end
    EXPECT_EQ(r.doc.insert(5, 1, "x"), 0);                           // past the end slot
    EXPECT_EQ(r.doc.insert(0, CDocument::kMaxSize, "x"), 0);         // larger than a document may be
    EXPECT_EQ(r.doc.rotate(1, 3, 5), 0);                             // past the end
    EXPECT_EQ(r.doc.insertFilled(1, 2, [](uint8_t*) { return false; }), 0);  // fill failed: closed again
    EXPECT_EQ(r.doc.undo(), 0);                                      // nothing to undo
    EXPECT_TRUE(r.seen.empty());
    EXPECT_EQ(r.text(), "abcd");
}

TEST(Document, AStepOfSeveralChangesUndoesAsOneRange) {
    Recorded r("abcdefgh");
    {
        CDocumentStep step(r.doc);
        r.doc.writeByte(1, 'X');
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
    EXPECT_EQ(r.seen.size(), 2u);
}

TEST(Document, SizeChangesReportThePartPastTheShorterSize) {
    Recorded r("abcd");  // 4 bytes, 5 slots with the end slot
    ASSERT_EQ(r.doc.growBy(3), 1);
    EXPECT_EQ(r.only(), (DocumentChange{4, 0, 3}));
    EXPECT_EQ(r.text(), std::string("abcd\0\0\0", 7));  // the new bytes are zero
    ASSERT_EQ(r.doc.resize(2), 1);
    EXPECT_EQ(r.only(), (DocumentChange{1, 6, 0}));
    ASSERT_EQ(r.doc.create(10), 1);
    EXPECT_EQ(r.only(), (DocumentChange{0, 1, 9}));
    EXPECT_EQ(r.text(), std::string(9, '\0'));
    r.doc.release();
    EXPECT_EQ(r.only(), (DocumentChange{0, 9, 0}));
    EXPECT_EQ(r.doc.size(), 0u);
    EXPECT_EQ(r.doc.slotCount(), 1u);
}

TEST(Document, ReadsThroughSpansWithoutTheEndSlot) {
    Recorded r("hello");
    EXPECT_EQ(r.doc.size(), 5u);
    std::string visited;
    EXPECT_TRUE(r.doc.forEachSpan(1, 100, [&](const uint8_t* d, size_t n) {
        visited.append(reinterpret_cast<const char*>(d), n);
        return true;
    }));
    EXPECT_EQ(visited, "ello");
    char out[8] = {};
    EXPECT_EQ(r.doc.read(3, 8, out), 2u);
    EXPECT_EQ(std::string(out), "lo");
    EXPECT_EQ(r.doc.read(1ull << 40, 4, out), 0u);
    EXPECT_EQ(r.doc.byteAt(1ull << 33, 7), 7);
}

}  // namespace
