#include "document/PieceHistory.h"

#include <algorithm>

uint64_t CPieceHistory::limitFor(uint64_t availVirtual) {
    return std::max(kLeastLimit, std::min(kDefaultLimit, availVirtual / 4));
}

void CPieceHistory::setLimit(uint64_t bytes) {
    limit_ = bytes;
    trim();
}

void CPieceHistory::clear() {
    steps_.clear();
    cursor_ = 0;
    added_ = 0;
    runOpen_ = false;
    saved_ = current_;
    ++serial_;
}

void CPieceHistory::open(bool continueRun) {
    if (depth_++ > 0) return;
    if (continueRun && runOpen_ && cursor_ == steps_.size() && cursor_ > 0) {
        pending_ = std::move(steps_.back());
        steps_.pop_back();
        --cursor_;
        added_ -= pending_.added;
        current_ = pending_.beforeId;
        pendingUsed_ = true;
        pendingReopened_ = true;
    }
}

void CPieceHistory::close() {
    if (depth_ == 0 || --depth_ > 0) return;
    ++serial_;
    if (pendingUsed_) push();
}

void CPieceHistory::record(const pieces::Ref& before, const pieces::Ref& after, const CPieceChange& change,
                           uint64_t sizeBefore, uint64_t added) {
    const uint64_t suffix = sizeBefore - change.pos - change.removed;
    const uint64_t sizeAfter = sizeBefore - change.removed + change.inserted;
    if (!pendingUsed_) {
        pending_ = Step();
        pending_.before = before;
        pending_.beforeId = current_;
        pending_.beforeSize = sizeBefore;
        pending_.prefix = change.pos;
        pending_.suffix = suffix;
        pendingUsed_ = true;
    } else {
        pending_.prefix = std::min(pending_.prefix, change.pos);
        pending_.suffix = std::min(pending_.suffix, suffix);
    }
    pending_.after = after;
    pending_.afterSize = sizeAfter;
    pending_.added += added;
    pendingReopened_ = false;  // a new state: it needs a new number
    ++serial_;
    if (depth_ == 0) push();
}

void CPieceHistory::push() {
    Step s = std::move(pending_);
    pending_ = Step();
    pendingUsed_ = false;
    if (!pendingReopened_) s.afterId = ++nextId_;
    pendingReopened_ = false;
    current_ = s.afterId;
    runOpen_ = true;
    // The steps that can no longer be redone go, with their bytes.
    while (steps_.size() > cursor_) {
        added_ -= steps_.back().added;
        steps_.pop_back();
    }
    if (s.added > limit_) {
        // Kept, this step alone would pass the bound: the way back is lost.
        steps_.clear();
        cursor_ = 0;
        added_ = 0;
        lost_ = true;
        runOpen_ = false;
        return;
    }
    added_ += s.added;
    steps_.push_back(std::move(s));
    cursor_ = steps_.size();
    trim();
}

void CPieceHistory::trim() {
    // The oldest undoable steps go first. Past them (a lower bound with steps
    // undone) the redoable ones go from the newest end: a redoable step
    // dropped from the front would leave the next one redoing from a state
    // it does not start from (wrong bytes, and the saved state out of reach).
    while (added_ > limit_ && cursor_ > 0) {
        added_ -= steps_.front().added;
        steps_.pop_front();
        --cursor_;
    }
    while (added_ > limit_ && steps_.size() > cursor_) {
        added_ -= steps_.back().added;
        steps_.pop_back();
    }
}

bool CPieceHistory::undo(pieces::Ref* root, CPieceChange* change) {
    if (!canUndo()) return false;
    const Step& s = steps_[--cursor_];
    *root = s.before;
    const CPieceChange c = s.change();
    *change = {c.pos, c.inserted, c.removed};
    current_ = s.beforeId;
    runOpen_ = false;
    ++serial_;
    return true;
}

bool CPieceHistory::redo(pieces::Ref* root, CPieceChange* change) {
    if (!canRedo()) return false;
    const Step& s = steps_[cursor_++];
    *root = s.after;
    *change = s.change();
    current_ = s.afterId;
    runOpen_ = false;
    ++serial_;
    return true;
}

void CPieceHistory::markSaved() {
    saved_ = current_;
    runOpen_ = false;
    ++serial_;
}

void CPieceHistory::forgetSaved() {
    // No state has this number.
    saved_ = UINT64_MAX;
    runOpen_ = false;
    ++serial_;
}

bool CPieceHistory::takeLost() {
    bool was = lost_;
    lost_ = false;
    return was;
}
