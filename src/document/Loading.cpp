// Loading a file whole or as a block, the shortcut question, the recent-file
// list and the Open commands.
#include "document/Loading.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "base/WideFiles.h"
#include "document/DocumentFile.h"
#include "document/FileDialogs.h"
#include "document/FileRules.h"
#include "document/FileWriting.h"
#include "document/RecoveryFiles.h"
#include "document/FileSource.h"
#include "document/SavePieces.h"
#include "document/OpenPartiallyDialog.h"
#include "document/RecentList.h"
#include "resources/resource.h"
#include "base/ComOwners.h"
#include "shell/HexWindow.h"
#include "base/LateLibraries.h"
#include "base/MessageBoxes.h"
#include "base/Progress.h"
#include "base/ShellLink.h"

namespace {

constexpr uint32_t kChunk = 65536;

}  // namespace

uint32_t fileSizeByName(const char* name) {
    CFileHandle file(wide::createFile(name, 0, FILE_SHARE_READ, OPEN_EXISTING));
    if (!file.valid()) return 0xFFFFFFFFu;
    return GetFileSize(file.get(), nullptr);
}

bool fileSizeOf(const char* name, uint64_t* size) {
    CFileHandle file(wide::createFile(name, 0, FILE_SHARE_READ, OPEN_EXISTING));
    LARGE_INTEGER n = {};
    if (!file.valid() || !GetFileSizeEx(file.get(), &n) || n.QuadPart < 0) return false;
    *size = uint64_t(n.QuadPart);
    return true;
}

int canOpenForReading(const char* name) {
    CFileHandle file(wide::createFile(name, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    return file.valid() ? 1 : 0;
}

void stripQuotes(char* name) {
    char* out = name;
    for (const char* in = name; *in; ++in)
        if (*in != '"') *out++ = *in;
    *out = 0;
}

int canonicalFilePath(const char* name, char* output, unsigned size) {
    std::string full;
    if (!wide::fullPath(name, &full) || full.size() >= unsigned(kPathSize)) return 0;
    // Each part as the file system stores it, as the shell would report it:
    // equal files get equal names, at any length and without loading the
    // shell (a listing of each part costs far less than shell32 and its
    // desktop folder at the first start).
    const std::string result = wide::storedPath(full);
    if (result.size() + 1 >= size) return 0;
    std::memmove(output, result.c_str(), result.size() + 1);
    return int(result.size() + 1);
}

int CHexWindow::askOpenLinkTarget(HWND owner, char* name) {
    if (fileSizeByName(name) == 0) return 1;
    // Starting COM and the shell-link object costs more than reading a large
    // file's first bytes; a file without the shortcut header is no shortcut.
    uint8_t header[kShellLinkHeaderSize] = {};
    DWORD got = 0;
    {
        CFileHandle probe(wide::createFile(name, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
        if (probe.valid()) ReadFile(probe.get(), header, sizeof(header), &got, nullptr);
    }
    if (!isShellLinkHeader(header, got)) return 1;
    char target[kPathSize];
    if (resolveShellLink(owner, name, target) < 0) return 1;
    int answer = askQuestion(owner,
                             "You are trying to open a link file.\nClick YES if you want to open the file linked "
                             "to,\nor click NO if you want to open the link file itself.\nPress CANCEL if you "
                             "don't want to open anything.",
                             MB_YESNOCANCEL);
    if (answer == IDCANCEL) return 0;
    if (answer == IDYES) copyPath(name, target);
    return 1;
}

namespace {

// The block a load reads: the whole file, or offset and length within it.
struct LoadBlock {
    uint64_t offset;
    uint64_t length;
    uint64_t fileSize;
    bool partial;
};

enum class Opened { Yes, Missing, Refused };

// Opens the file and checks the block against its size. A file that does
// not exist yet is Missing: it becomes an empty document of that name (Save
// creates it); one that exists but cannot be read, is too large or does not
// hold the block is Refused, so that Save cannot overwrite it with nothing.
Opened openForLoad(CHexWindow& e, const char* name, CFileHandle& file, LoadBlock& block) {
    if (!file.open(name, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING)) {
        DWORD error = GetLastError();
        showErrorBox(e.hwnd, "Could not open file!");
        return error == ERROR_FILE_NOT_FOUND ? Opened::Missing : Opened::Refused;
    }
    LARGE_INTEGER n = {};
    const bool sized = GetFileSizeEx(file.get(), &n) && n.QuadPart >= 0;
    const uint64_t size = sized ? uint64_t(n.QuadPart) : 0;
    if (!block.partial) {
        block.offset = 0;
        block.length = size;
    }
    block.fileSize = size;
    // The block at any offset, of any size: the dialog checked it against
    // the size it saw, and the file is checked again now that it is open.
    const bool inside = !block.partial || checkBlock(block.offset, block.length, size, false).error == BlockError::None;
    if (!sized || !inside) {
        showErrorBox(e.hwnd, "Could not open file!");
        return Opened::Refused;
    }
    return Opened::Yes;
}

// Reads the block whole into memory behind the progress dialog and makes
// it the document; true when the whole block is in (allocated and not
// cancelled). The file is not needed afterwards.
bool readIntoStore(CHexWindow& e, CFileHandle& file, const LoadBlock& block) {
    CProgressDialog progress(e.hwnd, e.operation);
    // The view shows the new document once it is in (finishLoad).
    CHexWindow::QuietDocument quiet(e);
    progress.status("Allocating memory ...");
    pumpMessages();
    // Only what fits in memory is read (a larger one is held).
    if (block.length > SIZE_MAX) {
        showErrorBox(e.hwnd, "Could not open file!");
        progress.close();
        return false;
    }
    const size_t length = size_t(block.length);
    std::shared_ptr<CMemorySource> bytes;
    try {
        bytes = std::make_shared<CMemorySource>(size_t(length));
    } catch (const std::bad_alloc&) {
        showErrorBox(e.hwnd, "Could not open file!");
        progress.close();
        return false;
    }
    if (block.partial) {
        e.document.partialLength = length;
        e.document.partialOffset = block.offset;
        e.document.partialFileSize = block.fileSize;
        seekTo(file.get(), block.offset);
    }
    progress.status("Loading file ...");
    size_t total = 0;
    size_t remaining = length;
    while (remaining > 0 && !e.operation.cancelRequested) {
        uint32_t chunk = remaining < kChunk ? uint32_t(remaining) : kChunk;
        DWORD got = 0;
        // Bytes that cannot be read stay zero.
        if (!ReadFile(file.get(), bytes->data() + total, chunk, &got, nullptr)) got = 0;
        if (got < chunk) std::memset(bytes->data() + total + got, 0, chunk - got);
        total += chunk;
        remaining -= chunk;
        progress.step(total, length);
    }
    progress.close();
    if (e.operation.cancelRequested) return false;
    // A new history starts at the loaded state.
    const IByteSource* read = bytes.get();
    if (!e.document.open(std::move(bytes))) return false;
    // A block is not the file: its saves are written back, not compared.
    if (!block.partial) e.document.fileBytes = read;
    return true;
}

// A large file is not read: the document becomes one piece of it, read
// through the page cache where shown. It is held without write sharing, so
// that its bytes cannot change under the pieces (the status bar says so),
// and with delete sharing, so that a save can put a new file in its place
// while the history still reads the old one.
bool holdOpen(CHexWindow& e, const char* name) {
    CHexWindow::QuietDocument quiet(e);
    std::shared_ptr<CFileSource> source = CFileSource::open(name, FILE_SHARE_READ | FILE_SHARE_DELETE);
    if (!source || !e.document.open(source)) {
        showErrorBox(e.hwnd, "Could not open file!");
        return false;
    }
    e.document.fileBytes = source.get();
    e.document.heldFile = std::move(source);
    return true;
}

// A large block is not read either: the document becomes one piece of a
// window over the file (position 0 is the block's first byte), the file
// held as a whole file is. The window is what the document's pieces read
// and what a save of the block compares with.
bool holdBlock(CHexWindow& e, const char* name, const LoadBlock& block) {
    CHexWindow::QuietDocument quiet(e);
    std::shared_ptr<CFileSource> file = CFileSource::open(name, FILE_SHARE_READ | FILE_SHARE_DELETE);
    // The file as held now must still hold the block.
    std::shared_ptr<CRangeSource> window = file ? CRangeSource::over(file, block.offset, block.length) : nullptr;
    if (!window || !e.document.open(window)) {
        showErrorBox(e.hwnd, "Could not open file!");
        return false;
    }
    e.document.partialLength = block.length;
    e.document.partialOffset = block.offset;
    e.document.partialFileSize = file->size();
    e.document.fileBytes = window.get();
    e.document.heldFile = std::move(file);
    return true;
}

bool fileIsReadOnly(const char* name) {
    DWORD attributes = wide::attributes(name);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// The document takes the file's name (when it has one now) and the view is
// refreshed once.
void finishLoad(CHexWindow& e, const char* name, bool named) {
    if (named) {
        e.setTitle(name);
        e.addRecentFile();
    }
    e.clearModified();
    // What the document took is no longer there for the history.
    e.fitHistoryLimit();
    e.updateLayout();
    e.placeCaret(1);
    e.redraw();
}

}  // namespace

void CHexWindow::loadFile(const char* path, uint64_t offset, uint64_t length, int partial) {
    if (operation.busy) return;  // one long operation at a time
    // A copy of its own: the caller's buffer may be one that the load
    // changes (the recent-file list, the file name).
    char name[kPathSize];
    copyPath(name, path);
    CWaitCursor wait;
    CBusyScope scope(operation);
    stripQuotes(name);
    if (!askOpenLinkTarget(hwnd, name)) return;
    clearDocument();  // the view is refreshed once, at the end
    document.partialOpen = partial ? 1 : 0;
    canonicalFilePath(name, name, kPathSize);
    // A killed save of this file may have left a recovery file beside it:
    // dealt with before the file is read.
    char written[kPathSize];
    if (finalFilePath(name, written, sizeof(written))) offerRecovery(hwnd, written);
    else offerRecovery(hwnd, name);  // a save killed between its renames leaves the name free

    // Outcome of the attempt: the document named after the file, or left
    // the empty "Untitled" one.
    bool named = false;
    LoadBlock block = {offset, length, 0, partial != 0};
    CFileHandle file;
    switch (openForLoad(*this, name, file, block)) {
    case Opened::Missing:
        named = true;
        document.partialOpen = 0;
        break;
    case Opened::Refused:
        document.partialOpen = 0;
        break;
    case Opened::Yes:
        // Small files and blocks are read whole; larger ones are held open
        // and read where shown.
        if (block.length < holdOpenFrom()) named = readIntoStore(*this, file, block);
        else named = block.partial ? holdBlock(*this, name, block) : holdOpen(*this, name);
        document.identity = named ? fileIdentityOf(file.get()) : FileIdentity();
        file.close();
        if (named) readOnly = fileIsReadOnly(name) ? 1 : 0;
        else clearDocument();  // not allocated or cancelled
        break;
    }
    finishLoad(*this, name, named);
    outsideWatch.follow(*this);
}

void CHexWindow::addRecentFile() { recentAdd(recentFiles, recentCount, document.fileName); }

void CHexWindow::reopenRecentFile(unsigned index) {
    if (index >= recentCount || index >= unsigned(kRecentMax)) return;
    if (canOpenForReading(recentFiles[index])) {
        if (askSaveChanges() == IDCANCEL) return;
        loadFile(recentFiles[index], 0, 0, 0);
        return;
    }
    showErrorBox(hwnd, "This file could not be opened and will be removed from reopen list.");
    recentRemove(recentFiles, recentCount, index);
    saveOptions();
}

void CHexWindow::openFileCommand() {
    char name[kPathSize] = {};
    if (askFileName(hwnd, name, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NODEREFERENCELINKS,
                    false))
        loadFile(name, 0, 0, 0);
}

void CHexWindow::openPartiallyCommand() {
    char name[kPathSize] = {};
    if (!askFileName(hwnd, name, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, false)) return;
    PartialChoice choice = {};
    if (!showOpenPartiallyDialog(hwnd, name, &choice)) return;
    // The dialog has closed: the load runs with the frame as the owner of
    // its progress dialog.
    loadFile(name, choice.offset, choice.count, 1);
    if (document.partialOpen == 1) {
        showFileOffsets = choice.fileOffsets ? 1 : 0;
        redraw();
    }
}
