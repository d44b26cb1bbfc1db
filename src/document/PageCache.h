// A bounded cache of fixed-size pages over a byte source. The memory it
// takes is set when it is made (budget / pageSize frames, each allocated at
// its first use) and does not grow with the source: a 16 GiB file is read
// through the same frames as a 1 KiB one. Frames are reused in clock order
// (a second chance for pages read again since the hand last passed them).
//
// Not thread-safe; one document reads through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "document/ByteSource.h"

class CPageCache {
public:
    static constexpr size_t kDefaultPageSize = 16u << 10;
    // A read ahead of this many bytes at a page that is not there: long
    // enough that a walk makes few calls, short enough that what it read is
    // still in the processor's cache when the walk scans it.
    static constexpr size_t kRunBytes = 256u << 10;
    static constexpr size_t kDefaultBudget = 32u << 20;

    explicit CPageCache(std::shared_ptr<const IByteSource> source, size_t pageSize = kDefaultPageSize,
                        size_t budget = kDefaultBudget);
    CPageCache(const CPageCache&) = delete;
    CPageCache& operator=(const CPageCache&) = delete;

    const IByteSource& source() const { return *source_; }
    const std::shared_ptr<const IByteSource>& sharedSource() const { return source_; }
    size_t pageSize() const { return pageSize_; }
    size_t frameCount() const { return frames_.size(); }
    // Bytes of frames and run buffer allocated so far (never more than the
    // budget).
    size_t bytesHeld() const { return allocated_ * pageSize_ + (runBytes_ ? runPages_ * pageSize_ : 0); }
    uint64_t reads() const { return reads_; }

    // The bytes of page index (offset index * pageSize), valid of them in
    // one block: a page (fewer in the last one), or the pages from it to the
    // end of a read ahead. Null when the source cannot be read there. The
    // pointer holds until the next call.
    const uint8_t* page(uint64_t index, size_t* valid);

    using Visit = bool (*)(void* context, const uint8_t* data, size_t length);
    // Visits [pos, pos + len) (inside the source) in spans cut at the page
    // borders. False when visit stopped or a page could not be read; the
    // latter sets *readFailed.
    bool visit(uint64_t pos, uint64_t len, Visit visit, void* context, bool* readFailed);

    // Forgets every page (the file was written).
    void invalidate();

private:
    struct Frame {
        std::unique_ptr<uint8_t[]> bytes;
        uint64_t index = 0;
        size_t valid = 0;
        bool used = false;
        bool referenced = false;
    };
    uint32_t victim();
    const uint8_t* readRun(uint64_t index, size_t* valid);

    std::shared_ptr<const IByteSource> source_;
    size_t pageSize_;
    std::vector<Frame> frames_;
    std::unordered_map<uint64_t, uint32_t> where_;
    uint32_t hand_ = 0;
    size_t allocated_ = 0;
    uint32_t last_ = UINT32_MAX;  // the frame of the newest hit, checked first
    uint64_t reads_ = 0;
    uint64_t nextInRun_ = UINT64_MAX;  // the page a sequential run reads next
    uint32_t runMisses_ = 0;           // misses in a row, each the next page
    std::unique_ptr<uint8_t[]> runBytes_;
    size_t runPages_ = 0;              // pages the run buffer holds room for
    uint64_t runFirst_ = 0;            // the pages it holds now
    size_t runValid_ = 0;              // bytes of them
};
