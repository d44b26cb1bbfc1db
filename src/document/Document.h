// The document: its bytes with their edit history, its saved state, the
// file it came from (name, the block of a partial open, the file's
// identity) and the listeners told of every change. Window-free; the editor
// holds one and keeps only view state beside it.
//
// Bytes are read only through the span reader (read, forEachSpan): a reader
// walks spans and never assumes that a range is one block of memory, so the
// store underneath can change without touching any reader. Positions and
// lengths are 64-bit; the store of today refuses what it cannot hold (a
// document of 2 GiB or more).
//
// After each change that happened (a refused or failed operation reports
// nothing) and after each undo and redo, every listener hears the range
// changed as a DocumentChange: removed bytes at pos were replaced by
// inserted bytes. An overwrite reports removed == inserted.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "base/Constants.h"
#include "base/Spans.h"
#include "document/ByteStore.h"
#include "document/FileIdentity.h"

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
    // The store under the document. Only this class names it: the next
    // store (pieces) replaces it here.
    using Store = CByteStore;
    using KeepGoing = Store::KeepGoing;
    using Change = Store::Change;
    using Listener = std::function<void(const DocumentChange&)>;
    // The largest document: what the store holds, less its end slot.
    static constexpr uint64_t kMaxSize = Store::kMaxStoreSize - 1;

    CDocument() = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // ---- size ----
    // The document's bytes (the end slot is not one of them).
    uint64_t size() const override { return store.data() ? store.getSize() - 1 : 0; }
    // The bytes plus the end slot (where the caret stands to append); as
    // the store gives it, 0xFFFFFFFF without bytes.
    uint64_t getSize() const { return store.getSize(); }
    // Positions the caret can take: getSize(), or 1 without bytes.
    uint64_t slotCount() const { return store.slotCount(); }
    bool empty() const { return size() == 0; }
    // Storage kind: -1 until the first create, 0 (memory) afterwards.
    int32_t getKind() const { return store.getKind(); }

    // ---- reading (besides the span reader) ----
    // Byte at pos (the end slot included), or fallback when there is none.
    uint8_t byteAt(uint64_t pos, uint8_t fallback = 0) const {
        return pos <= UINT32_MAX ? store.byteAt(uint32_t(pos), fallback) : fallback;
    }

    // ---- changes (1 when done, 0 when refused or out of memory) ----
    // create, resize, growBy and release set the size counting the end slot.
    int create(uint64_t n);
    void release();
    int resize(uint64_t n);
    int growBy(uint64_t delta);
    int writeByte(uint64_t pos, uint8_t value);
    int write(uint64_t pos, uint64_t len, const void* source);
    int remove(uint64_t pos, uint64_t count);
    int insertByte(uint64_t pos, uint8_t value);
    int insert(uint64_t pos, uint64_t count, const void* source);
    int replace(uint64_t pos, uint64_t oldCount, const void* source, uint64_t newCount);
    // count ranges of oldLength bytes at ascending, non-overlapping
    // positions, each replaced by the same newLength bytes in one pass.
    int replaceRanges(const uint64_t* positions, uint64_t count, uint64_t oldLength, const void* source,
                      uint64_t newLength);
    // The same with positions that fit 32 bits, taken without a copy.
    int replaceRanges(const uint32_t* positions, uint32_t count, uint64_t oldLength, const void* source,
                      uint64_t newLength);
    int rotate(uint64_t first, uint64_t middle, uint64_t last);
    // In chunks; keepGoing(done, total) may stop it (see CByteStore).
    int rotate(uint64_t first, uint64_t middle, uint64_t last, const KeepGoing& keepGoing);
    static constexpr uint64_t kRotateChunk = Store::kRotateChunk;

    // Opens a gap of count bytes at pos and lets fill(uint8_t* gap) write
    // it; when fill returns false the document is as it was.
    template <class Fill>
    int insertFilled(uint64_t pos, uint64_t count, Fill&& fill) {
        if (!fits(pos, count) || !store.insertFilled(uint32_t(pos), uint32_t(count), std::forward<Fill>(fill)))
            return 0;
        if (count) notify({pos, 0, count});
        return 1;
    }
    // Lets fill(uint8_t* at) overwrite the len bytes at pos in place; when
    // fill returns false the range holds what fill wrote and 0 comes back.
    template <class Fill>
    int overwriteFilled(uint64_t pos, uint64_t len, Fill&& fill) {
        if (!fits(pos, len)) return 0;
        bool started = false;
        int done = store.overwriteFilled(uint32_t(pos), uint32_t(len), [&](uint8_t* at) {
            started = true;
            return fill(at);
        });
        if (started && len) notify({pos, len, len});
        return done;
    }

    // ---- the edit history ----
    void beginStep(bool continueRun = false) { store.beginStep(continueRun); }
    void endStep() { store.endStep(); }
    // 1 when a step was undone or redone (the listeners hear its range).
    int undo(Change* change = nullptr) { return applyStep(false, change); }
    int redo(Change* change = nullptr) { return applyStep(true, change); }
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
    const CEditHistory& history() const { return store.history(); }

    // While one exists changes are not recorded (reading a file into a new
    // document); when the last one ends the history is cleared.
    class Unrecorded {
    public:
        explicit Unrecorded(CDocument& d) : quiet(d.store) {}
        Unrecorded(const Unrecorded&) = delete;
        Unrecorded& operator=(const Unrecorded&) = delete;

    private:
        Store::Unrecorded quiet;
    };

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
    // The file as it was at the load and after the last save.
    FileIdentity identity;

protected:
    bool visitSpans(uint64_t first, uint64_t last, SpanVisit visit, void* context) const override;

private:
    static bool fits(uint64_t pos, uint64_t len) { return pos <= UINT32_MAX && len <= UINT32_MAX; }
    void notify(const DocumentChange& change) {
        for (auto& entry : listeners) entry.second(change);
    }
    // The store's size with the end slot, 0 without bytes.
    uint64_t slots() const { return store.data() ? store.getSize() : 0; }
    // The size went from oldSlots to slots() with the bytes before the
    // shorter one kept (resize, growBy).
    void notifySizeChange(uint64_t oldSlots);
    int applyStep(bool forward, Change* change);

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
