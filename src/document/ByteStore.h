// The document's bytes: one contiguous buffer that always holds one byte more
// than the document. The last byte is the end slot (where the caret stands to
// append); it is never saved and never read as data.
//
// Every change to the bytes goes through the mutating operations below. Each
// one checks its range and its size arithmetic first (nothing may wrap 32
// bits or pass kMaxStoreSize) and leaves the store exactly as it was when it
// refuses or cannot get its memory.
//
// Every change is also recorded in the edit history (EditHistory.h) as the
// bytes it removed and the length it inserted, so that it can be undone and
// redone. Changes made between beginStep and endStep form one step; a change
// outside a step is a step of its own. A refused operation records nothing;
// a change whose record cannot be kept still happens, and the history is
// then cleared (takeHistoryLost says so).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "document/EditHistory.h"

class CByteStore {
public:
    // Allocation hook for tests: when set, every (re)allocation asks it first
    // and fails when it returns false.
    using AllocGate = bool (*)(uint32_t requestedSize);
    static void setAllocGate(AllocGate gate);

    // The largest store: a document of 2 GiB - 1 bytes plus its end slot.
    static constexpr uint32_t kMaxStoreSize = 0x80000000u;

    CByteStore() = default;
    ~CByteStore();
    CByteStore(const CByteStore&) = delete;
    CByteStore& operator=(const CByteStore&) = delete;

    int create(uint32_t n);
    void release();
    uint32_t getSize() const;
    // Positions the caret can take: the store size, or 1 without a buffer.
    uint32_t slotCount() const { return buffer ? bufferSize : 1; }
    int resize(uint32_t n);
    int growBy(uint32_t delta);
    void read(uint32_t pos, uint32_t len, void* destination) const;
    int writeByte(uint32_t pos, uint8_t value);
    int write(uint32_t pos, uint32_t len, const void* source);
    int remove(uint32_t pos, uint32_t count);
    int insertByte(uint32_t pos, uint8_t value);
    int insert(uint32_t pos, uint32_t count, const void* source);
    // Replaces the oldCount bytes at pos by newCount bytes from source, with
    // one move of the tail.
    int replace(uint32_t pos, uint32_t oldCount, const void* source, uint32_t newCount);
    // Replaces count ranges of oldLength bytes, starting at the ascending,
    // non-overlapping positions, each by the same newLength bytes, in one
    // pass over the document.
    int replaceRanges(const uint32_t* positions, uint32_t count, uint32_t oldLength, const void* source,
                      uint32_t newLength);
    // Exchanges the bytes [first, middle) and [middle, last) in place (a
    // block move); needs no memory and cannot fail once the range is inside.
    int rotate(uint32_t first, uint32_t middle, uint32_t last);
    // The same rotation in chunks of kRotateChunk bytes: after each chunk
    // keepGoing(done, total) hears how many of the total (last - first)
    // bytes are in their new place, the last call with done == total. When
    // it returns false the chunks done so far are taken back, the bytes are
    // as before, nothing is recorded and 0 is returned. keepGoing may pump
    // messages but must not change the store.
    using KeepGoing = std::function<bool(uint32_t done, uint32_t total)>;
    static constexpr uint32_t kRotateChunk = 4u << 20;
    int rotate(uint32_t first, uint32_t middle, uint32_t last, const KeepGoing& keepGoing);

    // Opens a gap of count bytes at pos and lets fill(uint8_t* gap) write
    // it. When fill returns false the gap is closed again and the store is
    // as it was.
    template <class Fill>
    int insertFilled(uint32_t pos, uint32_t count, Fill&& fill) {
        uint8_t* gap = openGap(pos, count);
        if (!gap) return 0;
        if (count && !fill(gap)) {
            closeGap(pos, count);
            return 0;
        }
        if (count) recordInsert(pos, count);
        return 1;
    }
    // Lets fill(uint8_t* at) overwrite the len bytes at pos in place (reading
    // a file into a created store, repeating a value). When fill returns
    // false the range holds what fill wrote and 0 is returned.
    template <class Fill>
    int overwriteFilled(uint32_t pos, uint32_t len, Fill&& fill) {
        if (!buffer || !rangeInside(pos, len)) return 0;
        Recorder rec(*this);
        recordOverwrite(rec, pos, len);
        bool done = fill(buffer + pos);
        rec.keep();
        return done ? 1 : 0;
    }

    // The edit history.
    // What an undo or redo changed, in the state it produced: the bytes at
    // pos, len of them (0 when bytes only went away).
    struct Change {
        uint32_t pos = 0;
        uint32_t len = 0;
    };
    void beginStep(bool continueRun = false) { history_.open(continueRun); }
    void endStep() { history_.close(); }
    // 1 when a step was undone or redone; 0 when there is none or the store
    // cannot get the memory for it (nothing changes then).
    int undo(Change* change = nullptr);
    int redo(Change* change = nullptr);
    bool canUndo() const { return history_.undoCount() > 0; }
    bool canRedo() const { return history_.redoCount() > 0; }
    void clearHistory() { history_.clear(); }
    void markSaved() { history_.markSaved(); }
    void forgetSaved() { history_.forgetSaved(); }
    bool atSavedState() const { return history_.atSavedState(); }
    bool takeHistoryLost() { return history_.takeLost(); }
    void setHistoryLimit(uint64_t bytes) { history_.setLimit(bytes); }
    const CEditHistory& history() const { return history_; }

    // While one exists, changes are not recorded (reading a file into a new
    // store); when the last one ends, the history is cleared.
    class Unrecorded {
    public:
        explicit Unrecorded(CByteStore& s) : store(s) { ++store.unrecorded; }
        ~Unrecorded() {
            if (--store.unrecorded == 0) store.history_.clear();
        }
        Unrecorded(const Unrecorded&) = delete;
        Unrecorded& operator=(const Unrecorded&) = delete;

    private:
        CByteStore& store;
    };

    // Storage kind: -1 until the first buffer exists, 0 (memory) afterwards.
    int32_t getKind() const { return kind; }
    // Read access for painting, searching and saving; null without buffer.
    const uint8_t* data() const { return buffer; }
    // Byte at pos, or fallback when there is no such byte.
    uint8_t byteAt(uint32_t pos, uint8_t fallback = 0) const {
        return (buffer && pos < bufferSize) ? buffer[pos] : fallback;
    }

private:
    // Records one operation: reserve room for its records before the bytes
    // change, keep them once the change is done. Opens a step of its own
    // when none is open.
    class Recorder {
    public:
        explicit Recorder(CByteStore& s);
        ~Recorder();
        Recorder(const Recorder&) = delete;
        Recorder& operator=(const Recorder&) = delete;
        uint8_t* reserve(uint64_t size);
        void keep();

    private:
        CByteStore& store;
        uint8_t* room = nullptr;
        uint8_t* end = nullptr;
        bool active;
        bool wanted = false;
        bool ownStep = false;
        friend class CByteStore;
    };
    void recordInsert(uint32_t pos, uint32_t count);
    void recordOverwrite(Recorder& rec, uint32_t pos, uint32_t len);
    void recordSplice(Recorder& rec, uint32_t pos, uint32_t oldLen, uint32_t newLen);
    // The record of replaceRanges (document/RangesRecord.h); gapBytes is
    // the size of the gaps between the ranges as varints.
    class RangesRecord;
    RangesRecord recordRanges(Recorder& rec, const uint32_t* positions, uint32_t count, uint32_t oldLength,
                              uint64_t gapBytes, const uint8_t* source, uint32_t newLength);
    int applyStep(CEditHistory::Step& step, bool forward, Change* change);
    // [p, p + k) and [p + k, p + n) change places (the block move of rotate).
    static void rotateInPlace(uint8_t* p, size_t k, size_t n);
    void giveBackRoom();

    bool rangeInside(uint32_t pos, uint32_t len) const {
        return pos <= bufferSize && len <= bufferSize - pos;
    }
    // Makes room for n bytes (n > bufferSize keeps the contents); the new
    // bytes beyond bufferSize are not set. 0 when refused or out of memory.
    int reserve(uint32_t n);
    uint8_t* openGap(uint32_t pos, uint32_t count);
    void closeGap(uint32_t pos, uint32_t count);

    int32_t kind = -1;
    uint8_t* buffer = nullptr;
    uint32_t bufferSize = 0;
    uint32_t capacity = 0;
    CEditHistory history_;
    uint32_t unrecorded = 0;
};

// One undo step around everything done in its scope.
class CEditStep {
public:
    explicit CEditStep(CByteStore& s, bool continueRun = false) : store(s) { store.beginStep(continueRun); }
    ~CEditStep() { store.endStep(); }
    CEditStep(const CEditStep&) = delete;
    CEditStep& operator=(const CEditStep&) = delete;

private:
    CByteStore& store;
};
