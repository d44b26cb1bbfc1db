// Delete, Execute, Save Selection as and File Properties.
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#include <string>

#include "base/WideFiles.h"
#include "document/DocumentFile.h"
#include "document/FileCommands.h"
#include "document/FileCommandsText.h"
#include "document/FileDialogs.h"
#include "document/FileWriting.h"
#include "shell/HexWindow.h"
#include "base/Clipboard.h"
#include "base/LateLibraries.h"
#include "base/MessageBoxes.h"

namespace {

filecmd::CalendarTime calendar(const FILETIME& time, bool* ok) {
    SYSTEMTIME s = {};
    if (!FileTimeToSystemTime(&time, &s)) *ok = false;
    return {s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute, s.wSecond};
}

// Whether two names lead to one file (one volume and file index), as a
// second hard link or a symbolic link does.
bool sameFile(const char* a, const char* b) {
    BY_HANDLE_FILE_INFORMATION info[2] = {};
    const char* names[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
        CFileHandle file(wide::createFile(names[i], 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING, 0));
        if (!file.valid() || !GetFileInformationByHandle(file.get(), &info[i])) return false;
    }
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh && info[0].nFileIndexLow == info[1].nFileIndexLow;
}

}  // namespace

void deleteFileCommand(CHexWindow& e, unsigned) {
    if (e.untitled()) return;
    if (askQuestion(e.hwnd, "Do you really want do delete this file?", MB_YESNO) != IDYES) return;
    char name[kPathSize];
    copyPath(name, e.document.fileName);
    // A Yes whose save failed answers Cancel: the changes are not lost.
    if (e.askSaveChanges() == IDCANCEL) return;
    e.resetDocument();
    if (wide::deleteFile(name)) showInfoBox(e.hwnd, "File successfully deleted!");
    else showErrorBox(e.hwnd, "Could not delete file!");
}

void executeFileCommand(CHexWindow& e, unsigned) {
    if (e.untitled()) return;
    // The file itself goes to the shell, which starts the program of its
    // type with the path as one argument; no command line is put together
    // here, so no file name can change what runs.
    std::string folder = filecmd::directoryOfPath(e.document.fileName);
    HINSTANCE result = late::ShellExecuteW(e.hwnd, L"open", wide::text(e.document.fileName).c_str(), L"",
                                           wide::text(folder).c_str(), SW_SHOW);
    if (reinterpret_cast<INT_PTR>(result) <= 32) showErrorBox(e.hwnd, "Could not execute file!");
}

int saveSelectionTo(CHexWindow& e, const char* target) {
    const uint64_t anchor = e.selectionAnchor, end = uint64_t(e.selectionEnd);
    const uint64_t lo = anchor < end ? anchor : end, hi = anchor < end ? end : anchor;
    const uint64_t size = e.document.getSize();
    if (!e.selectionActive || e.document.empty() || e.selectionEnd < 0 || hi >= size - 1) return 0;
    CWaitCursor wait;
    // Written the way Save writes: through a symbolic link into the file it
    // leads to (in place through the link when that file's path cannot be
    // had), never leaving a half-written target.
    char path[kPathSize];
    if (!finalFilePath(target, path, sizeof(path))) copyPath(path, target);
    const bool ownFile = !e.untitled() && sameFile(path, e.document.fileName);
    if (!writeFileSafely(e.hwnd, path, e.document, lo, hi - lo + 1)) return 0;
    if (ownFile) {
        // The document's own file now holds only the selection: the rest of
        // the document exists only here, so closing must ask. Velmor wrote
        // it: no change from outside.
        retakeIdentity(e.document);
        e.document.forgetSaved();
        e.markModified();
    }
    return 1;
}

void saveSelectionCommand(CHexWindow& e, unsigned) {
    char name[kPathSize] = "Selection.bin";
    if (askFileName(e.hwnd, name, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN,
                    true))
        saveSelectionTo(e, name);
}

void propertiesCommand(CHexWindow& e, unsigned) {
    filecmd::FileFacts facts;
    std::string full;
    facts.fullPath = wide::fullPath(e.document.fileName, &full) ? full : e.document.fileName;
    facts.storeSize = e.document.slotCount();
    facts.bytesPerLine = e.bytesPerLine;
    // An untitled document has no file: nothing of some file that happens
    // to be called "Untitled" is reported.
    if (!e.untitled()) {
        DWORD attributes = wide::attributes(e.document.fileName);
        facts.hasAttributes = attributes != INVALID_FILE_ATTRIBUTES;
        facts.attributes = attributes;
        CFileHandle file(wide::createFile(e.document.fileName, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
        FILETIME created, accessed, written;
        if (file.valid() && GetFileTime(file.get(), &created, &accessed, &written)) {
            bool ok = true;
            facts.creation = calendar(created, &ok);
            facts.lastAccess = calendar(accessed, &ok);
            facts.lastWrite = calendar(written, &ok);
            facts.hasTimes = ok;
        }
    }
    std::string text = filecmd::propertiesText(facts);
    // The text holds the file's name, which may have any character.
    if (wide::messageBox(e.hwnd, text, "File Properties", MB_ICONINFORMATION | MB_YESNO) != IDYES) return;
    // A failure to copy is reported by the clipboard writer itself.
    copyTextToClipboard(filecmd::propertiesClipboardText(text).c_str(), e.hwnd, 1);
}
