// The edit history of the piece store: a list of steps, each the root of
// the tree before and after it. Undo and redo hand a root back; nothing is
// copied or replayed. The saved state is a state number, so the modified
// mark is right however a state is reached again (undo, redo) and however
// large the document is.
//
// The bound counts the bytes each step appended to the add buffer; the
// oldest steps are dropped past it (and, when it is set lower with steps
// undone, then the newest redoable ones), and a step that alone passes it
// clears the history (takeLost reports that once).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "document/PieceTree.h"

// The bytes [pos, pos + removed) of the state before a change became
// [pos, pos + inserted) of the state after it.
struct CPieceChange {
    uint64_t pos = 0;
    uint64_t removed = 0;
    uint64_t inserted = 0;
    bool operator==(const CPieceChange& o) const {
        return pos == o.pos && removed == o.removed && inserted == o.inserted;
    }
};

class CPieceHistory {
public:
    // 256 MiB of added bytes by default; a 32-bit process keeps the rest of
    // its address space for the document.
    static constexpr uint64_t kDefaultLimit = 256ull << 20;
    // The least bound the history gets however tight the address space is:
    // room for thousands of typed characters.
    static constexpr uint64_t kLeastLimit = 1ull << 20;
    // The bound for a process with availVirtual bytes of address space left:
    // a quarter of it, at most kDefaultLimit and at least kLeastLimit.
    static uint64_t limitFor(uint64_t availVirtual);

    void setLimit(uint64_t bytes);
    uint64_t limit() const { return limit_; }
    // Bytes appended by the steps kept.
    uint64_t addedBytes() const { return added_; }
    size_t undoCount() const { return cursor_; }
    size_t redoCount() const { return steps_.size() - cursor_; }
    // Also inside an open step while it holds no change yet (the Undo
    // command runs in a step of its own).
    bool canUndo() const { return !pendingUsed_ && cursor_ > 0; }
    bool canRedo() const { return !pendingUsed_ && cursor_ < steps_.size(); }

    // Forgets every step; the current state counts as saved.
    void clear();
    // Steps nest; the outermost close ends the step. continueRun reopens the
    // newest step when nothing else happened since it closed (typing runs).
    void open(bool continueRun);
    void close();
    bool isOpen() const { return depth_ > 0; }
    // A change from before to after (sizeBefore bytes before it), which
    // appended added bytes. Outside a step it is a step of its own.
    void record(const pieces::Ref& before, const pieces::Ref& after, const CPieceChange& change,
                uint64_t sizeBefore, uint64_t added);

    // The root to go back (or forward) to and what that changes; false when
    // there is no such step.
    bool undo(pieces::Ref* root, CPieceChange* change);
    bool redo(pieces::Ref* root, CPieceChange* change);

    void markSaved();
    // No state matches the file any more (something else wrote it).
    void forgetSaved();
    // Changes whenever the history does (a change, undo, redo, save, a
    // step closed): a run of typing continues only while it stays.
    uint32_t serial() const { return serial_; }
    bool atSavedState() const { return !pendingUsed_ && current_ == saved_; }
    bool takeLost();

private:
    struct Step {
        pieces::Ref before, after;
        uint64_t beforeId = 0, afterId = 0;
        uint64_t beforeSize = 0, afterSize = 0;
        uint64_t prefix = 0, suffix = 0;  // bytes left alone at both ends
        uint64_t added = 0;
        CPieceChange change() const {
            return {prefix, beforeSize - prefix - suffix, afterSize - prefix - suffix};
        }
    };
    void push();
    void trim();

    std::deque<Step> steps_;  // [0, cursor_) undoable, [cursor_, size) redoable
    size_t cursor_ = 0;
    Step pending_;
    bool pendingUsed_ = false;   // pending_ holds changes
    bool pendingReopened_ = false;
    uint32_t depth_ = 0;
    bool runOpen_ = false;       // the newest step may be continued
    uint64_t added_ = 0;
    uint64_t limit_ = kDefaultLimit;
    uint64_t nextId_ = 0;
    uint64_t current_ = 0;
    uint64_t saved_ = 0;
    bool lost_ = false;
    uint32_t serial_ = 0;
};
