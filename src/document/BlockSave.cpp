#include "document/BlockSave.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/MessageBoxes.h"
#include "base/WideFiles.h"
#include "document/BlockSavePlan.h"
#include "document/Document.h"
#include "document/DocumentFile.h"
#include "document/FileRules.h"
#include "document/FileSource.h"
#include "document/FileWriting.h"
#include "document/RecoveryFiles.h"
#include "document/SavePieces.h"

namespace {

constexpr uint32_t kCopyChunk = 1u << 20;
constexpr DWORD kHeldSharing = FILE_SHARE_READ | FILE_SHARE_DELETE;

void reportFailure(HWND owner, CDocument& document, int written, const std::string& kept, const char* text) {
    if (document.takeReadError()) showErrorBox(owner, "Could not read file!");
    else if (written < 0)
        wide::messageBox(owner, "Could not write to file!\nThe new contents are kept in " + kept + ".", "Error",
                         MB_ICONERROR);
    else showErrorBox(owner, text);
}

// Only the changed ranges, through the held handle opened again for
// writing, behind a recovery file holding their old and new bytes.
int writeRangesInPlace(HWND owner, CDocument& document, const char* target, const saveplan::BlockInPlace& plan,
                       uint64_t fileSize) {
    CPieceStore& store = document.pieces();
    CFileSource& held = *document.heldFile;
    if (!held.reopen(GENERIC_READ | GENERIC_WRITE)) {
        showErrorBox(owner, "Could not save partially opened file!");
        return 0;
    }
    // The history's states read the old bytes from memory from now on.
    if (!store.keepOldBytes(plan.ranges)) {
        held.reopen(GENERIC_READ);
        showErrorBox(owner, "Could not allocate enough memory!");
        return 0;
    }
    const HANDLE file = held.handle();
    std::vector<CInPlaceJournal::Piece> pieces;
    std::vector<CInPlaceJournal::Range> old;
    for (size_t i = 0; i < plan.ranges.size(); ++i) {
        const CChangedRange& r = plan.ranges[i];
        const uint64_t at = plan.fileRanges[i].offset;
        pieces.push_back({at, &document, r.length, 0, r.offset});
        old.push_back({at, at + r.length});
    }
    JournaledChange change = {fileSize, fileSize, pieces.data(), pieces.size(), 0, 0};
    change.oldRanges = old.data();
    change.oldCount = old.size();
    std::string kept;
    const int written = writeJournaled(target, file, change, [&] {
        for (size_t i = 0; i < plan.ranges.size(); ++i)
            if (!seekTo(file, plan.fileRanges[i].offset) ||
                !writeAllSpans(file, document, plan.ranges[i].offset, plan.ranges[i].length))
                return false;
        return true;
    }, &kept);
    held.reopen(GENERIC_READ);
    store.wroteInPlace(written == 1);
    if (written == 1) return 1;
    reportFailure(owner, document, written, kept, "Could not write to file!");
    return 0;
}

// Head, block and tail into a new file beside target, which then takes its
// place; the old file (held with delete sharing) moves aside, where the
// unchanged pieces and the history read it until its last piece is gone.
int writeAround(HWND owner, CDocument& document, const char* target, const WriteBackPlan& plan) {
    CFileSource& held = *document.heldFile;
    char folder[kPathSize];
    uint64_t available = 0;
    if (folderOf(target, folder, sizeof(folder)) && wide::freeSpace(folder, &available) && available < plan.newSize) {
        showErrorBox(owner, "Not enough free disk space to save the file!");
        return 0;
    }
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kCopyChunk]);
    if (!buffer) {
        showErrorBox(owner, "Could not allocate enough memory!");
        return 0;
    }
    CTempFile temp;
    if (!temp.create(target)) {
        showErrorBox(owner, "Could not save partially opened file!");
        return 0;
    }
    if (!replacementKeepsIdentity(target, temp.name())) {
        temp.discard();
        return rewriteHeldInPlace(owner, document, target, document.partialOffset, document.partialLength);
    }
    // The held handle reads the head and the tail (reads of the pieces set
    // its file pointer themselves).
    const HANDLE file = held.handle();
    const bool copied = copyFileRange(file, 0, plan.headLength, temp.get(), buffer.get(), kCopyChunk) &&
                        writeAllSpans(temp.get(), document, 0, document.size()) &&
                        copyFileRange(file, plan.tailOffset, plan.tailLength, temp.get(), buffer.get(), kCopyChunk);
    if (!copied) {
        temp.discard();
        reportFailure(owner, document, 0, std::string(), "Could not move data in file!");
        return 0;
    }
    const std::string aside = CTempFile::unusedName(target);
    const std::string fresh = temp.name();
    if (aside.empty()) {
        showErrorBox(owner, "Could not save partially opened file!");
        return 0;
    }
    temp.keep();
    // Both renames behind a record that the next start finishes or undoes.
    if (!swapIntoPlace(target, fresh.c_str(), aside, held.size(), plan.newSize)) {
        wide::deleteFile(fresh);
        showErrorBox(owner, "Could not save partially opened file!");
        return 0;
    }
    if (!aside.empty()) held.removeWhenClosed(aside);
    // The new file becomes the source: a window over it where the block
    // now lies (no byte is read).
    const uint64_t offset = document.partialOffset;
    std::shared_ptr<CFileSource> written = CFileSource::open(target, kHeldSharing);
    std::shared_ptr<CRangeSource> window =
        written ? CRangeSource::over(written, offset, document.size()) : nullptr;
    if (window && document.pieces().rebase(window)) {
        document.fileBytes = window.get();
        document.heldFile = std::move(written);
    } else {
        // The document still reads right from the old file; the next save
        // writes around the block again.
        document.fileBytes = nullptr;
        document.markSaved();
    }
    return 1;
}

}  // namespace

int writeHeldBlockBack(HWND owner, CDocument& document, const char* target) {
    if (!document.heldOpen() || document.partialOpen != 1) return -1;
    CFileSource& held = *document.heldFile;
    const FileIdentity heldId = fileIdentityOf(held.handle());
    if (!heldId.known || !heldId.sameFile(fileIdentityOf(target))) return -1;
    // Held without write sharing, the file keeps the size it had.
    const uint64_t fileSize = held.size();
    const WriteBackPlan plan =
        planWriteBack(fileSize, document.partialOffset, document.partialLength, document.size());
    if (!plan.valid) {
        showErrorBox(owner, "Could not save partially opened file!");
        return 0;
    }
    saveplan::BlockInPlace inPlace;
    int written = 0;
    if (document.comparesWithFile() &&
        saveplan::planBlockInPlace(document.pieces(), document.partialOffset, document.partialLength, fileSize,
                                   &inPlace)) {
        if (inPlace.ranges.empty()) {
            document.markSaved();
            written = 1;
        } else {
            written = writeRangesInPlace(owner, document, target, inPlace, fileSize);
        }
    } else {
        written = writeAround(owner, document, target, plan);
    }
    if (written != 1) return 0;
    document.partialLength = document.size();
    document.partialFileSize = plan.newSize;
    return 1;
}
