// In-place writes made crash-safe through a recovery file beside the target
// (document/SaveRecovery.h), the question asked when one is found, and the
// removal of what earlier killed saves left behind (document/TempNames.h).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "base/Owners.h"
#include "base/Spans.h"

// A journaled in-place change of one open file. begin() writes and flushes
// the recovery file; the caller then writes the target in place and calls
// finish(), or rollBack() after a failure. Should neither be called (the
// process ends), the recovery file stays for the next start.
class CInPlaceJournal {
public:
    // New bytes at offset of the target: the length bytes at first of
    // bytes, or (bytes null) the target's own old bytes at fileOffset.
    struct Piece {
        uint64_t offset;
        const CSpanReader* bytes;
        uint64_t length;
        uint64_t fileOffset;
        uint64_t first;
    };
    enum class Begin { Ready, NotMade, Failed };

    CInPlaceJournal() = default;
    ~CInPlaceJournal();
    VELMOR_NO_COPY(CInPlaceJournal);

    // The target (open for reading and writing as file) goes from oldSize to
    // newSize bytes; pieces give every new byte of [changedFrom, newSize),
    // and the old bytes of [changedFrom, changedTo) are kept. NotMade: no
    // file could be made beside the target (no free inode); Failed: it could
    // not be written whole (a full disk) and is gone again.
    Begin begin(const char* target, HANDLE file, uint64_t oldSize, uint64_t newSize, const Piece* pieces,
                size_t count, uint64_t changedFrom, uint64_t changedTo);
    // The same keeping the old bytes of several ranges, each [from, to).
    struct Range {
        uint64_t from;
        uint64_t to;
    };
    Begin begin(const char* target, HANDLE file, uint64_t oldSize, uint64_t newSize, const Piece* pieces,
                size_t count, const Range* old, size_t oldCount);
    // The target's bytes are written: flushes it and removes the recovery file.
    int finish(HANDLE file);
    // A write into the target failed: puts its old bytes back and removes the
    // recovery file; 0 (the recovery file kept) when that fails too.
    int rollBack(HANDLE file);
    // Writes the new bytes the recovery file holds into the target (for a
    // change whose new bytes read the target itself, which the write
    // overwrites); false when a read or write failed.
    bool writeNewSide(HANDLE file);
    const char* name() const { return path.c_str(); }

private:
    std::string path;
    CFileHandle recoveryFile;
    bool pending = false;
};

// One in-place change of a target, as CInPlaceJournal::begin takes it.
struct JournaledChange {
    uint64_t oldSize;
    uint64_t newSize;
    const CInPlaceJournal::Piece* pieces;
    size_t count;
    uint64_t changedFrom;
    uint64_t changedTo;
    // When given, the ranges whose old bytes are kept (changedFrom and
    // changedTo are then not used).
    const CInPlaceJournal::Range* oldRanges = nullptr;
    size_t oldCount = 0;
};

// Runs write (the in-place writes into file, open for reading and writing)
// behind a recovery file. 1 when written; 0 when it failed and the target is
// as it was; -1 when it failed, the old bytes could not be put back and the
// recovery file (its name in kept) holds both. Where no file can be made
// beside the target, write runs unjournaled.
int writeJournaled(const char* target, HANDLE file, const JournaledChange& change,
                   const std::function<bool()>& write, std::string* kept);

// The same change written into the target from the recovery file's copy of
// its new bytes: for new contents that read the target's own old bytes
// (pieces of the file held open) in another order. No write happens unless
// the recovery file could be made.
int rewriteJournaled(const char* target, HANDLE file, const JournaledChange& change, std::string* kept);

// The last step of a streamed save (document/SwapRecord.h): the old target
// renamed aside, the new file, complete beside it, renamed into its place,
// with a record beside them until both renames are done. 1 when the new file
// has the target's name; 0 when nothing changed (the temporary is kept for
// the caller to remove).
int swapIntoPlace(const char* target, const char* fresh, const std::string& aside, uint64_t oldSize,
                  uint64_t newSize);

// Asks what to do with the recovery file beside path, if there is one, and
// does it; a recovery file that is incomplete (its save was killed before the
// file was touched) or whose save already finished goes without a question.
// Also removes the temporary files of killed saves of path.
void offerRecovery(HWND owner, const char* path);

// Removes the temporary files that killed saves of target left beside it.
void removeLeftoverTemps(const char* target);
