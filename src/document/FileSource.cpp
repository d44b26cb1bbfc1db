/*
 * Reads byte ranges of an open file in two ways: CFileSource copies them with ReadFile,
 * CMappedFileSource hands out pieces of mapped views kept in a fixed set of slots. Both take the
 * file's size when opened and refuse ranges beyond it. In the mapped source a request goes from
 * read to visit, which splits it at view borders and gets each view from viewOf.
 */
#include "document/FileSource.h"
#include "base/WideFiles.h"

#include <algorithm>

namespace {

bool openForReading(CFileHandle& file, const char* path, DWORD share, uint64_t* size) {
    file.reset(wide::createFile(path, GENERIC_READ, share, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    LARGE_INTEGER n;
    if (!file.valid() || !GetFileSizeEx(file.get(), &n) || n.QuadPart < 0) return false;
    *size = uint64_t(n.QuadPart);
    return true;
}

}  // namespace

std::shared_ptr<CFileSource> CFileSource::open(const char* path, DWORD share) {
    auto source = std::make_shared<CFileSource>();
    if (!openForReading(source->file_, path, share, &source->size_)) return nullptr;
    source->path_ = path;
    source->share_ = share;
    return source;
}

void CFileSource::removeWhenClosed(const std::string& path) {
    // reopen uses this path from now on too, so it must lead to the file already open.
    path_ = path;
    removeAtEnd_ = true;
}

CFileSource::~CFileSource() {
    // An open handle can keep Windows from deleting the file, so it is closed first.
    file_.close();
    if (removeAtEnd_) wide::deleteFile(path_);
}

bool CFileSource::reopen(DWORD access) {
    if (access == access_) return true;
    // The old handle closes first because its share mode could refuse the new access.
    file_.close();
    file_.reset(wide::createFile(path_.c_str(), access, share_, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    if (file_.valid()) {
        access_ = access;
        return true;
    }
    // Falls back to the old access, which access_ still names; the caller gets false even when
    // this succeeds.
    file_.reset(wide::createFile(path_.c_str(), access_, share_, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    return false;
}

void CFileSource::retakeSize() {
    LARGE_INTEGER n = {};
    if (GetFileSizeEx(file_.get(), &n)) size_ = uint64_t(n.QuadPart);
}

bool CFileSource::read(uint64_t pos, size_t len, uint8_t* destination) const {
    if (pos > size_ || len > size_ - pos) return false;
    // The file pointer, not an OVERLAPPED offset: under Wine a ReadFile
    // given an offset costs about 45 us more per call (measured by
    // bench_filesource), ten times a 64 KiB copy.
    LARGE_INTEGER at;
    at.QuadPart = LONGLONG(pos);
    if (!SetFilePointerEx(file_.get(), at, nullptr, FILE_BEGIN)) return false;
    while (len) {
        const DWORD want = DWORD(std::min<size_t>(len, 1u << 30));
        DWORD got = 0;
        // Zero bytes before len is used up means the file has become shorter than size_;
        // destination may be partly written by then.
        if (!ReadFile(file_.get(), destination, want, &got, nullptr) || got == 0) return false;
        destination += got;
        len -= got;
    }
    return true;
}

std::shared_ptr<CMappedFileSource> CMappedFileSource::open(const char* path, DWORD share, size_t viewSize,
                                                           size_t views) {
    auto source = std::make_shared<CMappedFileSource>();
    if (!openForReading(source->file_, path, share, &source->size_)) return nullptr;
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const size_t grain = info.dwAllocationGranularity;
    // Views begin at multiples of viewSize_, and Windows maps only from multiples of the
    // granularity: with 65536, a request for 100000 becomes 65536.
    source->viewSize_ = std::max(grain, viewSize / grain * grain);
    source->slotCount_ = std::max<size_t>(views, 1);
    source->slots_.reset(new Slot[source->slotCount_]);
    // An empty file cannot be mapped; it has no bytes to read either.
    if (source->size_) {
        source->mapping_.reset(CreateFileMappingA(source->file_.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
        if (!source->mapping_.get()) return nullptr;
    }
    return source;
}

// Looks for the view among the slots and otherwise remaps the least recently used one. The pointer
// holds only until its slot is reused, which the next call for another view may do.
const uint8_t* CMappedFileSource::viewOf(uint64_t index) const {
    Slot* oldest = &slots_[0];
    for (size_t i = 0; i < slotCount_; ++i) {
        Slot& s = slots_[i];
        if (s.index == index && s.view.get()) {
            s.used = ++clock_;
            return s.view.get();
        }
        if (s.used < oldest->used) oldest = &s;
    }
    const uint64_t pos = index * viewSize_;
    // The last view may be shorter: 150000 bytes in views of 65536 leave 18928 for index 2.
    const size_t length = size_t(std::min<uint64_t>(viewSize_, size_ - pos));
    oldest->view.reset(nullptr);
    // Marked empty, the slot keeps no stale index if the mapping fails.
    oldest->index = UINT64_MAX;
    void* at = MapViewOfFile(mapping_.get(), FILE_MAP_READ, DWORD(pos >> 32), DWORD(pos), length);
    if (!at) return nullptr;
    oldest->view.reset(at);
    oldest->index = index;
    oldest->used = ++clock_;
    return oldest->view.get();
}

// The callback gets the pieces in file order and must be done with each before it returns; false
// from it ends the walk with false.
bool CMappedFileSource::visit(uint64_t pos, uint64_t len, Visit visit, void* context) const {
    if (pos > size_ || len > size_ - pos) return false;
    const uint64_t end = pos + len;
    while (pos < end) {
        const uint64_t index = pos / viewSize_;
        const uint8_t* view = viewOf(index);
        if (!view) return false;
        const size_t in = size_t(pos - index * viewSize_);
        const size_t n = size_t(std::min<uint64_t>(viewSize_ - in, end - pos));
        // A read error of a mapped file raises an exception in the page
        // fault; the views are read by the callers' loops, not guarded here.
        if (!visit(context, view + in, n)) return false;
        pos += n;
    }
    return true;
}

bool CMappedFileSource::read(uint64_t pos, size_t len, uint8_t* destination) const {
    return visit(pos, len,
                 [](void* c, const uint8_t* d, size_t n) {
                     auto** out = static_cast<uint8_t**>(c);
                     std::memcpy(*out, d, n);
                     *out += n;
                     return true;
                 },
                 &destination);
}
