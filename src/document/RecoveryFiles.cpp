#include "document/RecoveryFiles.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "document/FileWriting.h"
#include "document/SaveRecovery.h"
#include "document/SwapRecord.h"
#include "document/TempNames.h"
#include "base/MessageBoxes.h"
#include "base/WideFiles.h"

namespace {

constexpr uint32_t kChunk = 1u << 20;

// An open Win32 file as the recovery code's file.
class CHandleAccess : public recovery::CFileAccess {
public:
    explicit CHandleAccess(HANDLE h) : file(h) {}
    uint64_t size() override {
        LARGE_INTEGER n = {};
        return GetFileSizeEx(file, &n) ? uint64_t(n.QuadPart) : 0;
    }
    bool read(uint64_t offset, void* out, size_t length) override {
        DWORD got = 0;
        return seekTo(file, offset) && ReadFile(file, out, DWORD(length), &got, nullptr) && got == length;
    }
    bool write(uint64_t offset, const void* data, size_t length) override {
        return seekTo(file, offset) && writeAllBytes(file, static_cast<const uint8_t*>(data), length);
    }
    bool resize(uint64_t size) override { return seekTo(file, size) && SetEndOfFile(file); }

private:
    HANDLE file;
};

// Writes into the recovery file and keeps the body's checksum.
struct BodyWriter {
    HANDLE file;
    uint32_t crc = 0;
    uint64_t length = 0;
    bool put(const void* data, uint64_t n) {
        if (n == 0) return true;
        crc = recovery::crc32(crc, data, size_t(n));
        length += n;
        return writeAllBytes(file, static_cast<const uint8_t*>(data), n) != 0;
    }
    bool putExtentHead(recovery::Kind kind, uint64_t offset, uint64_t n) {
        std::vector<uint8_t> head = recovery::encodeExtentHead(kind, offset, n);
        return put(head.data(), head.size());
    }
    // n bytes of from at offset, through buffer.
    bool putFrom(HANDLE from, uint64_t offset, uint64_t n, uint8_t* buffer) {
        for (uint64_t done = 0; done < n;) {
            DWORD chunk = n - done < kChunk ? DWORD(n - done) : kChunk;
            DWORD got = 0;
            if (!seekTo(from, offset + done) || !ReadFile(from, buffer, chunk, &got, nullptr) || got != chunk ||
                !seekTo(file, bodyAt + length) || !put(buffer, chunk))
                return false;
            done += chunk;
        }
        return true;
    }
    uint64_t bodyAt = 0;
};

std::string timeText(const FILETIME& utc) {
    FILETIME local;
    SYSTEMTIME s = {};
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &s)) return "unknown time";
    char text[40];
    std::snprintf(text, sizeof(text), "%04u-%02u-%02u %02u:%02u:%02u", s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute,
                  s.wSecond);
    return text;
}

std::string lastWritten(HANDLE file) {
    FILETIME written = {};
    return GetFileTime(file, nullptr, nullptr, &written) ? timeText(written) : "unknown time";
}

bool sameText(const std::string& a, const std::string& b) { return _stricmp(a.c_str(), b.c_str()) == 0; }

// The size and last-write time of the file at path; false when there is none.
bool fileFacts(const std::string& path, uint64_t* size, std::string* written) {
    CFileHandle file(wide::createFile(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    LARGE_INTEGER n = {};
    if (!file.valid() || !GetFileSizeEx(file.get(), &n)) return false;
    *size = uint64_t(n.QuadPart);
    *written = lastWritten(file.get());
    return true;
}

// What offerSwap found and did.
enum class Swap {
    None,  // no swap record: a journal, or nothing
    Done,  // dealt with; what is left of the two files goes with the leftovers
    Kept,  // the record and both files stay (not this file's, or a rename failed)
};

// Deals with the recovery file of path when it is a streamed save's swap
// record.
Swap offerSwap(HWND owner, const char* path, CFileHandle& recordFile, const std::string& recordPath) {
    uint8_t head[8];
    DWORD got = 0;
    if (!ReadFile(recordFile.get(), head, sizeof(head), &got, nullptr) || !recovery::isSwapRecord(head, got))
        return Swap::None;
    LARGE_INTEGER size = {};
    std::vector<uint8_t> bytes;
    if (GetFileSizeEx(recordFile.get(), &size) && size.QuadPart <= 64 * 1024) {
        bytes.resize(size_t(size.QuadPart));
        if (!seekTo(recordFile.get(), 0) || !ReadFile(recordFile.get(), bytes.data(), DWORD(bytes.size()), &got, nullptr))
            bytes.clear();
        bytes.resize(got);
    }
    recovery::SwapRecord record;
    if (!recovery::decodeSwap(bytes.data(), bytes.size(), &record)) {
        // Killed while the record was written: nothing was renamed yet.
        recordFile.close();
        wide::deleteFile(recordPath);
        return Swap::Done;
    }
    const std::string name = tempnames::fileNamePart(path);
    if (!sameText(record.target, name)) return Swap::Kept;  // not of this file
    const std::string folder = std::string(path).substr(0, std::string(path).size() - name.size());
    const std::string aside = folder + record.aside, fresh = folder + record.fresh;
    uint64_t freshSize = 0, oldSize = 0;
    std::string freshTime, oldTime;
    const bool freshComplete = fileFacts(fresh, &freshSize, &freshTime) && freshSize == record.newSize;
    const bool targetExists = wide::exists(path), asideExists = wide::exists(aside);
    const recovery::SwapStep step = recovery::swapStep(targetExists, asideExists, freshComplete);
    bool done = true;
    if (step == recovery::SwapStep::OldOnly) {
        done = wide::moveFile(aside, path, 0);
    } else if (step != recovery::SwapStep::After) {
        const bool missing = step == recovery::SwapStep::Between;
        if (!fileFacts(missing ? aside : std::string(path), &oldSize, &oldTime)) oldSize = 0, oldTime = "unknown time";
        const std::string text = recovery::swapQuestionText(path, fresh, freshSize, freshTime, aside, oldSize, oldTime,
                                                            missing);
        if (wide::messageBox(owner, text, "Question", MB_ICONQUESTION | MB_YESNO) == IDYES) {
            const DWORD attributes = wide::attributes(missing ? aside : std::string(path));
            done = wide::moveFile(fresh, path, MOVEFILE_REPLACE_EXISTING);
            if (done && attributes != INVALID_FILE_ATTRIBUTES) wide::setAttributes(path, attributes);
        } else if (missing) {
            done = !asideExists || wide::moveFile(aside, path, 0);
        }
    }
    if (!done) {
        showErrorBox(owner, "Could not write to file!");
        return Swap::Kept;  // the record stays for another try, with both files
    }
    // What is left of the other file goes with the other leftovers.
    recordFile.close();
    wide::deleteFile(recordPath);
    return Swap::Done;
}

}  // namespace

CInPlaceJournal::~CInPlaceJournal() { recoveryFile.close(); }

CInPlaceJournal::Begin CInPlaceJournal::begin(const char* target, HANDLE file, uint64_t oldSize, uint64_t newSize,
                                              const Piece* pieces, size_t count, uint64_t changedFrom,
                                              uint64_t changedTo) {
    const Range old = {changedFrom, changedTo};
    return begin(target, file, oldSize, newSize, pieces, count, &old, changedTo > changedFrom ? 1 : 0);
}

CInPlaceJournal::Begin CInPlaceJournal::begin(const char* target, HANDLE file, uint64_t oldSize, uint64_t newSize,
                                              const Piece* pieces, size_t count, const Range* old,
                                              size_t oldCount) {
    path = tempnames::recoveryPath(target);
    recoveryFile.reset(wide::createFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL));
    if (!recoveryFile.valid()) {
        // Held by another program (another Velmor finishing its save):
        // nothing may be written in place now.
        return GetLastError() == ERROR_SHARING_VIOLATION ? Begin::Failed : Begin::NotMade;
    }
    recovery::Header header;
    header.name = tempnames::fileNamePart(target);
    header.oldSize = oldSize;
    header.newSize = newSize;
    const size_t headerLength = recovery::encodeHeader(header).size();
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kChunk]());
    BodyWriter body{recoveryFile.get()};
    body.bodyAt = headerLength;
    // The header is written last: until it is, the file is incomplete.
    bool ok = buffer && writeAllBytes(recoveryFile.get(), buffer.get(), headerLength);
    for (size_t i = 0; ok && i < count; ++i) {
        const Piece& p = pieces[i];
        ok = body.putExtentHead(recovery::Kind::New, p.offset, p.length) &&
             (p.bytes ? p.bytes->forEachSpan(p.first, p.first + p.length,
                                              [&](const uint8_t* data, size_t n) { return body.put(data, n); })
                      : body.putFrom(file, p.fileOffset, p.length, buffer.get()));
    }
    size_t kept = 0;
    for (size_t i = 0; ok && i < oldCount; ++i) {
        if (old[i].to <= old[i].from) continue;
        ok = body.putExtentHead(recovery::Kind::Old, old[i].from, old[i].to - old[i].from) &&
             body.putFrom(file, old[i].from, old[i].to - old[i].from, buffer.get());
        ++kept;
    }
    if (ok) {
        header.bodyLength = body.length;
        header.extentCount = uint32_t(count + kept);
        header.bodyChecksum = body.crc;
        std::vector<uint8_t> bytes = recovery::encodeHeader(header);
        ok = FlushFileBuffers(recoveryFile.get()) && seekTo(recoveryFile.get(), 0) &&
             writeAllBytes(recoveryFile.get(), bytes.data(), bytes.size()) && FlushFileBuffers(recoveryFile.get());
    }
    if (!ok) {
        recoveryFile.close();
        wide::deleteFile(path.c_str());
        return Begin::Failed;
    }
    pending = true;
    return Begin::Ready;
}

int CInPlaceJournal::finish(HANDLE file) {
    if (!pending) return 0;
    if (!FlushFileBuffers(file)) return 0;
    recoveryFile.close();
    wide::deleteFile(path.c_str());
    pending = false;
    return 1;
}

bool CInPlaceJournal::writeNewSide(HANDLE file) {
    if (!pending) return false;
    CHandleAccess journalAccess(recoveryFile.get()), target(file);
    recovery::Journal journal = recovery::readJournal(journalAccess);
    return recovery::apply(journal, recovery::Kind::New, journalAccess, target);
}

int CInPlaceJournal::rollBack(HANDLE file) {
    if (!pending) return 0;
    CHandleAccess journalAccess(recoveryFile.get()), target(file);
    recovery::Journal journal = recovery::readJournal(journalAccess);
    if (!recovery::apply(journal, recovery::Kind::Old, journalAccess, target) || !FlushFileBuffers(file)) return 0;
    recoveryFile.close();
    wide::deleteFile(path.c_str());
    pending = false;
    return 1;
}

void removeLeftoverTemps(const char* target) {
    const std::string name = tempnames::fileNamePart(target);
    const std::string folder = std::string(target).substr(0, std::string(target).size() - name.size());
    WIN32_FIND_DATAW found;
    CFindHandle search(FindFirstFileW(wide::fileName(tempnames::tempPattern(target)).c_str(), &found));
    if (!search.valid()) return;
    do {
        // One still open by a save in progress cannot be deleted and stays.
        const std::string found8 = wide::utf8(found.cFileName);
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && tempnames::isTempOf(found8, name))
            wide::deleteFile(folder + found8);
    } while (FindNextFileW(search.get(), &found));
}

void offerRecovery(HWND owner, const char* path) {
    const std::string recoveryName = tempnames::recoveryPath(path);
    CFileHandle journalFile(wide::createFile(recoveryName.c_str(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    // A streamed save's record names temporaries of its own: they are dealt
    // with before the leftovers go.
    const Swap swap = journalFile.valid() ? offerSwap(owner, path, journalFile, recoveryName) : Swap::None;
    if (swap == Swap::Kept) return;  // its files are not leftovers
    removeLeftoverTemps(path);
    if (swap == Swap::Done || !journalFile.valid()) return;  // none, or in use by a save that runs
    seekTo(journalFile.get(), 0);
    CHandleAccess journalAccess(journalFile.get());
    recovery::Journal journal = recovery::readJournal(journalAccess);
    if (!journal.valid) {
        // Killed while the recovery file was written: the target was not
        // touched yet.
        journalFile.close();
        wide::deleteFile(recoveryName.c_str());
        return;
    }
    if (!sameText(journal.header.name, tempnames::fileNamePart(path))) return;  // not of this file
    CFileHandle file(wide::createFile(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    if (!file.valid()) return;  // kept until the file can be written
    CHandleAccess target(file.get());
    recovery::TargetState state = recovery::classify(journal, journalAccess, target);
    bool restore = false, undo = false;
    if (state != recovery::TargetState::New) {
        const std::string text = recovery::questionText(
            path, recoveryName, journal.header.newSize, lastWritten(journalFile.get()), target.size(),
            lastWritten(file.get()), state == recovery::TargetState::Torn);
        // The names in it may hold any character: the box is a wide one.
        restore = wide::messageBox(owner, text, "Question", MB_ICONQUESTION | MB_YESNO) == IDYES;
        undo = !restore && state == recovery::TargetState::Torn;
    }
    if (restore || undo) {
        recovery::Kind side = restore ? recovery::Kind::New : recovery::Kind::Old;
        if (!recovery::apply(journal, side, journalAccess, target) || !FlushFileBuffers(file.get())) {
            showErrorBox(owner, "Could not write to file!");
            return;  // the recovery file stays for another try
        }
    }
    journalFile.close();
    wide::deleteFile(recoveryName.c_str());
}

int writeJournaled(const char* target, HANDLE file, const JournaledChange& change,
                   const std::function<bool()>& write, std::string* kept) {
    CInPlaceJournal journal;
    const CInPlaceJournal::Range whole = {change.changedFrom, change.changedTo};
    const bool listed = change.oldRanges != nullptr;
    switch (journal.begin(target, file, change.oldSize, change.newSize, change.pieces, change.count,
                          listed ? change.oldRanges : &whole, listed ? change.oldCount : 1)) {
    case CInPlaceJournal::Begin::NotMade:
        // No file at all can be made beside the target (no free inode): the
        // writes go in unjournaled, growth first, as the only way to save.
        return write() ? 1 : 0;
    case CInPlaceJournal::Begin::Failed:
        return 0;
    case CInPlaceJournal::Begin::Ready:
        break;
    }
    if (write() && journal.finish(file)) return 1;
    if (journal.rollBack(file)) return 0;
    if (kept) *kept = journal.name();
    return -1;
}

int rewriteJournaled(const char* target, HANDLE file, const JournaledChange& change, std::string* kept) {
    CInPlaceJournal journal;
    if (journal.begin(target, file, change.oldSize, change.newSize, change.pieces, change.count, change.oldRanges,
                      change.oldCount) != CInPlaceJournal::Begin::Ready)
        return 0;
    if (journal.writeNewSide(file) && journal.finish(file)) return 1;
    if (journal.rollBack(file)) return 0;
    if (kept) *kept = journal.name();
    return -1;
}

int swapIntoPlace(const char* target, const char* fresh, const std::string& aside, uint64_t oldSize,
                  uint64_t newSize) {
    const DWORD attributes = wide::attributes(target);
    // The record first: from the first rename on it says where both files
    // are, so that a killed save is finished or undone by the next start.
    const std::string recordPath = tempnames::recoveryPath(target);
    recovery::SwapRecord record;
    record.target = tempnames::fileNamePart(target);
    record.aside = aside.empty() ? record.target : tempnames::fileNamePart(aside);
    record.fresh = tempnames::fileNamePart(fresh);
    record.oldSize = oldSize;
    record.newSize = newSize;
    const std::vector<uint8_t> bytes = recovery::encodeSwap(record);
    CFileHandle recordFile(wide::createFile(recordPath, GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL));
    if (!recordFile.valid()) return 0;
    if (!writeAllBytes(recordFile.get(), bytes.data(), bytes.size()) || !FlushFileBuffers(recordFile.get())) {
        recordFile.close();
        wide::deleteFile(recordPath);
        return 0;
    }
    const bool moved = aside.empty() || wide::moveFile(target, aside, 0);
    const bool placed = moved && wide::moveFile(fresh, target, MOVEFILE_REPLACE_EXISTING);
    if (placed && attributes != INVALID_FILE_ATTRIBUTES) wide::setAttributes(target, attributes);
    // Without the new file in place the old one goes back; should that fail
    // too, the record stays and the next start puts it back.
    if (!placed && moved && !aside.empty() && !wide::moveFile(aside, target, 0)) return 0;
    recordFile.close();
    wide::deleteFile(recordPath);
    return placed ? 1 : 0;
}
