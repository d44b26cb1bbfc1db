// The Find All list: counting, what changes of the document do to the hits
// (against a plain model), the rows, Copy List and the caption.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/Spans.h"
#include "tools/HitList.h"

namespace {

// Model entries stay in ascending offset order. The kept flag is set once, when the hit is added,
// so a kept hit that gets removed is not replaced by one from past the limit.
struct Hit {
    uint64_t offset;
    bool kept;  // among the offsets the list keeps
};

// The rule itself, hit by hit.
void applyToModel(std::vector<Hit>& model, uint64_t length, uint64_t pos, uint64_t removed, uint64_t inserted) {
    std::vector<Hit> out;
    for (Hit h : model) {
        // A hit is dropped when its bytes overlap the removed range. With nothing removed, the
        // same test catches an insert strictly inside a hit: for length 2 and a hit at 107,
        // inserting at 108 drops it, while inserting at 107 only moves it.
        if (h.offset < pos + removed && pos < h.offset + length) continue;
        // The offset is at least pos + removed here, so the subtraction can't wrap below zero.
        // Hits that end at or before pos keep their offset.
        if (h.offset >= pos + removed) h.offset = h.offset - removed + inserted;
        out.push_back(h);
    }
    model = out;
}

}  // namespace

TEST(HitList, AMillionHitsShiftedByAnInsertBeforeThem) {
    CHitList list(2);
    for (uint64_t i = 0; i < 1000000; ++i) list.add(100 + 3 * i);
    EXPECT_EQ(list.count(), 1000000u);
    EXPECT_TRUE(list.complete());
    EXPECT_EQ(list.shownRows(), CHitList::kShownRows);
    EXPECT_EQ(list.caption(), "1.000.000 hits");
    list.apply(10, 0, 7);  // typed before every hit
    EXPECT_EQ(list.count(), 1000000u);
    EXPECT_EQ(list.at(0), 107u);
    EXPECT_EQ(list.at(999999), 107u + 3 * 999999);
    // The hits now start at 107, 110 and 113. Removing 108 to 110 overlaps the first two, so 113
    // becomes the first hit and moves back by 3.
    list.apply(108, 3, 0);  // splits the first hit and removes the second's first byte
    EXPECT_EQ(list.count(), 999998u);
    EXPECT_EQ(list.at(0), 113u - 3);
    EXPECT_TRUE(list.exact());
    EXPECT_EQ(list.caption(), "999.998 hits");
}

TEST(HitList, ChangesAgainstTheModel) {
    std::mt19937 random(7);
    // A limit of 12 leaves some of these lists, which have up to 39 hits, with hits that are
    // counted but not kept.
    for (size_t limit : {size_t(CHitList::kStoredHits), size_t(12)}) {
        for (int round = 0; round < 200; ++round) {
            const uint64_t length = 1 + random() % 5;
            CHitList list(length, limit);
            std::vector<Hit> model;
            uint64_t at = random() % 4;
            for (int i = 0, n = int(random() % 40); i < n; ++i) {
                // The size is read before the push, so exactly the first limit hits are marked as
                // kept.
                model.push_back({at, model.size() < limit});
                list.add(at);
                at += 1 + random() % 8;  // overlapping hits too, when closer than the length
            }
            for (int change = 0; change < 6; ++change) {
                // Reaches a little past the last hit, so changes behind the whole list are covered
                // too.
                const uint64_t pos = random() % (at + 5);
                const uint64_t removed = random() % 3 == 0 ? 0 : random() % 10;
                const uint64_t inserted = random() % 3 == 0 ? 0 : random() % 10;
                // Must be worked out before the change, which moves the offsets. The first hit not
                // kept is also the lowest one, and any change ending past it makes the count
                // uncertain, even if it touches no hit: with that hit at 20, an insert at 30 is
                // enough.
                const bool reachesUnkept = !list.complete() && [&] {
                    for (const Hit& h : model)
                        if (!h.kept) return pos + removed > h.offset;
                    return false;
                }();
                const bool wasExact = list.exact();
                applyToModel(model, length, pos, removed, inserted);
                list.apply(pos, removed, inserted);
                SCOPED_TRACE("change " + std::to_string(pos) + " -" + std::to_string(removed) + " +" +
                             std::to_string(inserted));
                std::vector<uint64_t> kept;
                for (const Hit& h : model)
                    if (h.kept) kept.push_back(h.offset);
                // Fatal on purpose of the loop below: a differing size would make at() ask for
                // hits the list doesn't hold.
                ASSERT_EQ(list.stored(), kept.size());
                for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(list.at(i), kept[i]);
                // Once lost, exactness doesn't come back, whatever the later changes are.
                EXPECT_EQ(list.exact(), wasExact && !reachesUnkept);
                // An inexact count is still an upper bound, which the caption words as "at most".
                if (list.exact()) EXPECT_EQ(list.count(), model.size());
                else EXPECT_GE(list.count(), model.size());
            }
        }
    }
}

TEST(HitList, CountingPastTheKeptHits) {
    CHitList list(1, 3);
    for (uint64_t h : {5, 9, 12, 20, 30}) list.add(h);
    list.add(30);  // not ascending: ignored
    list.add(25);
    EXPECT_EQ(list.count(), 5u);
    EXPECT_EQ(list.stored(), 3u);
    EXPECT_FALSE(list.complete());
    list.apply(13, 2, 0);  // before the first hit not kept (20): still exact
    EXPECT_TRUE(list.exact());
    EXPECT_EQ(list.caption(), "5 hits");
    list.apply(17, 2, 0);  // 20 moved to 18: this removes it
    EXPECT_FALSE(list.exact());
    // The number stays at 5 although four hits are left, because the list no longer claims to know
    // it exactly.
    EXPECT_EQ(list.caption(), "at most 5 hits");
}

TEST(HitList, WalkingTheList) {
    CHitList list(2);
    uint32_t relative[] = {0, 4, 9};
    // The relative offsets count from the base of 100, giving hits at 100, 104 and 109.
    list.add(100, relative, 3);
    EXPECT_EQ(list.next(0), 0u);
    EXPECT_EQ(list.next(100), 1u);  // after the caret on a hit: the next one
    EXPECT_EQ(list.next(108), 2u);
    // The search is strict and doesn't wrap round to the first hit; previous() behaves the same
    // way at the other end.
    EXPECT_EQ(list.next(109), CHitList::kNone);
    EXPECT_EQ(list.previous(104), 0u);
    EXPECT_EQ(list.previous(105), 1u);
    EXPECT_EQ(list.previous(100), CHitList::kNone);
    CHitList empty;
    EXPECT_EQ(empty.next(0), CHitList::kNone);
    EXPECT_EQ(empty.previous(5), CHitList::kNone);
    EXPECT_EQ(empty.caption(), "0 hits");
    EXPECT_EQ(empty.copyListText(), "");
    EXPECT_EQ(empty.copyListSize(), 0u);
}

TEST(HitList, RowsCopyListAndCaption) {
    std::vector<uint8_t> doc(40);
    // Each byte is 0xA0 plus its offset, so an expected context shows directly which offsets were
    // read.
    for (size_t i = 0; i < doc.size(); ++i) doc[i] = uint8_t(0xA0 + i);
    CMemorySpans spans(doc, 1);
    CHitList list(2);
    for (uint64_t h : {0, 2, 20, 38}) list.add(h);
    // Up to four bytes stand on either side of the bracketed hit, fewer where the document begins
    // or ends.
    EXPECT_EQ(list.row(0, spans).context, "[A0 A1] A2 A3 A4 A5");
    EXPECT_EQ(list.row(1, spans).context, "A0 A1 [A2 A3] A4 A5 A6 A7");
    EXPECT_EQ(list.row(2, spans).context, "B0 B1 B2 B3 [B4 B5] B6 B7 B8 B9");
    EXPECT_EQ(list.row(3, spans).context, "C2 C3 C4 C5 [C6 C7]");
    EXPECT_EQ(list.row(2, spans).hex, "00000014");
    EXPECT_EQ(list.row(2, spans).decimal, "20");
    // The line break separates rows and doesn't follow the last one: 4 rows of 8 digits and 3
    // breaks of 2 make 38 characters, which copyListSize() has to match.
    EXPECT_EQ(list.copyListText(), "00000000\r\n00000002\r\n00000014\r\n00000026");
    EXPECT_EQ(list.copyListSize(), list.copyListText().size());

    CHitList longPattern(12);
    longPattern.add(10);
    // Only the first eight bytes of a long hit are shown, but the context after it starts behind
    // the whole hit, at 10 + 12 = 22, which holds B6.
    EXPECT_EQ(longPattern.row(0, spans).context, "A6 A7 A8 A9 [AA AB AC AD AE AF B0 B1...] B6 B7 B8 B9");

    // Offsets past 4 GiB keep all their digits.
    CHitList far(1);
    far.add(uint64_t(0x1234567890));
    far.add(uint64_t(0x1234567891));
    EXPECT_EQ(far.copyListText(), "1234567890\r\n1234567891");
    EXPECT_EQ(far.row(0, spans).context, "");  // beyond this document: no bytes
    EXPECT_EQ(far.caption(), "2 hits");
    CHitList one(1);
    one.add(3);
    EXPECT_EQ(one.caption(), "1 hit");
    CHitList many(1);
    for (uint64_t i = 0; i < 12345; ++i) many.add(i);
    EXPECT_EQ(many.caption(), "12.345 hits");
}
