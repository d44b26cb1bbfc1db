// The recent-file list: front insertion, moves, the oldest dropped at ten.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/RecentList.h"

namespace {

struct List {
    RecentEntries entries;
    uint16_t count = 0;
    List() {
        for (auto& e : entries) std::strcpy(e, "None");
    }
    std::vector<std::string> counted() const {
        std::vector<std::string> v;
        for (int i = 0; i < count; ++i) v.push_back(entries[i]);
        return v;
    }
};

using V = std::vector<std::string>;

}  // namespace

TEST(RecentList, AddMovesExistingToFrontAndDropsTheOldest) {
    List l;
    recentAdd(l.entries, l.count, "a");
    recentAdd(l.entries, l.count, "b");
    recentAdd(l.entries, l.count, "c");
    EXPECT_EQ(l.counted(), (V{"c", "b", "a"}));
    recentAdd(l.entries, l.count, "a");
    EXPECT_EQ(l.counted(), (V{"a", "c", "b"}));
    recentAdd(l.entries, l.count, "a");  // already first
    EXPECT_EQ(l.counted(), (V{"a", "c", "b"}));
    recentAdd(l.entries, l.count, "A");  // case matters
    EXPECT_EQ(l.counted(), (V{"A", "a", "c", "b"}));
    for (int i = 0; i < 6; ++i) recentAdd(l.entries, l.count, std::to_string(i).c_str());
    EXPECT_EQ(l.count, 10);
    EXPECT_EQ(l.counted(), (V{"5", "4", "3", "2", "1", "0", "A", "a", "c", "b"}));
    recentAdd(l.entries, l.count, "eleventh");
    EXPECT_EQ(l.counted(), (V{"eleventh", "5", "4", "3", "2", "1", "0", "A", "a", "c"}));
    recentAdd(l.entries, l.count, "c");  // the last entry moves to the front
    EXPECT_EQ(l.counted(), (V{"c", "eleventh", "5", "4", "3", "2", "1", "0", "A", "a"}));
}

TEST(RecentList, AnEntryBeyondTheCountIsNotReused) {
    List l;
    std::strcpy(l.entries[1], "stale");
    recentAdd(l.entries, l.count, "x");
    recentAdd(l.entries, l.count, "stale");
    EXPECT_EQ(l.counted(), (V{"stale", "x"}));
}

TEST(RecentList, AddingAnEntryToItselfKeepsIt) {
    List l;
    recentAdd(l.entries, l.count, "a");
    recentAdd(l.entries, l.count, "b");
    recentAdd(l.entries, l.count, l.entries[1]);
    EXPECT_EQ(l.counted(), (V{"a", "b"}));
}

TEST(RecentList, RemoveMovesLaterEntriesUp) {
    List l;
    for (const char* s : {"d", "c", "b", "a"}) recentAdd(l.entries, l.count, s);
    recentRemove(l.entries, l.count, 1);
    EXPECT_EQ(l.counted(), (V{"a", "c", "d"}));
    EXPECT_STREQ(l.entries[3], "d");  // falls out of range, keeps its text
    recentRemove(l.entries, l.count, 2);
    EXPECT_EQ(l.counted(), (V{"a", "c"}));
    recentRemove(l.entries, l.count, 5);  // beyond the count: nothing
    EXPECT_EQ(l.counted(), (V{"a", "c"}));
}

TEST(RecentList, ListsReadFromOutsideAreBroughtIntoShape) {
    List l;
    std::strcpy(l.entries[0], "p");
    std::strcpy(l.entries[2], "q");
    l.entries[3][0] = 0;
    std::memset(l.entries[4], 'z', sizeof(l.entries[4]));  // no terminating zero
    l.count = 40;
    recentDropUnusable(l.entries, l.count);
    // At most ten counted; the "None" and empty entries among them dropped,
    // the unterminated one cut at its buffer.
    EXPECT_EQ(l.counted(), (V{"p", "q", std::string(1023, 'z')}));
}
