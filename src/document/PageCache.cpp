/*
 * Serves pages of a byte source from a fixed set of frames, found through where_ and reused by a
 * clock hand. page tries the run buffer, the newest frame and the map before it reads; from the
 * third sequential miss on, the read fills the run buffer instead of a frame. visit walks a range
 * through page. invalidate must follow a write to the source, since held bytes are not compared
 * with it.
 */
#include "document/PageCache.h"

#include <algorithm>
#include <new>

CPageCache::CPageCache(std::shared_ptr<const IByteSource> source, size_t pageSize, size_t budget)
    : source_(std::move(source)), pageSize_(pageSize ? pageSize : 1) {
    // A run buffer of up to half the budget; two frames at least: a span walk
    // holds one page while the next is read.
    runPages_ = std::min(kRunBytes, budget / 2) / pageSize_;
    if (runPages_ < 2) runPages_ = 0;
    // With the defaults, 256 KiB / 16 KiB gives 16 run pages, which leaves 2048 - 16 = 2032
    // frames.
    size_t frames = std::max<size_t>((budget - runPages_ * pageSize_) / pageSize_, 2);
    frames_.resize(frames);
    where_.reserve(frames * 2);
}

uint32_t CPageCache::victim() {
    for (;;) {
        Frame& f = frames_[hand_];
        uint32_t at = hand_;
        hand_ = hand_ + 1 == frames_.size() ? 0 : hand_ + 1;
        if (!f.used || !f.referenced) return at;
        // Clearing the mark ends the search: after one full turn the hand meets a frame without
        // it.
        f.referenced = false;
    }
}

const uint8_t* CPageCache::readRun(uint64_t index, size_t* valid) {
    if (!runBytes_) runBytes_.reset(new (std::nothrow) uint8_t[runPages_ * pageSize_]);
    if (!runBytes_) {
        runPages_ = 0;  // frames only from now on
        return nullptr;
    }
    const uint64_t pos = index * uint64_t(pageSize_);
    const size_t length = size_t(std::min<uint64_t>(runPages_ * pageSize_, source_->size() - pos));
    // The buffer is about to be overwritten, so a failed read must not leave the old run marked
    // valid.
    runValid_ = 0;
    ++reads_;
    if (!source_->read(pos, length, runBytes_.get())) return nullptr;
    runFirst_ = index;
    runValid_ = length;
    nextInRun_ = index + (length + pageSize_ - 1) / pageSize_;  // the run goes on after it
    *valid = length;
    return runBytes_.get();
}

const uint8_t* CPageCache::page(uint64_t index, size_t* valid) {
    if (runValid_ && index >= runFirst_ && (index - runFirst_) * pageSize_ < runValid_) {
        const size_t at = size_t(index - runFirst_) * pageSize_;
        *valid = runValid_ - at;
        return runBytes_.get() + at;
    }
    // used is tested too, because a failed read can leave the frame last_ names empty.
    if (last_ != UINT32_MAX && frames_[last_].used && frames_[last_].index == index) {
        *valid = frames_[last_].valid;
        return frames_[last_].bytes.get();
    }
    auto found = where_.find(index);
    if (found != where_.end()) {
        if (index == nextInRun_) ++nextInRun_;  // a run may pass pages it finds cached
        Frame& f = frames_[found->second];
        f.referenced = true;
        last_ = found->second;
        *valid = f.valid;
        return f.bytes.get();
    }
    const uint64_t size = source_->size();
    const uint64_t pos = index * uint64_t(pageSize_);
    // The division catches an index so large that pos wrapped; the second test catches the exact
    // end, as index 2 of 32768 bytes in 16 KiB pages.
    if (index > size / pageSize_ || pos >= size) return nullptr;
    const size_t length = size_t(std::min<uint64_t>(pageSize_, size - pos));
    runMisses_ = index == nextInRun_ ? runMisses_ + 1 : 0;
    nextInRun_ = index + 1;
    // The third miss in a row reads ahead.
    if (runMisses_ >= 2 && runPages_) {
        const uint8_t* bytes = readRun(index, valid);
        // Null with runPages_ still set is a failed read; with runPages_ at 0 the buffer could not
        // be allocated, and a frame serves instead.
        if (bytes || runPages_) return bytes;
    }
    uint32_t at = victim();
    Frame& f = frames_[at];
    if (f.used) {
        // Unmapped before the read, which may spoil the old bytes even when it fails.
        where_.erase(f.index);
        f.used = false;
    }
    if (!f.bytes) {
        f.bytes.reset(new (std::nothrow) uint8_t[pageSize_]);
        if (!f.bytes) return nullptr;
        ++allocated_;
    }
    ++reads_;
    if (!source_->read(pos, length, f.bytes.get())) return nullptr;
    f.index = index;
    f.valid = length;
    f.used = true;
    f.referenced = false;
    where_.emplace(index, at);
    last_ = at;
    *valid = length;
    return f.bytes.get();
}

bool CPageCache::visit(uint64_t pos, uint64_t len, Visit visit, void* context, bool* readFailed) {
    if (const uint8_t* whole = source_->memory()) return visit(context, whole + pos, size_t(len));
    const uint64_t end = pos + len;
    while (pos < end) {
        const uint64_t index = pos / pageSize_;
        const size_t inPage = size_t(pos - index * pageSize_);
        size_t valid = 0;
        const uint8_t* bytes = page(index, &valid);
        if (!bytes || valid <= inPage) {
            *readFailed = true;
            return false;
        }
        // valid can reach to the end of a run, so one span may cover several pages.
        const size_t length = size_t(std::min<uint64_t>(valid - inPage, end - pos));
        if (!visit(context, bytes + inPage, length)) return false;
        pos += length;
    }
    return true;
}

void CPageCache::invalidate() {
    for (Frame& f : frames_) f.used = f.referenced = false;
    where_.clear();
    last_ = UINT32_MAX;
    runValid_ = 0;
    nextInRun_ = UINT64_MAX;
}
