// The document as a sequence of pieces (PieceTree.h): ranges of the opened
// file, of other sources and of an append-only add buffer. Every edit costs
// O(log n + pieces touched) whatever the document's size, and no edit moves
// or copies the document's bytes: inserted bytes are appended to the add
// buffer once, removed, moved and copied bytes stay where they are.
//
// Positions are document positions: size() is the number of bytes of the
// document and slotCount() = size() + 1 the positions the caret can take
// (the last one is the end slot where bytes are appended; it holds no byte).
// Inserting is allowed at any position up to size(); every other range must
// lie inside the document.
//
// Each mutation returns 1 when done and 0 when refused (a range outside the
// document, a size past kMaxSize, no memory); a refused mutation leaves the
// store, its history and its add buffer's contents as they were.
//
// Undo and redo swap roots of the tree: every step keeps the root before and
// after it, so undoing or redoing any change costs O(1) plus the change
// report, and a step takes the nodes its edits made (O(log n) each) and the
// bytes it appended. The history is bounded by those appended bytes.
//
// Each mutation, undo and redo is reported to the listener as
// (pos, removed, inserted): the bytes [pos, pos + removed) of the state
// before became [pos, pos + inserted) of the state after.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Spans.h"
#include "document/ByteSource.h"
#include "document/PieceHistory.h"
#include "document/PieceTree.h"

// A range of the file that differs from the document (save planning).
struct CChangedRange {
    uint64_t offset = 0;
    uint64_t length = 0;
    bool operator==(const CChangedRange& o) const { return offset == o.offset && length == o.length; }
};

class CPieceStore : public CSpanReader {
public:
    static constexpr uint64_t kMaxSize = uint64_t(INT64_MAX);
    using Change = CPieceChange;
    using Listener = std::function<void(const Change&)>;

    struct CacheShape {
        size_t pageSize = CPageCache::kDefaultPageSize;
        size_t budget = CPageCache::kDefaultBudget;
    };

    CPieceStore();
    ~CPieceStore() override;
    CPieceStore(const CPieceStore&) = delete;
    CPieceStore& operator=(const CPieceStore&) = delete;

    // The document becomes the bytes of file (read through a page cache of
    // the given shape), with no history, at its saved state. Reads nothing.
    int open(std::shared_ptr<const IByteSource> file, CacheShape shape);
    int open(std::shared_ptr<const IByteSource> file) { return open(std::move(file), CacheShape()); }
    // An empty document without a file, with no history.
    void reset();

    uint64_t size() const override { return pieces::bytesOf(root_); }
    uint64_t slotCount() const { return size() + 1; }
    uint8_t byteAt(uint64_t pos, uint8_t fallback = 0) const;
    size_t pieceCount() const { return pieces::countPieces(root_); }
    // Bytes appended to the current add buffer (live or only in the history).
    uint64_t addedBytes() const { return add_->bytes(); }
    // Reports (once) that a span walk stopped because the file could not be
    // read.
    bool takeReadError();

    void setListener(Listener listener) { listener_ = std::move(listener); }

    int insert(uint64_t pos, uint64_t count, const void* source);
    int insertByte(uint64_t pos, uint8_t value) { return insert(pos, 1, &value); }
    int remove(uint64_t pos, uint64_t count);
    int write(uint64_t pos, uint64_t len, const void* source) { return replace(pos, len, source, len); }
    int writeByte(uint64_t pos, uint8_t value) { return write(pos, 1, &value); }
    // The oldCount bytes at pos become the newCount bytes of source.
    int replace(uint64_t pos, uint64_t oldCount, const void* source, uint64_t newCount);
    // Each of count ranges of oldLength bytes at the ascending,
    // non-overlapping positions becomes the same newLength bytes; the bytes
    // are added once and every hit is a piece of them.
    int replaceRanges(const uint64_t* positions, size_t count, uint64_t oldLength, const void* source,
                      uint64_t newLength);
    // From this many hits on, the result is one piece of a source that
    // holds the hits (ReplacedSource.h); fewer become pieces of their own.
    static constexpr size_t kManyHits = 8;
    // The same with positions that fit 32 bits, taken without a copy.
    int replaceRanges(const uint32_t* positions, size_t count, uint64_t oldLength, const void* source,
                      uint64_t newLength);
    // [first, middle) and [middle, last) change places (a block move).
    int rotate(uint64_t first, uint64_t middle, uint64_t last);
    // Inserts at `to` the bytes [from, from + count) of the document as it
    // was before, sharing their pieces.
    int copy(uint64_t from, uint64_t count, uint64_t to);

    // Inserts count bytes at pos that fill(uint8_t* room) writes. When fill
    // returns false nothing is inserted.
    template <class Fill>
    int insertFilled(uint64_t pos, uint64_t count, Fill&& fill) {
        Room room;
        if (!openRoom(pos, 0, count, &room)) return 0;
        if (count && !fill(room.bytes)) return dropRoom(room);
        return commitRoom(room);
    }
    // Lets fill(uint8_t* at) rewrite the len bytes at pos; it is given the
    // bytes as they are. When fill returns false the document is unchanged.
    template <class Fill>
    int overwriteFilled(uint64_t pos, uint64_t len, Fill&& fill) {
        Room room;
        if (!openRoom(pos, len, len, &room)) return 0;
        if (len && (read(pos, size_t(len), room.bytes) != len || !fill(room.bytes))) return dropRoom(room);
        return commitRoom(room);
    }

    // The edit history.
    void beginStep(bool continueRun = false);
    void endStep();
    int undo(Change* change = nullptr);
    int redo(Change* change = nullptr);
    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    // Forgets every step; the current state counts as saved.
    void clearHistory();
    void markSaved() { history_.markSaved(); }
    void forgetSaved() { history_.forgetSaved(); }
    bool atSavedState() const { return history_.atSavedState(); }
    bool takeHistoryLost() { return history_.takeLost(); }
    void setHistoryLimit(uint64_t bytes) { history_.setLimit(bytes); }
    const CPieceHistory& history() const { return history_; }

    // Saving (SavePlan.h builds on these).
    // The opened file, or null.
    const IByteSource* file() const;
    CPageCache* fileCache() const;
    // When the document can be written over the opened file in place (the
    // same size, and every byte that differs comes from memory or another
    // source, never from elsewhere in the file), the ranges that differ,
    // ascending and apart; false otherwise.
    bool changedRanges(std::vector<CChangedRange>* ranges) const;
    // Before those ranges are written in place: reads their old bytes from
    // the file into memory, where the states that read them (the history)
    // find them from now on. 0 when they cannot be read.
    int keepOldBytes(const std::vector<CChangedRange>& ranges);
    // How many bytes at the start of the document are the opened file's own
    // at the same offsets (what a rewrite in place leaves as it is).
    uint64_t unchangedPrefix() const;
    // After the ranges were written (or a write failed part way): the cache
    // forgets the file's pages; on success the document becomes one piece of
    // the file again and the state is saved.
    void wroteInPlace(bool succeeded);
    // After the whole document was written to a new file: the new file
    // becomes the source of the document (no byte is read), the state is
    // saved. The old file stays open for as long as the history refers to
    // it. 0 when the new file's size differs.
    int rebase(std::shared_ptr<const IByteSource> written, CacheShape shape);
    int rebase(std::shared_ptr<const IByteSource> written) { return rebase(std::move(written), CacheShape()); }

    // The tree (tests).
    const pieces::Ref& root() const { return root_; }

protected:
    bool visitSpans(uint64_t first, uint64_t last, SpanVisit visit, void* context) const override;

private:
    struct Room {
        uint64_t pos = 0, removed = 0, count = 0, offset = 0;
        uint8_t* bytes = nullptr;
    };
    template <class Position>
    int replaceRangesOf(const Position* positions, size_t count, uint64_t oldLength, const void* source,
                        uint64_t newLength);
    template <class Position>
    int replaceMany(const Position* positions, size_t count, uint64_t oldLength, const void* source,
                    uint64_t newLength);
    bool openRoom(uint64_t pos, uint64_t removed, uint64_t count, Room* room);
    int dropRoom(const Room& room);
    int commitRoom(const Room& room);

    bool inside(uint64_t pos, uint64_t len) const { return pos <= size() && len <= size() - pos; }
    bool grows(uint64_t removed, uint64_t inserted) const {
        return inserted <= removed || inserted - removed <= kMaxSize - size();
    }
    pieces::Piece addPiece(uint64_t offset, uint64_t length) const { return {add_, offset, length}; }
    // Makes root the current state after an edit and records and reports it.
    void commit(pieces::Ref root, const Change& change, uint64_t added);
    void newAddBuffer();
    void setFile(std::shared_ptr<const IByteSource> file, CacheShape shape);

    pieces::Ref root_;
    pieces::CAddBuffer* add_ = nullptr;   // held
    pieces::CFileView* file_ = nullptr;  // held; null without a file
    CPieceHistory history_;
    Listener listener_;
    mutable bool readFailed_ = false;
};

// One undo step around everything done in its scope.
class CPieceStep {
public:
    explicit CPieceStep(CPieceStore& s, bool continueRun = false) : store(s) { store.beginStep(continueRun); }
    ~CPieceStep() { store.endStep(); }
    CPieceStep(const CPieceStep&) = delete;
    CPieceStep& operator=(const CPieceStep&) = delete;

private:
    CPieceStore& store;
};
