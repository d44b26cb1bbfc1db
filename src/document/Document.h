// The document: its bytes with their edit history, its saved state, the
// file it came from (name, the block of a partial open, the file's
// identity) and the listeners told of every change. Window-free; the editor
// holds one and keeps only view state beside it.
//
// Bytes are read only through the span reader (read, forEachSpan): a reader
// walks spans and never assumes that a range is one block of memory. The
// store underneath is a piece store (PieceStore.h): the document is pieces
// of the opened file (or of bytes read whole), of the add buffer and of
// other sources, so no edit moves the document's bytes and no size is too
// large. Positions and lengths are 64-bit.
//
// After each change that happened (a refused or failed operation reports
// nothing) and after each undo and redo, every listener hears the range
// changed as a DocumentChange: removed bytes at pos were replaced by
// inserted bytes. An overwrite reports removed == inserted.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/Constants.h"
#include "base/Spans.h"
#include "document/ByteSource.h"
#include "document/PieceStore.h"
#include "document/FileIdentity.h"

class CFileSource;  // FileSource.h (Win32 only)

struct DocumentChange {
    uint64_t pos;
    uint64_t removed;
    uint64_t inserted;
    bool operator==(const DocumentChange& o) const {
        return pos == o.pos && removed == o.removed && inserted == o.inserted;
    }
};

class CDocument : public CSpanReader {
public:
    // The store under the document. Only this class names it.
    using Store = CPieceStore;
    using Change = CPieceChange;
    using Listener = std::function<void(const DocumentChange&)>;
    using CacheShape = CPieceStore::CacheShape;
    // The largest document.
    static constexpr uint64_t kMaxSize = Store::kMaxSize;

    CDocument();
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // ---- size ----
    // The document's bytes (the end slot is not one of them).
    uint64_t size() const override { return store.size(); }
    // The bytes plus the end slot (where the caret stands to append).
    uint64_t getSize() const { return store.size() + 1; }
    // Positions the caret can take: the same.
    uint64_t slotCount() const { return store.slotCount(); }
    bool empty() const { return size() == 0; }

    // ---- reading (besides the span reader) ----
    // Byte at pos, or fallback when there is none (the end slot has none).
    uint8_t byteAt(uint64_t pos, uint8_t fallback = 0) const { return store.byteAt(pos, fallback); }
    // Once after a read found the file unreadable (a removed medium): the
    // bytes read then were not the file's.
    bool takeReadError() { return store.takeReadError(); }
    // Pieces of the document (status, tests).
    size_t pieceCount() const { return store.pieceCount(); }

    // ---- whole contents (each starts a new history, at the saved state) ----
    // The document becomes the bytes of source, read when needed through a
    // cache of the given shape; nothing is read here.
    int open(std::shared_ptr<const IByteSource> source, CacheShape shape = CacheShape());
    // create and resize set the size counting the end slot: n - 1 bytes
    // (create: all zero, taking no memory).
    int create(uint64_t n);
    void release();

    // ---- changes (1 when done, 0 when refused or out of memory) ----
    int resize(uint64_t n);
    // delta zero bytes at the end.
    int growBy(uint64_t delta);
    int writeByte(uint64_t pos, uint8_t value) { return store.writeByte(pos, value); }
    int write(uint64_t pos, uint64_t len, const void* source) { return store.write(pos, len, source); }
    int remove(uint64_t pos, uint64_t count) { return store.remove(pos, count); }
    int insertByte(uint64_t pos, uint8_t value) { return store.insertByte(pos, value); }
    int insert(uint64_t pos, uint64_t count, const void* source) { return store.insert(pos, count, source); }
    int replace(uint64_t pos, uint64_t oldCount, const void* source, uint64_t newCount) {
        return store.replace(pos, oldCount, source, newCount);
    }
    // count ranges of oldLength bytes at ascending, non-overlapping
    // positions, each replaced by the same newLength bytes in one change.
    int replaceRanges(const uint64_t* positions, uint64_t count, uint64_t oldLength, const void* source,
                      uint64_t newLength);
    int replaceRanges(const uint32_t* positions, uint32_t count, uint64_t oldLength, const void* source,
                      uint64_t newLength);
    // A block move: [first, middle) and [middle, last) change places. No
    // byte moves, whatever the sizes.
    int rotate(uint64_t first, uint64_t middle, uint64_t last) { return store.rotate(first, middle, last); }
    // Inserts at `to` the bytes [from, from + count) as they were before,
    // sharing their pieces (no byte is copied).
    int copy(uint64_t from, uint64_t count, uint64_t to) { return store.copy(from, count, to); }

    // Inserts count bytes at pos that fill(uint8_t* gap) writes; when fill
    // returns false the document is as it was.
    template <class Fill>
    int insertFilled(uint64_t pos, uint64_t count, Fill&& fill) {
        return store.insertFilled(pos, count, std::forward<Fill>(fill));
    }
    // Lets fill(uint8_t* at) rewrite the len bytes at pos (it is given them
    // as they are); when fill returns false the document is as it was.
    template <class Fill>
    int overwriteFilled(uint64_t pos, uint64_t len, Fill&& fill) {
        return store.overwriteFilled(pos, len, std::forward<Fill>(fill));
    }

    // ---- the edit history ----
    void beginStep(bool continueRun = false) { store.beginStep(continueRun); }
    void endStep() { store.endStep(); }
    // 1 when a step was undone or redone (the listeners hear its range);
    // change gets the same range.
    int undo(Change* change = nullptr) { return store.undo(change); }
    int redo(Change* change = nullptr) { return store.redo(change); }
    bool canUndo() const { return store.canUndo(); }
    bool canRedo() const { return store.canRedo(); }
    void clearHistory() { store.clearHistory(); }
    void markSaved() { store.markSaved(); }
    // No state of the history matches the file any more (it was overwritten
    // by something else than the document).
    void forgetSaved() { store.forgetSaved(); }
    bool atSavedState() const { return store.atSavedState(); }
    bool takeHistoryLost() { return store.takeHistoryLost(); }
    void setHistoryLimit(uint64_t bytes) { store.setHistoryLimit(bytes); }
    const CPieceHistory& history() const { return store.history(); }

    // The store (saving plans its writes on it).
    Store& pieces() { return store; }
    const Store& pieces() const { return store; }

    // ---- listeners ----
    // The id to remove it with; listeners are called in the order added.
    int addListener(Listener listener);
    void removeListener(int id);

    // ---- the file ----
    char fileName[kPathSize] = "Untitled";
    // 1 while the document differs from its file (the title's mark).
    uint32_t modified = 0;
    // The block of a partial open: 1 while the document is one, its offset
    // and length in the file and the file's size then.
    uint32_t partialOpen = 0;
    uint64_t partialOffset = 0;
    uint64_t partialLength = 0;
    uint64_t partialFileSize = 0;
    // The file the document reads its bytes from, held open without write
    // sharing (a large file, not read whole); null when the file was read
    // whole into memory and released.
    std::shared_ptr<CFileSource> heldFile;
    bool heldOpen() const { return heldFile != nullptr; }
    // The source that holds the bytes of the file as it is on disk (the
    // file held, or its bytes read whole), or null: while the store's file
    // is this one a save can write only what differs from it.
    const IByteSource* fileBytes = nullptr;
    bool comparesWithFile() const { return fileBytes && fileBytes == store.file(); }
    // The file as it was at the load and after the last save.
    FileIdentity identity;

protected:
    bool visitSpans(uint64_t first, uint64_t last, SpanVisit visit, void* context) const override;

private:
    void notify(const DocumentChange& change) {
        for (auto& entry : listeners) entry.second(change);
    }

    Store store;
    std::vector<std::pair<int, Listener>> listeners;
    int nextListener = 1;
};

// One undo step around everything done in its scope.
class CDocumentStep {
public:
    explicit CDocumentStep(CDocument& d, bool continueRun = false) : doc(d) { doc.beginStep(continueRun); }
    ~CDocumentStep() { doc.endStep(); }
    CDocumentStep(const CDocumentStep&) = delete;
    CDocumentStep& operator=(const CDocumentStep&) = delete;

private:
    CDocument& doc;
};
