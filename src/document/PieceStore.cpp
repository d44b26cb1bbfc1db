/*
 * Turns each edit into a new tree root built beside the old one. An edit checks its range and the
 * resulting size, puts any new bytes in memory, splits root_ around the range, joins the parts
 * with the new middle and hands the result to commit(), which swaps the root, records both roots
 * and calls the listener. Until commit() runs root_ is only read, so an allocation that fails on
 * the way needs just the reserved bytes given back. Undo and redo take their root from history_
 * and call the listener themselves.
 */
#include "document/PieceStore.h"

#include <algorithm>
#include <new>

#include "document/ReplacedSource.h"

using pieces::Piece;
using pieces::Ref;

CPieceStore::CPieceStore() { reset(); }

CPieceStore::~CPieceStore() {
    history_ = CPieceHistory();
    root_ = Ref();
    if (add_) add_->release();
    if (file_) file_->release();
}

// The new buffer is made and held before the old one is released, so add_ still points at a live
// buffer if new throws. Pieces of the old buffer keep it alive with their own holds.
void CPieceStore::newAddBuffer() {
    auto* fresh = new pieces::CAddBuffer;
    fresh->hold();
    if (add_) add_->release();
    add_ = fresh;
}

void CPieceStore::setFile(std::shared_ptr<const IByteSource> file, CacheShape shape) {
    pieces::CFileView* view = nullptr;
    if (file) {
        auto state = std::make_shared<pieces::CFileState>(std::move(file), shape.pageSize, shape.budget);
        view = new pieces::CFileView(std::move(state));
        view->hold();
    }
    if (file_) file_->release();
    file_ = view;
}

// Neither this nor open() calls the listener: a caller that follows changes through it has to
// treat both as a new document.
void CPieceStore::reset() {
    history_ = CPieceHistory();
    root_ = Ref();
    setFile(nullptr, CacheShape());
    newAddBuffer();
}

int CPieceStore::open(std::shared_ptr<const IByteSource> file, CacheShape shape) {
    // A refusal here keeps the current document. Past this point it is dropped, and a failed
    // allocation ends in an empty document instead.
    if (!file || file->size() > kMaxSize) return 0;
    try {
        const uint64_t n = file->size();
        history_ = CPieceHistory();
        root_ = Ref();
        setFile(std::move(file), shape);
        newAddBuffer();
        // A piece may not be empty, so an empty file gives an empty tree.
        if (n) root_ = pieces::leaf({file_, 0, n});
    } catch (const std::bad_alloc&) {
        reset();
        return 0;
    }
    return 1;
}

const IByteSource* CPieceStore::file() const { return file_ ? &file_->file()->cache.source() : nullptr; }
CPageCache* CPieceStore::fileCache() const { return file_ ? &file_->file()->cache : nullptr; }

uint8_t CPieceStore::byteAt(uint64_t pos, uint8_t fallback) const {
    uint8_t b = fallback;
    return read(pos, 1, &b) == 1 ? b : fallback;
}

bool CPieceStore::takeReadError() {
    bool was = readFailed_;
    readFailed_ = false;
    return was;
}

// False means that the visitor stopped or that a read failed. Only a failed read sets readFailed_,
// and it stays set over later walks until takeReadError() clears it.
bool CPieceStore::visitSpans(uint64_t first, uint64_t last, SpanVisit visit, void* context) const {
    bool failed = false;
    bool done = pieces::visit(root_, first, last, visit, context, &failed);
    if (failed) readFailed_ = true;
    return done;
}

// The old root is moved aside because the history needs both. The listener runs last, when size()
// already gives the new state. added is the number of bytes this edit put in memory, 0 when it
// only rearranged pieces.
void CPieceStore::commit(Ref root, const Change& change, uint64_t added) {
    Ref before = std::move(root_);
    const uint64_t sizeBefore = pieces::bytesOf(before);
    root_ = std::move(root);
    history_.record(before, root_, change, sizeBefore, added);
    if (listener_) listener_(change);
}

// [0, pos) + middle + [pos + removed, end).
static Ref splice(const Ref& root, uint64_t pos, uint64_t removed, const Ref& middle) {
    // split() and concat() leave root as it is. With 10 bytes, pos 3 and removed 2, head has 3
    // bytes and rest 7, tail is the last 5 of them, and a middle of 4 gives 12.
    auto [head, rest] = pieces::split(root, pos);
    auto tail = pieces::split(rest, removed).second;
    return pieces::concat(pieces::concat(std::move(head), middle), std::move(tail));
}

int CPieceStore::replace(uint64_t pos, uint64_t oldCount, const void* source, uint64_t newCount) {
    if (newCount && !source) return 0;  // new bytes that are not there
    Room room;
    if (!openRoom(pos, oldCount, newCount, &room)) return 0;
    if (newCount) std::memcpy(room.bytes, source, size_t(newCount));
    return commitRoom(room);
}

int CPieceStore::insert(uint64_t pos, uint64_t count, const void* source) { return replace(pos, 0, source, count); }

int CPieceStore::remove(uint64_t pos, uint64_t count) { return replace(pos, count, nullptr, 0); }

// Checks an edit and reserves its bytes without touching the tree. After true the caller fills
// room->bytes and calls commitRoom(), or dropRoom() to give the bytes back. With count 0 nothing
// is reserved and bytes stays null.
bool CPieceStore::openRoom(uint64_t pos, uint64_t removed, uint64_t count, Room* room) {
    if (!inside(pos, removed) || !grows(removed, count) || count > SIZE_MAX) return false;
    room->pos = pos;
    room->removed = removed;
    room->count = count;
    if (count) {
        room->bytes = add_->room(count, &room->offset);
        if (!room->bytes) return false;
    }
    return true;
}

int CPieceStore::dropRoom(const Room& room) {
    if (room.count) add_->dropRoom(room.offset);
    return 0;
}

int CPieceStore::commitRoom(const Room& room) {
    // An edit that changes nothing counts as done, without a history entry or a call of the
    // listener.
    if (!room.removed && !room.count) return 1;
    try {
        Ref middle = room.count ? pieces::leaf(addPiece(room.offset, room.count)) : Ref();
        Ref next = splice(root_, room.pos, room.removed, middle);
        commit(std::move(next), {room.pos, room.removed, room.count}, room.count);
    } catch (const std::bad_alloc&) {
        return dropRoom(room);
    }
    return 1;
}

int CPieceStore::replaceRanges(const uint64_t* positions, size_t count, uint64_t oldLength, const void* source,
                               uint64_t newLength) {
    return replaceRangesOf(positions, count, oldLength, source, newLength);
}

int CPieceStore::replaceRanges(const uint32_t* positions, size_t count, uint64_t oldLength, const void* source,
                               uint64_t newLength) {
    return replaceRangesOf(positions, count, oldLength, source, newLength);
}

template <class Position>
int CPieceStore::replaceRangesOf(const Position* positions, size_t count, uint64_t oldLength, const void* source,
                                 uint64_t newLength) {
    if (count == 0) return 1;
    if (newLength && !source) return 0;
    // Ascending, apart, inside; the new size must fit.
    for (size_t i = 1; i < count; ++i)
        if (positions[i] < positions[i - 1] || positions[i] - positions[i - 1] < oldLength) return 0;
    // The positions ascend, so if the last range is inside, all are. Equal positions pass when
    // oldLength is 0, which puts several insertions at one place.
    if (!inside(positions[count - 1], oldLength)) return 0;
    uint64_t removed = 0, inserted = 0;
    // The products can pass 64 bits, so they are checked before grows() compares them: 3 hits of 4
    // bytes becoming 6 remove 12 and insert 18.
    if (__builtin_mul_overflow(uint64_t(count), oldLength, &removed) ||
        __builtin_mul_overflow(uint64_t(count), newLength, &inserted) || !grows(removed, inserted) ||
        newLength > SIZE_MAX)
        return 0;
    if (!oldLength && !newLength) return 1;
    if (count >= kManyHits) return replaceMany(positions, count, oldLength, source, newLength);
    uint64_t offset = 0;
    uint8_t* bytes = nullptr;
    if (newLength) {
        bytes = add_->room(newLength, &offset);
        if (!bytes) return 0;
        std::memcpy(bytes, source, size_t(newLength));
    }
    const uint64_t first = positions[0];
    const uint64_t last = positions[count - 1] + oldLength;
    try {
        // Only [first, last) is rebuilt: its pieces cut around the hits, the
        // hits each one piece of the new bytes; the rest is shared.
        std::vector<Piece> old;
        pieces::collect(root_, first, last, old);
        std::vector<Piece> out;
        out.reserve(old.size() + 2 * count);
        size_t k = 0;      // the old piece at `at`
        uint64_t kAt = first;  // where old[k] starts
        uint64_t at = first;
        // Appends the old bytes [at, to) and moves past them.
        auto keep = [&](uint64_t to) {
            // With first 100, an old piece of 20 bytes and hits of 2 bytes at 100 and 106,
            // keep(100) adds nothing, the skip below moves at to 102, and keep(106) adds the 4
            // bytes at p.offset + 2.
            while (at < to) {
                const Piece& p = old[k];
                const uint64_t in = at - kAt;
                const uint64_t take = std::min(p.length - in, to - at);
                out.push_back({p.source, p.offset + in, take});
                at += take;
                if (at == kAt + p.length) kAt += p.length, ++k;
            }
        };
        for (size_t i = 0; i < count; ++i) {
            keep(positions[i]);
            if (newLength) out.push_back(addPiece(offset, newLength));
            // Skip the hit's old bytes.
            const uint64_t to = positions[i] + oldLength;
            while (at < to) {
                const Piece& p = old[k];
                const uint64_t step = std::min(kAt + p.length, to) - at;
                at += step;
                if (at == kAt + p.length) kAt += p.length, ++k;
            }
        }
        auto [head, rest] = pieces::split(root_, first);
        Ref tail = pieces::split(rest, last - first).second;
        Ref next = pieces::concat(pieces::concat(std::move(head), pieces::build(out)), std::move(tail));
        // Reported as one change over [first, last), the kept bytes between the hits included: 8
        // old bytes with 4 removed and 6 inserted become 10. The history is charged newLength
        // once, as the hits share those bytes.
        commit(std::move(next), {first, last - first, last - first - removed + inserted}, newLength);
    } catch (const std::bad_alloc&) {
        if (newLength) add_->dropRoom(offset);
        return 0;
    }
    return 1;
}

// The new bytes and the hits live in the source itself, not in the add buffer, so a failure has no
// room to drop.
template <class Position>
int CPieceStore::replaceMany(const Position* positions, size_t count, uint64_t oldLength, const void* source,
                             uint64_t newLength) {
    const uint64_t first = positions[0];
    const uint64_t last = positions[count - 1] + oldLength;
    pieces::CReplacedSource* replaced = nullptr;
    try {
        // One piece of a source that reads the old range with the hits
        // replaced: the tree grows by O(log n) nodes whatever the count.
        // In 32 bits when the range allows: 4 bytes a hit.
        std::vector<uint32_t> hits32;
        std::vector<uint64_t> hits64;
        if (last - first <= UINT32_MAX) {
            hits32.resize(count);
            for (size_t i = 0; i < count; ++i) hits32[i] = uint32_t(positions[i] - first);
        } else {
            hits64.resize(count);
            for (size_t i = 0; i < count; ++i) hits64[i] = positions[i] - first;
        }
        const auto* from = static_cast<const uint8_t*>(source);
        std::vector<uint8_t> with(from, from + newLength);
        Ref range = pieces::split(pieces::split(root_, first).second, last - first).first;
        replaced = new pieces::CReplacedSource(std::move(range), std::move(hits32), std::move(hits64), oldLength,
                                               std::move(with));
        // This hold keeps the source alive until the tree has its own. Without it, nodes dropped
        // by a throw in splice() would take the source with them before the handler releases it.
        replaced->hold();
        const uint64_t inserted = replaced->size();
        const uint64_t held = replaced->heldBytes();
        // Adjacent hits that are replaced by nothing can empty the whole range, and then there is
        // no middle piece.
        Ref middle = inserted ? pieces::leaf({replaced, 0, inserted}) : Ref();
        Ref next = splice(root_, first, last - first, middle);
        commit(std::move(next), {first, last - first, inserted}, held);
    } catch (const std::bad_alloc&) {
        if (replaced) replaced->release();
        return 0;
    }
    replaced->release();  // the piece holds it now (or nothing does)
    return 1;
}

int CPieceStore::rotate(uint64_t first, uint64_t middle, uint64_t last) {
    if (first > middle || middle > last || last > size()) return 0;
    if (first == middle || middle == last) return 1;
    try {
        auto [head, rest] = pieces::split(root_, first);
        auto [a, rest2] = pieces::split(rest, middle - first);
        auto [b, tail] = pieces::split(rest2, last - middle);
        // With first 2, middle 5 and last 9, a holds 3 bytes and b 4; joined in swapped order, b
        // starts at 2 and a at 6.
        Ref next = pieces::concat(pieces::concat(std::move(head), std::move(b)),
                                  pieces::concat(std::move(a), std::move(tail)));
        commit(std::move(next), {first, last - first, last - first}, 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int CPieceStore::copy(uint64_t from, uint64_t count, uint64_t to) {
    if (!inside(from, count) || to > size() || !grows(0, count)) return 0;
    if (!count) return 1;
    try {
        // part is cut from the tree as it was, so `to` may lie inside the copied range: copying
        // the first 4 bytes of "abcdef" to 2 gives "ababcdcdef".
        Ref part = pieces::split(pieces::split(root_, from).second, count).first;
        Ref next = splice(root_, to, 0, part);
        commit(std::move(next), {to, 0, count}, 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

void CPieceStore::beginStep(bool continueRun) { history_.open(continueRun); }
void CPieceStore::endStep() { history_.close(); }

int CPieceStore::undo(Change* change) {
    Change c;
    if (!history_.undo(&root_, &c)) return 0;
    if (change) *change = c;
    if (listener_) listener_(c);
    return 1;
}

int CPieceStore::redo(Change* change) {
    Change c;
    if (!history_.redo(&root_, &c)) return 0;
    if (change) *change = c;
    if (listener_) listener_(c);
    return 1;
}

void CPieceStore::clearHistory() { history_.clear(); }
