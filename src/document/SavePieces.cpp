#include "document/SavePieces.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/MessageBoxes.h"
#include "base/WideFiles.h"
#include "document/Document.h"
#include "document/DocumentFile.h"
#include "document/FileSource.h"
#include "document/FileWriting.h"
#include "document/RecoveryFiles.h"
#include "document/SavePlan.h"

namespace {

uint64_t gHoldOpenFrom = uint64_t(16) << 20;

void reportWriteFailure(HWND owner, CDocument& document, int written, const std::string& kept) {
    if (document.takeReadError()) showErrorBox(owner, "Could not read file!");
    else if (written < 0)
        wide::messageBox(owner, "Could not write to file!\nThe new contents are kept in " + kept + ".", "Error",
                         MB_ICONERROR);
    else showErrorBox(owner, "Could not write to file!");
}

// The document's bytes as a new source in memory; null when there is no
// room or they cannot be read.
std::shared_ptr<CMemorySource> copyInMemory(const CDocument& document) {
    if (document.size() > SIZE_MAX) return nullptr;
    try {
        auto bytes = std::make_shared<CMemorySource>(size_t(document.size()));
        if (document.read(0, size_t(document.size()), bytes->data()) != document.size()) return nullptr;
        return bytes;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Only the changed ranges, written over the file behind a recovery file
// that holds their old and new bytes.
int saveRangesInPlace(HWND owner, CDocument& document, const char* target, const saveplan::InPlace& plan) {
    CPieceStore& store = document.pieces();
    CFileSource* held = document.heldFile.get();
    CFileHandle own;
    HANDLE file = nullptr;
    if (held) {
        // No other handle can write a file held without write sharing: the
        // one the document reads by is opened again for writing.
        if (!held->reopen(GENERIC_READ | GENERIC_WRITE)) {
            showErrorBox(owner, "Could not save file!");
            return 0;
        }
        file = held->handle();
        // The history's states read the old bytes from memory from now on.
        if (!store.keepOldBytes(plan.ranges)) {
            held->reopen(GENERIC_READ);
            showErrorBox(owner, "Could not allocate enough memory!");
            return 0;
        }
    } else {
        if (!own.open(target, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING)) {
            showErrorBox(owner, "Could not save file!");
            return 0;
        }
        file = own.get();
    }
    std::vector<CInPlaceJournal::Piece> pieces;
    std::vector<CInPlaceJournal::Range> old;
    for (const CChangedRange& r : plan.ranges) {
        pieces.push_back({r.offset, &document, r.length, 0, r.offset});
        old.push_back({r.offset, r.offset + r.length});
    }
    JournaledChange change = {document.size(), document.size(), pieces.data(), pieces.size(), 0, 0};
    change.oldRanges = old.data();
    change.oldCount = old.size();
    std::string kept;
    const int written = writeJournaled(target, file, change, [&] {
        for (const CChangedRange& r : plan.ranges)
            if (!seekTo(file, r.offset) || !writeAllSpans(file, document, r.offset, r.length)) return false;
        return true;
    }, &kept);
    if (held) {
        held->reopen(GENERIC_READ);
        store.wroteInPlace(written == 1);
    } else if (written == 1) {
        // The bytes read whole are the file's no more: the document's
        // bytes, as now written, become the state the next save compares
        // with.
        std::shared_ptr<CMemorySource> now = copyInMemory(document);
        document.fileBytes = now && store.rebase(now) ? now.get() : nullptr;
    }
    if (written == 1) return 1;
    reportWriteFailure(owner, document, written, kept);
    return 0;
}

// Old bytes a rewrite in place keeps in memory for the history's states, at
// most; past it the history is given up once the rewrite succeeds.
constexpr uint64_t kKeptForHistory = uint64_t(128) << 20;

bool fitsBeside(HWND owner, const char* target, uint64_t needed) {
    char folder[kPathSize];
    uint64_t available = 0;
    if (folderOf(target, folder, sizeof(folder)) && wide::freeSpace(folder, &available) && available < needed) {
        showErrorBox(owner, "Not enough free disk space to save the file!");
        return false;
    }
    return true;
}

// The whole document streamed into a new file beside the held target, which
// then takes its place (swapIntoPlace); the old file stays the source of the
// unchanged pieces until then, and of the history's states afterwards (it is
// held with delete sharing, so its name can be taken while it stays
// readable).
int saveStreamed(HWND owner, CDocument& document, const char* target) {
    const bool exists = wide::attributes(target) != INVALID_FILE_ATTRIBUTES;
    CFileSource* held = document.heldFile.get();
    CTempFile temp;
    if (!temp.create(target)) {
        showErrorBox(owner, "Could not save file!");
        return 0;
    }
    if (exists && !replacementKeepsIdentity(target, temp.name())) {
        temp.discard();
        return rewriteHeldInPlace(owner, document, target, 0, document.heldFile->size());
    }
    if (!fitsBeside(owner, target, document.size())) return 0;
    const bool streamed = saveplan::stream(document.pieces(), [&](const uint8_t* data, size_t n) {
        return writeAllBytes(temp.get(), data, n) != 0;
    });
    if (!streamed) {
        temp.discard();
        reportWriteFailure(owner, document, 0, std::string());
        return 0;
    }
    // The old file moves aside under a temporary name, where the history
    // reads it until its last piece is gone.
    std::string aside;
    if (exists && held) {
        aside = CTempFile::unusedName(target);
        if (aside.empty()) {
            showErrorBox(owner, "Could not save file!");
            return 0;
        }
    }
    const std::string fresh = temp.name();
    temp.keep();
    if (!swapIntoPlace(target, fresh.c_str(), aside, held ? held->size() : 0, document.size())) {
        wide::deleteFile(fresh);
        showErrorBox(owner, "Could not save file!");
        return 0;
    }
    if (!aside.empty()) held->removeWhenClosed(aside);
    takeWrittenFile(document, target);
    return 1;
}

}  // namespace

int rewriteHeldInPlace(HWND owner, CDocument& document, const char* target, uint64_t at, uint64_t replaced) {
    CPieceStore& store = document.pieces();
    const std::shared_ptr<CFileSource> held = document.heldFile;
    const uint64_t oldSize = held->size(), length = document.size();
    if (at > oldSize || replaced > oldSize - at) return 0;
    const uint64_t tailFrom = at + replaced, tailLength = oldSize - tailFrom;
    const uint64_t newSize = at + length + tailLength;
    // The document's first bytes that are the file's own stay where they are.
    const uint64_t same = std::min(store.unchangedPrefix(), std::min(length, replaced));
    const uint64_t from = at + same;
    const uint64_t newTail = newSize - from, oldTail = oldSize - from;
    if (!fitsBeside(owner, target, newTail + oldTail + (newSize > oldSize ? newSize - oldSize : 0))) return 0;
    if (!held->reopen(GENERIC_READ | GENERIC_WRITE)) {
        showErrorBox(owner, "Could not save file!");
        return 0;
    }
    // The history's states read the old bytes from memory from now on, when
    // they fit.
    const uint64_t oldOfDocument = replaced - same;
    const bool keepHistory = oldOfDocument <= kKeptForHistory && store.keepOldBytes({{same, oldOfDocument}});
    std::vector<CInPlaceJournal::Piece> pieces;
    if (length > same) pieces.push_back({from, &document, length - same, 0, same});
    // A block's tail: the file's own bytes after it, at their new place.
    if (tailLength && at + length != tailFrom) pieces.push_back({at + length, nullptr, tailLength, tailFrom, 0});
    // A tail that stays where it is keeps its bytes.
    CInPlaceJournal::Range old = {from, tailLength && at + length == tailFrom ? tailFrom : oldSize};
    JournaledChange change = {oldSize, newSize, pieces.data(), pieces.size(), 0, 0};
    change.oldRanges = &old;
    change.oldCount = old.to > old.from ? 1 : 0;
    std::string kept;
    const int written = rewriteJournaled(target, held->handle(), change, &kept);
    if (written == 1) held->retakeSize();
    held->reopen(GENERIC_READ);
    if (written != 1) {
        store.wroteInPlace(false);
        reportWriteFailure(owner, document, written, kept);
        return 0;
    }
    if (at == 0 && tailLength == 0) {
        store.wroteInPlace(true);
    } else {
        // A block: a window over the file where it now lies.
        store.wroteInPlace(false);
        std::shared_ptr<CRangeSource> window = CRangeSource::over(held, at, length);
        if (window && store.rebase(window)) document.fileBytes = window.get();
        else document.fileBytes = nullptr, document.markSaved();
    }
    if (!keepHistory) document.clearHistory();
    return 1;
}

uint64_t holdOpenFrom() { return gHoldOpenFrom; }
void setHoldOpenFrom(uint64_t size) { gHoldOpenFrom = size; }

void takeWrittenFile(CDocument& document, const char* target) {
    CPieceStore& store = document.pieces();
    if (document.size() >= holdOpenFrom()) {
        std::shared_ptr<CFileSource> written =
            CFileSource::open(target, FILE_SHARE_READ | FILE_SHARE_DELETE);
        if (written && store.rebase(written)) {
            document.fileBytes = written.get();
            document.heldFile = std::move(written);
            return;
        }
    } else if (std::shared_ptr<CMemorySource> now = copyInMemory(document)) {
        if (store.rebase(now)) {
            document.fileBytes = now.get();
            document.heldFile.reset();
            return;
        }
    }
    // The document still reads right; the next save writes it whole.
    document.fileBytes = nullptr;
}

int saveOverOwnFile(HWND owner, CDocument& document, const char* target) {
    // What the document compares with must still be what the file holds.
    const bool unchanged = document.identity.known && fileIdentityOf(target) == document.identity;
    saveplan::InPlace plan;
    if (unchanged && document.comparesWithFile() && saveplan::planInPlace(document.pieces(), &plan)) {
        if (plan.ranges.empty()) {
            document.markSaved();
            return 1;
        }
        return saveRangesInPlace(owner, document, target, plan);
    }
    if (document.heldOpen()) return saveStreamed(owner, document, target);
    if (!writeFileSafely(owner, target, document, 0, document.size())) return 0;
    takeWrittenFile(document, target);
    return 1;
}
