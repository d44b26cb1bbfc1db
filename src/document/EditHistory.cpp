/*
 * Keeps the undo and redo steps in one array split by cursor_: steps below it can be undone, those
 * from it on redone. Records gather in pending_ between open and close, each written into room
 * from reserve and made part of the step by commit. An undo or redo takes a step, and undone or
 * redone then puts its swapped blob in the same place. bytes_ counts the blobs, the open one
 * included, and trim holds it to the limit. base_ counts the steps dropped at the front, so base_
 * + cursor_ names a state even after old steps are gone.
 */
#include "document/EditHistory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

CEditHistory::~CEditHistory() {
    clear();
    std::free(steps_);
}

void CEditHistory::freeStep(Step& s) {
    std::free(s.data);
    s = Step();
}

void CEditHistory::clear() {
    // depth_ is left alone, so a step open during a clear still needs its close.
    for (uint32_t i = 0; i < count_; ++i) freeStep(steps_[i]);
    freeStep(pending_);
    count_ = cursor_ = 0;
    bytes_ = 0;
    base_ = 0;
    saved_ = 0;
    lost_ = false;
    pendingDiscardedRedo_ = false;
    ++serial_;
}

uint64_t CEditHistory::limitFor(uint64_t availVirtual) {
    return std::max(kLeastLimit, std::min(kDefaultLimit, availVirtual / 4));
}

void CEditHistory::setLimit(uint64_t bytes) {
    limit_ = bytes;
    trim(kNone);
}

void CEditHistory::open(bool continueRun) {
    if (depth_++ > 0) return;
    pendingLost_ = false;
    pendingDiscardedRedo_ = false;
    freeStep(pending_);
    bool newestIsLast = cursor_ == count_ && count_ > 0;
    // A run is not continued across the saved state: merged into one step, the changes before and
    // after it could no longer be undone separately.
    if (continueRun && newestIsLast && saved_ != int64_t(base_ + cursor_)) {
        // Take the newest step back as the open one; its bytes stay counted.
        pending_ = steps_[--count_];
        // The blob now belongs to pending_ alone; a second pointer here would have it freed twice.
        steps_[count_] = Step();
        --cursor_;
        pendingDiscardedRedo_ = true;
    }
}

void CEditHistory::close() {
    if (depth_ == 0 || --depth_ > 0) return;
    if (pending_.size == 0 || pendingLost_) {
        bytes_ -= pending_.capacity ? stepBytes(pending_) : 0;
        freeStep(pending_);
        return;
    }
    // Give back the spare room of the blob.
    if (pending_.capacity > pending_.size) {
        // If shrinking fails, the larger blob simply stays, and so does its count.
        if (auto* fit = static_cast<uint8_t*>(std::realloc(pending_.data, pending_.size))) {
            bytes_ -= pending_.capacity - pending_.size;
            pending_.data = fit;
            pending_.capacity = pending_.size;
        }
    }
    // depth_ is already 0 here, so lose empties the history without blocking the next step.
    if (!growSteps()) {
        lose();
        return;
    }
    steps_[count_++] = pending_;
    cursor_ = count_;
    pending_ = Step();
    ++serial_;
}

bool CEditHistory::growSteps() {
    if (count_ < room_) return true;
    uint32_t room = room_ ? room_ * 2 : 64;
    auto* grown = static_cast<Step*>(std::realloc(steps_, size_t(room) * sizeof(Step)));
    if (!grown) return false;
    steps_ = grown;
    room_ = room;
    return true;
}

// Gives room behind the committed records. Until commit, another call starts at the same place and
// keeps the bytes already written, but may move the blob, so earlier pointers must not be used
// again.
uint8_t* CEditHistory::reserve(uint64_t size) {
    if (depth_ == 0 || pendingLost_) return nullptr;
    uint64_t need = uint64_t(pending_.size) + size;
    if (need + kStepOverhead > limit_ || need > 0xFFFFFFFFull) return nullptr;
    if (need > pending_.capacity) {
        // A full blob of 100 bytes asked for 20 more grows to 200 if the limit allows; the cap
        // below cannot fall under need, which was checked above.
        uint64_t roomy = std::max<uint64_t>(need, std::max<uint64_t>(64, uint64_t(pending_.capacity) * 2));
        roomy = std::min<uint64_t>(roomy, std::min<uint64_t>(limit_ - kStepOverhead, 0xFFFFFFFFull));
        auto* grown = static_cast<uint8_t*>(std::realloc(pending_.data, size_t(roomy)));
        if (!grown && roomy != need) {
            roomy = need;
            grown = static_cast<uint8_t*>(std::realloc(pending_.data, size_t(roomy)));
        }
        if (!grown) return nullptr;
        bytes_ -= pending_.capacity ? stepBytes(pending_) : 0;
        pending_.data = grown;
        pending_.capacity = uint32_t(roomy);
        bytes_ += stepBytes(pending_);
    }
    return pending_.data + pending_.size;
}

void CEditHistory::commit(uint32_t size) {
    // Redo steps go at the first commit rather than at open, so a step that records nothing leaves
    // them in place.
    if (!pendingDiscardedRedo_) {
        // A new change: what was undone cannot be redone any more.
        dropBack(count_ - cursor_);
        pendingDiscardedRedo_ = true;
    }
    pending_.size += size;
    ++serial_;
    trim(kNone);
}

void CEditHistory::lose() {
    clear();
    // Set after clear, this refuses further records until the outermost step ends, as half a step
    // could not be undone.
    pendingLost_ = depth_ > 0;
    lost_ = true;
    saved_ = -1;
}

bool CEditHistory::takeLost() {
    bool was = lost_;
    lost_ = false;
    return was;
}

void CEditHistory::dropFront(uint32_t n) {
    if (n == 0) return;
    for (uint32_t i = 0; i < n; ++i) {
        bytes_ -= stepBytes(steps_[i]);
        freeStep(steps_[i]);
    }
    std::memmove(steps_, steps_ + n, size_t(count_ - n) * sizeof(Step));
    count_ -= n;
    cursor_ -= std::min(cursor_, n);
    base_ += n;
    // With base_ now 3, a saved state 2 is out of reach, but 3 remains: it is the state before the
    // oldest step left.
    if (saved_ >= 0 && uint64_t(saved_) < base_) saved_ = -1;
}

void CEditHistory::dropBack(uint32_t n) {
    for (uint32_t i = count_ - n; i < count_; ++i) {
        bytes_ -= stepBytes(steps_[i]);
        freeStep(steps_[i]);
    }
    count_ -= n;
    // With 5 steps, the cursor at 3 and state 5 saved, dropping two leaves no way back to the
    // saved state.
    if (saved_ >= 0 && uint64_t(saved_) > base_ + count_) saved_ = -1;
}

// Over the bound: the oldest undo steps go first, then the farthest redo
// steps; the step at index keep (just undone or redone) stays.
void CEditHistory::trim(uint32_t keep) {
    if (bytes_ <= limit_) return;
    uint32_t front = 0;
    uint64_t left = bytes_;
    while (front < cursor_ && front < keep && left > limit_) left -= stepBytes(steps_[front++]);
    dropFront(front);
    // The indexes moved down by front, which never exceeds keep.
    if (keep != kNone) keep -= front;
    uint32_t back = 0;
    while (left > limit_ && count_ - back > cursor_ && count_ - back - 1 != keep)
        left -= stepBytes(steps_[count_ - 1 - back++]);
    dropBack(back);
}

CEditHistory::Step* CEditHistory::undoStep() {
    // Records in the open step are newer than every closed step, so those must wait until it
    // closes.
    if (pending_.size || pendingLost_ || cursor_ == 0) return nullptr;
    return &steps_[cursor_ - 1];
}

CEditHistory::Step* CEditHistory::redoStep() {
    if (pending_.size || pendingLost_ || cursor_ == count_) return nullptr;
    return &steps_[cursor_];
}

void CEditHistory::undone(const Step& swapped) {
    Step& s = steps_[--cursor_];
    ++serial_;
    if (!swapped.data) {
        // It cannot be redone: neither can anything after it (the step
        // itself included, counted off once there).
        dropBack(count_ - cursor_);
        return;
    }
    bytes_ -= stepBytes(s);
    freeStep(s);
    // The history takes over the swapped blob and frees it later.
    s = swapped;
    bytes_ += stepBytes(s);
    // The step just undone now sits at cursor_, the first to redo, and stays even when it alone is
    // over the limit.
    trim(cursor_);
}

void CEditHistory::redone(const Step& swapped) {
    Step& s = steps_[cursor_++];
    ++serial_;
    if (!swapped.data) {
        // It cannot be undone: neither can anything before it (the step
        // itself included, counted off once there).
        dropFront(cursor_);
        return;
    }
    bytes_ -= stepBytes(s);
    freeStep(s);
    s = swapped;
    bytes_ += stepBytes(s);
    trim(cursor_ - 1);
}

void CEditHistory::markSaved() {
    // In the middle of a step no cursor position stands for the saved bytes, so no state is
    // marked.
    saved_ = pending_.size ? -1 : int64_t(base_ + cursor_);
    ++serial_;
}

void CEditHistory::forgetSaved() {
    saved_ = -1;
    ++serial_;
}

bool CEditHistory::atSavedState() const { return pending_.size == 0 && saved_ == int64_t(base_ + cursor_); }
