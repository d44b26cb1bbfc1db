// The edit history kept beside the byte store: a list of steps, each a blob
// of records that turn the document back into what it was before the step
// (or, after an undo, forward again). The store writes and applies the
// records (EditRecords.h); this class only keeps the blobs, the position
// between undo and redo, the saved state and the memory bound.
//
// The history never fails an edit. When memory runs short or one step alone
// passes the bound, the history is cleared and lost() reports it once.
#pragma once

#include <cstddef>
#include <cstdint>

class CEditHistory {
public:
    struct Step {
        uint8_t* data = nullptr;
        uint32_t size = 0;
        uint32_t capacity = 0;
    };

    // 256 MiB of records by default; a 32-bit process keeps the rest of its
    // address space for the document.
    static constexpr uint64_t kDefaultLimit = 256ull << 20;
    // The least bound the history gets however tight the address space is:
    // room for thousands of typed characters.
    static constexpr uint64_t kLeastLimit = 1ull << 20;
    // The bound for a process with availVirtual bytes of address space left:
    // a quarter of it, at most kDefaultLimit and at least kLeastLimit.
    static uint64_t limitFor(uint64_t availVirtual);
    // Book-keeping counted for every step besides its records.
    static constexpr uint32_t kStepOverhead = sizeof(Step) + 16;

    CEditHistory() = default;
    ~CEditHistory();
    CEditHistory(const CEditHistory&) = delete;
    CEditHistory& operator=(const CEditHistory&) = delete;

    // Forgets every step; the current state counts as saved.
    void clear();
    void setLimit(uint64_t bytes);
    uint64_t limit() const { return limit_; }
    // Bytes held by the steps (records, spare room and book-keeping).
    uint64_t bytes() const { return bytes_; }
    uint32_t undoCount() const { return cursor_; }
    uint32_t redoCount() const { return count_ - cursor_; }

    // Steps nest; the outermost close ends the step. continueRun reopens the
    // newest step when nothing else happened since it closed (typing runs).
    void open(bool continueRun);
    void close();
    bool isOpen() const { return depth_ > 0; }

    // Room for size more bytes of records at the end of the open step,
    // written by the caller and kept by commit(size). Null when the step is
    // lost, the memory is short or the records would pass the bound.
    uint8_t* reserve(uint64_t size);
    // Keeps the size bytes written into the reserved room; drops the steps
    // that can no longer be redone and the oldest steps past the bound.
    void commit(uint32_t size);
    // The change just made has no records: clear everything, remember the
    // loss and record nothing more until the open step closes.
    void lose();
    // Reports (once) that a change could not be recorded since the last call.
    bool takeLost();

    // The step to undo or redo, or null. After applying it the store hands
    // the swapped records over with undone()/redone(); a null blob means
    // they could not be kept, so the way back is lost.
    Step* undoStep();
    Step* redoStep();
    void undone(const Step& swapped);
    void redone(const Step& swapped);

    void markSaved();
    // The file no longer matches any state of the history (it was written
    // with other contents): no undo or redo reaches the saved state.
    void forgetSaved();
    bool atSavedState() const;
    // Changes with every recorded change, undo, redo, clear and save.
    uint32_t serial() const { return serial_; }

    static void freeStep(Step& s);

private:
    bool growSteps();
    void dropFront(uint32_t n);
    void dropBack(uint32_t n);
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    void trim(uint32_t keep);
    uint64_t stepBytes(const Step& s) const { return uint64_t(s.capacity) + kStepOverhead; }

    Step* steps_ = nullptr;  // [0, cursor_) undoable, [cursor_, count_) redoable
    uint32_t count_ = 0;
    uint32_t room_ = 0;
    uint32_t cursor_ = 0;
    Step pending_;           // the open step
    bool pendingLost_ = false;
    bool pendingDiscardedRedo_ = false;
    uint32_t depth_ = 0;
    uint64_t bytes_ = 0;     // every step's bytes, the pending one included
    uint64_t limit_ = kDefaultLimit;
    uint64_t base_ = 0;      // steps dropped from the front
    int64_t saved_ = 0;      // state (base_ + cursor_) last saved, or -1
    uint32_t serial_ = 0;
    bool lost_ = false;
};
