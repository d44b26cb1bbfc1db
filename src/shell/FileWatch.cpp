#include "shell/FileWatch.h"

#include <algorithm>
#include <string>

#include "base/MessageBoxes.h"
#include "base/WideFiles.h"
#include "document/DocumentFile.h"
#include "document/FileWriting.h"
#include "shell/HexWindow.h"
#include "view/EditorGeometry.h"

namespace {

// How often a look put off by a dialog or an operation is tried again.
constexpr UINT kRecheckPeriod = 200;

}  // namespace

// ---- the owners and the thread ----

bool CChangeNotification::open(const std::string& folder) {
    reset();
    handle = FindFirstChangeNotificationW(wide::fileName(folder).c_str(), FALSE,
                                          FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE |
                                              FILE_NOTIFY_CHANGE_LAST_WRITE);
    return handle != INVALID_HANDLE_VALUE;
}

void CChangeNotification::reset() {
    if (handle != INVALID_HANDLE_VALUE) FindCloseChangeNotification(handle);
    handle = INVALID_HANDLE_VALUE;
}

bool CFolderWatch::start(const std::string& folder, HWND frame, UINT msg) {
    stop();
    if (!frame || !change.open(folder)) return false;
    stopEvent.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!stopEvent.get()) {
        change.reset();
        return false;
    }
    target = frame;
    message = msg;
    posted = 0;
    thread.reset(CreateThread(nullptr, 0, &CFolderWatch::run, this, 0, nullptr));
    if (!thread.get()) {
        change.reset();
        stopEvent.reset();
        return false;
    }
    watched = folder;
    return true;
}

void CFolderWatch::stop() {
    if (thread.get()) {
        SetEvent(stopEvent.get());
        WaitForSingleObject(thread.get(), INFINITE);
    }
    thread.reset();
    stopEvent.reset();
    change.reset();
    watched.clear();
}

DWORD WINAPI CFolderWatch::run(void* self) {
    CFolderWatch& w = *static_cast<CFolderWatch*>(self);
    const HANDLE waits[2] = {w.stopEvent.get(), w.change.get()};
    for (;;) {
        if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return 0;
        // A burst of changes (a save writes a temporary, renames, ...) is
        // one message: the frame looks at the file once.
        if (InterlockedExchange(&w.posted, 1) == 0) PostMessageW(w.target, w.message, 0, 0);
        if (!FindNextChangeNotification(w.change.get())) return 0;
    }
}

// ---- looking at the file ----

FileNow lookAtFile(const char* name) {
    CFileHandle file(wide::createFile(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileNow::gone() : FileNow();
    }
    const FileIdentity id = fileIdentityOf(file.get());
    return id.known ? FileNow::present(id) : FileNow();
}

// ---- the editor's side ----

bool COutsideWatch::knowsFile(const CHexWindow& e) const {
    return !e.untitled() && e.document.identity.known && followed == e.document.fileName;
}

void COutsideWatch::follow(CHexWindow& e) {
    char dir[kPathSize];
    followed = e.document.fileName;
    if (!knowsFile(e) || !folderOf(e.document.fileName, dir, sizeof(dir))) {
        folder.stop();
        return;
    }
    if (!folder.watching(dir)) folder.start(dir, e.hwnd, kFileChangedMessage);
}

void COutsideWatch::poke(HWND frame) {
    if (frame) PostMessageW(frame, kFileChangedMessage, 0, 0);
}

void COutsideWatch::check(CHexWindow& e) {
    folder.taken();
    if (!e.hwnd || asking) return;  // the look after the box comes anyway
    if (!knowsFile(e)) {
        KillTimer(e.hwnd, kOutsideCheckTimer);
        return;
    }
    // A box or dialog of the program disables the frame for its modal loop.
    const bool busy = e.operation.busy || !IsWindowEnabled(e.hwnd);
    const FileIdentity kept = e.document.identity;
    const FileNow now = lookAtFile(e.document.fileName);
    // A watch would keep a folder that is being removed from going; the
    // activation still looks, and the next load or save watches again.
    if (now.kind == FileNow::Gone) folder.stop();
    const OutsideQuestion question = changes.consider(kept, now, e.document.modified == 1, busy);
    if (changes.pending()) SetTimer(e.hwnd, kOutsideCheckTimer, kRecheckPeriod, nullptr);
    else KillTimer(e.hwnd, kOutsideCheckTimer);
    if (question == OutsideQuestion::None) return;

    const std::string text = outsideChangeText(question, e.document.fileName);
    asking = true;
    if (question == OutsideQuestion::Deleted) {
        wide::messageBox(e.hwnd, text, "Information", MB_ICONINFORMATION);
        changes.answered(kept, now);
        // Only the document holds the bytes now: closing must ask, also
        // after undoing back to the state that was saved.
        e.document.forgetSaved();
        e.markModified();
    } else {
        const int answer = wide::messageBox(e.hwnd, text, "Question", MB_ICONQUESTION | MB_YESNO);
        changes.answered(kept, now);
        if (answer == IDYES) reloadDocument(e);
    }
    asking = false;
    e.updateToolbarButtons();
    // The file may have changed again while the box was up.
    poke(e.hwnd);
}

bool COutsideWatch::mayOverwrite(CHexWindow& e, const char* target) {
    if (asking || !knowsFile(e) || !isDocumentFile(e.document, target)) return true;
    const FileIdentity kept = e.document.identity;
    const FileNow now = lookAtFile(target);
    if (!saveMustAsk(kept, now)) return true;
    asking = true;
    const int answer =
        wide::messageBox(e.hwnd, overwriteChangedText(e.document.fileName), "Question", MB_ICONQUESTION | MB_YESNO);
    asking = false;
    // Either way the user has seen this change: it is not asked about again.
    changes.answered(kept, now);
    return answer == IDYES;
}

// ---- Reload ----

void reloadDocument(CHexWindow& e) {
    if (e.untitled() || e.operation.busy) return;
    const std::string name = e.document.fileName;
    const FileNow now = lookAtFile(name.c_str());
    if (now.kind != FileNow::Present) {
        // Read again, a file that is gone would leave an empty document.
        showErrorBox(e.hwnd, "Could not open file!");
        return;
    }
    const int64_t caret = e.caretOffset;
    const uint32_t lowNibble = e.caretLowNibble;
    const uint64_t top = e.topOffset;
    const bool partial = e.document.partialOpen == 1;
    const uint32_t fileOffsets = e.showFileOffsets;
    uint64_t offset = 0, length = 0;
    if (partial) {
        // The same block, as far as the file still holds it.
        offset = e.document.partialOffset;
        length = e.document.partialLength;
        length = offset < now.identity.size ? std::min(length, now.identity.size - offset) : 0;
    }
    e.loadFile(name.c_str(), offset, length, partial ? 1 : 0);
    if (e.untitled()) return;  // refused, with its message
    if (e.document.partialOpen == 1) e.showFileOffsets = fileOffsets;
    // The scroll position first (the bar keeps it within the new range),
    // then the caret where it was, or at the end when that is gone.
    const uint32_t bpl = geometryOf(e).bytesPerLine;
    if (bpl) e.setTopRow(int64_t(top / bpl));
    const uint64_t last = e.document.slotCount() - 1;
    e.caretOffset = caret < 0 ? 0 : int64_t(std::min(uint64_t(caret), last));
    e.caretLowNibble = e.caretOffset == caret ? lowNibble : 0;
    e.placeCaret(0);
    e.redraw();
    e.updateStatusbar();
}

void reloadCommand(CHexWindow& e, unsigned) {
    if (e.untitled()) return;
    if (e.askSaveChanges() == IDCANCEL) return;
    reloadDocument(e);
}
