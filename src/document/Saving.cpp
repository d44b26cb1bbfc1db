// Saving (whole file or block write-back), the backup copy, the save
// question and resetting the document.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "base/WideFiles.h"
#include "document/BlockSave.h"
#include "document/DocumentFile.h"
#include "document/FileDialogs.h"
#include "document/FileRules.h"
#include "document/FileWriting.h"
#include "document/RecoveryFiles.h"
#include "document/SavePieces.h"
#include "shell/HexWindow.h"
#include "base/LateLibraries.h"
#include "base/MessageBoxes.h"

namespace {

constexpr uint32_t kCopyChunk = 1u << 20;

// The older backup is replaced only by a complete copy: the copy is made
// under a temporary name beside it first.
void makeBackup(HWND owner, const char* name) {
    char backup[kPathSize + 8];
    if (!backupName(name, backup, sizeof(backup))) {
        showErrorBox(owner, "Could not allocate enough memory!");
        return;
    }
    CTempFile copy;
    if (!copy.create(backup)) {
        showErrorBox(owner, "Could not backup file!");
        return;
    }
    const std::string copyName = copy.name();
    copy.keep();
    if (!wide::copyFile(name, copyName, false) ||
        !wide::moveFile(copyName, backup, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
        wide::deleteFile(copyName);
        showErrorBox(owner, "Could not backup file!");
    }
}

// Whether the file at name could be written in place: it does not exist yet,
// or it opens for writing.
bool writableTarget(const char* name, bool* exists) {
    DWORD attributes = wide::attributes(name);
    *exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!*exists) return true;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return false;
    CFileHandle probe;
    return probe.open(name, GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING) != 0;
}

// The whole target overwritten in place behind a recovery file; 1 when
// written, 0 (after the message) when not.
int overwriteJournaled(HWND owner, const char* target, const CSpanReader& bytes, uint64_t first, uint64_t length);

void reportKeptCopy(HWND owner, const char* copy) {
    // The copy's name may hold any character: the box is a wide one.
    wide::messageBox(owner, std::string("Could not write to file!\nThe new contents are kept in ") + copy + ".", "Error",
                     MB_ICONERROR);
}

int overwriteJournaled(HWND owner, const char* target, const CSpanReader& bytes, uint64_t first, uint64_t length) {
    CFileHandle file;
    LARGE_INTEGER size = {};
    if (!file.open(target, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING) ||
        !GetFileSizeEx(file.get(), &size)) {
        showErrorBox(owner, "Could not write to file!");
        return 0;
    }
    const uint64_t oldSize = uint64_t(size.QuadPart);
    const CInPlaceJournal::Piece piece = {0, &bytes, length, 0, first};
    std::string kept;
    int written = writeJournaled(target, file.get(), {oldSize, length, &piece, 1, 0, oldSize},
                                 [&] { return overwriteOpenFile(file.get(), bytes, first, length) != 0; }, &kept);
    if (written == 1) return 1;
    if (written < 0) reportKeptCopy(owner, kept.c_str());
    else showErrorBox(owner, "Could not write to file!");
    return 0;
}

}  // namespace

void CHexWindow::saveFile(const char* name) {
    char target[kPathSize];
    copyPath(target, name);  // name may be document.fileName itself
    // The document's file changed by someone else since it was read or
    // saved: overwritten only when the user says so.
    if (!outsideWatch.mayOverwrite(*this, target)) return;
    if (makeBackups == 1) makeBackup(hwnd, target);
    // Through a symbolic link the file it leads to is the one written; when
    // that file's path cannot be had, the link's own name is kept and the
    // file is written in place through it.
    char path[kPathSize];
    if (!finalFilePath(target, path, sizeof(path))) copyPath(path, target);
    // Saved over the file the document came from, only what is needed is
    // written: nothing at all while it still matches the file.
    // The same file under another spelling of its name (or another of its
    // links) is the document's own file too.
    const bool ownFile = document.partialOpen != 1 &&
                         (_stricmp(target, document.fileName) == 0 ||
                          (document.identity.known && fileIdentityOf(path).sameFile(document.identity)));
    const bool exists = wide::attributes(path) != INVALID_FILE_ATTRIBUTES;
    int written = 0;
    if (ownFile && exists && document.modified == 0 && document.atSavedState() && document.comparesWithFile() &&
        fileIdentityOf(path) == document.identity)
        written = 1;
    else if (document.partialOpen == 1) written = writeBlockBack(path);
    else if (ownFile && exists) written = saveOverOwnFile(hwnd, document, path);
    else written = writeWholeFile(path);
    if (!written) return;
    document.identity = fileIdentityOf(path);
    setTitle(target);
    clearModified();
    outsideWatch.follow(*this);
}

int CHexWindow::writeWholeFile(const char* target) {
    if (!writeFileSafely(hwnd, target, document, 0, document.size())) return 0;
    // The new file is what the next save compares with.
    takeWrittenFile(document, target);
    return 1;
}

int writeFileSafely(HWND hwnd, const char* target, const CSpanReader& bytes, uint64_t first, uint64_t length) {
    // A recovery file of an earlier killed save is dealt with first.
    offerRecovery(hwnd, target);
    bool exists = false;
    if (!writableTarget(target, &exists)) {
        showErrorBox(hwnd, "Could not save file!");
        return 0;
    }
    // Written beside the target first, so that a failure leaves it as it was.
    CTempFile temp;
    if (temp.create(target)) {
        if (!exists || replacementKeepsIdentity(target, temp.name())) {
            if (!writeAllSpans(temp.get(), bytes, first, length)) {
                temp.discard();
                showErrorBox(hwnd, "Could not write to file!");
                return 0;
            }
            if (!temp.replace(target)) {
                showErrorBox(hwnd, "Could not save file!");
                return 0;
            }
            return 1;
        }
        // A new file would lose the target's links or access rights, or
        // replace the link the target was reached by: the target is
        // overwritten, with its new and old contents safe beside it.
        temp.discard();
        return overwriteJournaled(hwnd, target, bytes, first, length);
    }
    // No temporary file can be made in that folder: write in place, where a
    // growth that does not fit fails before the old contents change.
    if (exists) return overwriteJournaled(hwnd, target, bytes, first, length);
    CFileHandle file;
    if (!file.open(target, GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW)) {
        showErrorBox(hwnd, "Could not save file!");
        return 0;
    }
    if (!writeAllSpans(file.get(), bytes, first, length)) {
        file.close();
        wide::deleteFile(target);
        showErrorBox(hwnd, "Could not write to file!");
        return 0;
    }
    return 1;
}

int CHexWindow::writeBlockBack(const char* target) {
    offerRecovery(hwnd, target);
    // A large block reads a window over its file, which only the document's
    // own handle can write.
    const int held = writeHeldBlockBack(hwnd, document, target);
    if (held >= 0) return held;
    CFileHandle file;
    LARGE_INTEGER size = {};
    if (!file.open(target, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING) ||
        !GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) {
        showErrorBox(hwnd, "Could not save partially opened file!");
        return 0;
    }
    const uint64_t length = document.size();
    // The file as it is on disk now is what the block is put back into.
    WriteBackPlan plan = planWriteBack(uint64_t(size.QuadPart), document.partialOffset, document.partialLength, length);
    if (!plan.valid) {
        showErrorBox(hwnd, "Could not save partially opened file!");
        return 0;
    }
    const uint64_t oldSize = uint64_t(size.QuadPart);
    std::string kept;
    if (plan.inPlace) {
        const uint64_t at = document.partialOffset;
        const CInPlaceJournal::Piece piece = {at, &document, length, 0, 0};
        const JournaledChange change = {oldSize, oldSize, &piece, 1, at, at + length};
        int written = writeJournaled(target, file.get(), change, [&] {
            return seekTo(file.get(), at) && writeAllSpans(file.get(), document, 0, length);
        }, &kept);
        if (written != 1) {
            if (written < 0) reportKeptCopy(hwnd, kept.c_str());
            else showErrorBox(hwnd, "Could not write to file!");
            return 0;
        }
    } else {
        std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kCopyChunk]);
        if (!buffer) {
            showErrorBox(hwnd, "Could not allocate enough memory!");
            return 0;
        }
        CTempFile temp;
        if (temp.create(target) && replacementKeepsIdentity(target, temp.name())) {
            // Head, block and tail into a new file that then takes the
            // target's place: a failure leaves the target untouched.
            bool copied = copyFileRange(file.get(), 0, plan.headLength, temp.get(), buffer.get(), kCopyChunk) &&
                          writeAllSpans(temp.get(), document, 0, length) &&
                          copyFileRange(file.get(), plan.tailOffset, plan.tailLength, temp.get(), buffer.get(),
                                        kCopyChunk);
            file.close();
            if (!copied || !temp.replace(target)) {
                temp.discard();
                showErrorBox(hwnd, "Could not move data in file!");
                return 0;
            }
        } else {
            // The file must stay the same file (or the link it was reached
            // by must stay a link), or no temporary fits beside it: the
            // tail moves in place. A growth is made first, so a full
            // disk fails before anything moved; the tail then moves within
            // the file's own room.
            // The recovery file beside it holds the block, the moved tail
            // and the old bytes from the block on, so that a crash in the
            // middle can be finished or undone.
            temp.discard();
            char folder[kPathSize];
            const uint64_t at = document.partialOffset;
            const uint64_t newTail = at + length;
            const CInPlaceJournal::Piece pieces[] = {{at, &document, length, 0, 0},
                                                     {newTail, nullptr, plan.tailLength, plan.tailOffset, 0}};
            const JournaledChange change = {oldSize, plan.newSize, pieces, 2, at, oldSize};
            const char* failure = "Could not move data in file!";
            int written = writeJournaled(target, file.get(), change, [&] {
                if (!folderOf(target, folder, sizeof(folder)) || !growFile(file.get(), oldSize, plan.newSize, folder) ||
                    !moveFileRange(file.get(), plan.tailOffset, newTail, plan.tailLength, buffer.get(), kCopyChunk) ||
                    (plan.newSize < oldSize && !(seekTo(file.get(), plan.newSize) && SetEndOfFile(file.get()))))
                    return false;
                failure = "Could not write to file!";
                return seekTo(file.get(), at) && writeAllSpans(file.get(), document, 0, length);
            }, &kept);
            if (written != 1) {
                if (written < 0) reportKeptCopy(hwnd, kept.c_str());
                else showErrorBox(hwnd, failure);
                return 0;
            }
        }
    }
    document.partialLength = length;
    document.partialFileSize = plan.newSize;
    return 1;
}

int CHexWindow::saveFileAs() {
    char name[kPathSize];
    copyPath(name, document.fileName);
    if (!askFileName(hwnd, name, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN, true))
        return 0;
    saveFile(name);
    return 1;
}

int CHexWindow::askSaveChanges() {
    if (document.modified != 1) return 0;
    int answer = askQuestion(hwnd, "Do you want to save your changes?", MB_YESNOCANCEL);
    if (answer == IDYES) {
        if (untitled()) {
            if (!saveFileAs()) return IDCANCEL;
        } else {
            char name[kPathSize];
            copyPath(name, document.fileName);
            saveFile(name);
        }
        // A save that failed has said why; the edits are still unsaved, so
        // the caller must not discard them.
        return document.modified == 1 ? IDCANCEL : IDYES;
    }
    return answer == IDNO ? IDNO : IDCANCEL;
}

void CHexWindow::resetDocument() {
    clearDocument();
    if (hwnd) {
        updateLayout();
        redraw();
    }
}

void CHexWindow::clearDocument() {
    QuietDocument quiet(*this);
    topOffset = 0;
    caretOffset = 0;
    caretLowNibble = 0;
    document.partialOpen = 0;
    document.partialLength = document.partialOffset = document.partialFileSize = 0;
    showFileOffsets = 0;
    if (selectionActive == 1) {
        selectionAnchor = kNoAnchor;
        selectionEnd = kNoOffset;
        selectionActive = 0;
        if (hwnd) restoreCaret();
    }
    document.release();
    document.create(1);
    document.identity = FileIdentity();
    outsideWatch.follow(*this);  // no file: nothing watched
    fitHistoryLimit();
    searchChoices.lastSearch.forget();
    setTitle("Untitled");
    clearModified();
}
