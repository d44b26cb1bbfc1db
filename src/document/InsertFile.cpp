// Insert File: the bytes of another file at the caret.
#include <windows.h>
#include <commdlg.h>

#include <optional>

#include "base/WideFiles.h"
#include "document/FileCommands.h"
#include "document/FileCommandsText.h"
#include "document/FileDialogs.h"
#include "shell/HexWindow.h"
#include "base/LateLibraries.h"
#include "base/MessageBoxes.h"
#include "base/Progress.h"

namespace {

// Large enough that a read costs little per call, small enough that the
// progress dialog moves and Cancel is seen on slow media.
constexpr uint32_t kReadChunk = 8u << 20;

enum class ReadOutcome { Done, Failed, Cancelled };

// Reads exactly count bytes of file into to, chunk by chunk.
ReadOutcome readAll(HANDLE file, uint8_t* to, uint32_t count, CProgressDialog* progress) {
    uint32_t done = 0;
    while (done < count) {
        DWORD chunk = count - done < kReadChunk ? count - done : kReadChunk;
        DWORD got = 0;
        if (!ReadFile(file, to + done, chunk, &got, nullptr) || got != chunk) return ReadOutcome::Failed;
        done += chunk;
        if (progress && !progress->step(done, count)) return ReadOutcome::Cancelled;
    }
    return ReadOutcome::Done;
}

}  // namespace

int insertFileAtCaret(CHexWindow& e, const char* name) {
    CWaitCursor wait;
    CFileHandle file(wide::createFile(name, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN));
    LARGE_INTEGER size = {};
    if (!file.valid() || !GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) {
        showErrorBox(e.hwnd, "Could not open file!");
        return 0;
    }
    if (!filecmd::insertFits(uint64_t(size.QuadPart), e.document.getSize())) {
        showErrorBox(e.hwnd, "Not enough free memory avaible!");
        return 0;
    }
    const uint32_t count = uint32_t(size.QuadPart);
    const uint64_t at = uint64_t(e.caretOffset);

    ReadOutcome outcome = ReadOutcome::Done;
    int inserted = 0;
    {
        // Only a read that takes a while shows the progress dialog.
        CBusyScope busy(e.operation);
        std::optional<CProgressDialog> progress;
        if (count > kReadChunk) {
            progress.emplace(e.hwnd, e.operation);
            progress->status("Inserting file ...");
        }
        inserted = e.document.insertFilled(at, count, [&](uint8_t* gap) {
            outcome = readAll(file.get(), gap, count, progress ? &*progress : nullptr);
            return outcome == ReadOutcome::Done;
        });
    }
    if (!inserted) {
        if (outcome == ReadOutcome::Failed) showErrorBox(e.hwnd, "Could not open file!");
        else if (outcome == ReadOutcome::Done) showErrorBox(e.hwnd, "Not enough free memory avaible!");
        return 0;
    }
    // The document's change has marked the title, the layout and the view;
    // an empty file changes no byte and marks the document all the same.
    e.markModified();
    e.placeCaret(1);
    return 1;
}

void insertFileCommand(CHexWindow& e, unsigned) {
    char name[kPathSize] = {};
    if (!askFileName(e.hwnd, name, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NODEREFERENCELINKS,
                     false))
        return;
    if (!e.askOpenLinkTarget(e.hwnd, name)) return;
    insertFileAtCaret(e, name);
}
