// The opened file as a byte source for the piece store, in two kinds:
// CFileSource reads with ReadFile at 64-bit offsets (into the page cache's
// frames); CMappedFileSource maps views of the file and can hand out their
// bytes without a copy. Both hold the file open for as long as they live,
// with the sharing they were opened with: a file held without write sharing
// cannot change under the pieces that refer to it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/ByteSource.h"
#include "base/Owners.h"

class CFileSource : public IByteSource {
public:
    // Null when the file cannot be opened for reading with that sharing.
    static std::shared_ptr<CFileSource> open(const char* path, DWORD share = FILE_SHARE_READ);
    uint64_t size() const override { return size_; }
    bool read(uint64_t pos, size_t len, uint8_t* destination) const override;
    HANDLE handle() const { return file_.get(); }
    // Opens the file again with access (and the same sharing), so that a
    // save can write through the handle the document reads by: a file held
    // without write sharing can be opened for writing by no other handle.
    // When that fails the file is opened as before; false then. The size
    // is not retaken (writes in place keep it).
    bool reopen(DWORD access);
    // After the file was rewritten in place through handle(): its size is
    // taken again.
    void retakeSize();
    // The file was renamed to path (to make room for a new file under its
    // name): it is deleted once the last piece of it is gone.
    void removeWhenClosed(const std::string& path);
    ~CFileSource() override;

private:
    bool removeAtEnd_ = false;
    CFileHandle file_;
    uint64_t size_ = 0;
    std::string path_;
    DWORD share_ = FILE_SHARE_READ;
    DWORD access_ = GENERIC_READ;
};

// A file mapping object, closed on scope exit.
class CFileMapping {
public:
    CFileMapping() = default;
    ~CFileMapping() {
        if (handle_) CloseHandle(handle_);
    }
    CFileMapping(const CFileMapping&) = delete;
    CFileMapping& operator=(const CFileMapping&) = delete;
    void reset(HANDLE h) {
        if (handle_) CloseHandle(handle_);
        handle_ = h;
    }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

// A mapped view, unmapped on scope exit.
class CMappedView {
public:
    CMappedView() = default;
    ~CMappedView() { reset(nullptr); }
    CMappedView(const CMappedView&) = delete;
    CMappedView& operator=(const CMappedView&) = delete;
    void reset(void* at) {
        if (at_) UnmapViewOfFile(at_);
        at_ = static_cast<const uint8_t*>(at);
    }
    const uint8_t* get() const { return at_; }

private:
    const uint8_t* at_ = nullptr;
};

class CMappedFileSource : public IByteSource {
public:
    // views views of viewSize bytes each (a multiple of the allocation
    // granularity) are kept mapped, the least recently used one remapped.
    static std::shared_ptr<CMappedFileSource> open(const char* path, DWORD share = FILE_SHARE_READ,
                                                   size_t viewSize = 4u << 20, size_t views = 8);
    uint64_t size() const override { return size_; }
    bool read(uint64_t pos, size_t len, uint8_t* destination) const override;
    // Calls visit(context, bytes, length) for [pos, pos + len) straight
    // from the views; false when visit stopped or a view failed.
    using Visit = bool (*)(void* context, const uint8_t* data, size_t length);
    bool visit(uint64_t pos, uint64_t len, Visit visit, void* context) const;

private:
    struct Slot {
        CMappedView view;
        uint64_t index = UINT64_MAX;
        uint64_t used = 0;
    };
    // The view holding byte pos (its first byte at index * viewSize).
    const uint8_t* viewOf(uint64_t index) const;

    CFileHandle file_;
    CFileMapping mapping_;
    uint64_t size_ = 0;
    size_t viewSize_ = 0;
    std::unique_ptr<Slot[]> slots_;
    size_t slotCount_ = 0;
    mutable uint64_t clock_ = 0;
};
