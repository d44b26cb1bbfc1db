// Loading files: names, shortcuts, read-only files, refusals, the progress
// dialog and its Cancel, the recent-file list, Open and Open Partially.
#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstring>
#include <string>

#include "base/ShellLink.h"
#include "document/FileCommands.h"
#include "document/Loading.h"
#include "document/SavePieces.h"
#include "harness/FileTest.h"
#include "harness/Harness.h"
#include "resources/resource.h"
#include "settings/OptionsKey.h"
#include "base/Progress.h"

using namespace harness;

namespace {

class Files : public FileTest {};

// While it lives every file is read whole (behind the progress dialog),
// however large.
struct ReadWhole {
    ReadWhole() { setHoldOpenFrom(UINT64_MAX); }
    ~ReadWhole() { setHoldOpenFrom(uint64_t(16) << 20); }
};

std::string recent(int i) { return theEditor->recentFiles[i]; }

// Calls Self::tick every 5 ms from a thread timer, which fires inside the
// loader's message pump, while the object lives.
template <class Self>
struct PumpTimer {
    static Self* active;
    UINT_PTR timer = 0;
    PumpTimer() {
        active = static_cast<Self*>(this);
        timer = SetTimer(nullptr, 0, 5, fire);
    }
    ~PumpTimer() {
        KillTimer(nullptr, timer);
        active = nullptr;
    }
    PumpTimer(const PumpTimer&) = delete;
    PumpTimer& operator=(const PumpTimer&) = delete;
    static void CALLBACK fire(HWND, UINT, UINT_PTR, DWORD) {
        if (active) active->tick();
    }
};
template <class Self>
Self* PumpTimer<Self>::active = nullptr;

// Watches the progress dialog from a timer that fires inside the loader's
// message pump; optionally presses its Cancel button.
struct ProgressWatch : PumpTimer<ProgressWatch> {
    bool cancel = false;
    bool seen = false;
    bool ownerEnabled = false;
    std::vector<std::string> statuses;
    std::vector<int> percents;

    explicit ProgressWatch(bool pressCancel) : cancel(pressCancel) {}
    void tick() {
        HWND dlg = FindWindowA("#32770", "Opening in progress ...");
        if (!dlg || !IsWindowVisible(dlg)) return;
        seen = true;
        ownerEnabled = IsWindowEnabled(GetWindow(dlg, GW_OWNER)) != FALSE;
        char text[64];
        GetDlgItemTextA(dlg, IDC_PROGRESS_STATUS, text, sizeof(text));
        if (statuses.empty() || statuses.back() != text) statuses.push_back(text);
        GetDlgItemTextA(dlg, IDC_PROGRESS_PERCENT, text, sizeof(text));
        int percent = -1;
        char tail[8] = {};
        if (std::sscanf(text, "%d%7s", &percent, tail) == 2 && std::strcmp(tail, "%") == 0 &&
            std::strchr(text, ' '))
            percents.push_back(percent);
        else
            percents.push_back(-1);
        if (cancel) {
            cancel = false;
            SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_PROGRESS_CANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDC_PROGRESS_CANCEL)));
        }
    }
};

}  // namespace

TEST_F(Files, QuotedNameWithBlanksLoadsUnderItsFullPath) {
    auto data = pattern(3000);
    std::string path = dir.write("a file with blanks.bin", data);
    load("\"" + path + "\"");
    EXPECT_EQ(bytes(), data);
    EXPECT_EQ(std::string(theEditor->document.fileName), path);
    EXPECT_EQ(title(), "Velmor - [" + path + "]");
    EXPECT_EQ(theEditor->document.modified, 0u);
    EXPECT_EQ(theEditor->document.partialOpen, 0u);
    EXPECT_EQ(theEditor->recentCount, 1);
    EXPECT_EQ(recent(0), path);

    // A relative name becomes the same full path: one recent entry.
    char previous[MAX_PATH];
    GetCurrentDirectoryA(sizeof(previous), previous);
    SetCurrentDirectoryA(path.substr(0, path.rfind('\\')).c_str());
    load("a file with \"blanks\".bin");
    SetCurrentDirectoryA(previous);
    EXPECT_EQ(std::string(theEditor->document.fileName), path);
    EXPECT_EQ(theEditor->recentCount, 1);
    EXPECT_FALSE(theEditor->operation.busy);
}

TEST_F(Files, ReadOnlyAttributeSwitchesReadOnlyMode) {
    std::string locked = dir.write("locked.bin", {1, 2, 3});
    std::string open = dir.write("open.bin", {4, 5});
    ASSERT_TRUE(SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_READONLY));
    load(locked);
    EXPECT_EQ(theEditor->readOnly, 1u);
    EXPECT_EQ(bytes(), (std::vector<uint8_t>{1, 2, 3}));
    load(open);
    EXPECT_EQ(theEditor->readOnly, 0u);
    SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Files, EmptyFileGivesAnEmptyDocumentWithoutQuestion) {
    setBytes({9, 9});
    std::string path = dir.write("empty.bin", {});
    load(path);
    EXPECT_EQ(theEditor->document.getSize(), 1u);
    EXPECT_EQ(std::string(theEditor->document.fileName), path);
}

TEST_F(Files, UnopenableFiles) {
    // A missing file: the message, then an empty document of that name.
    std::string missing = dir.path("missing.bin");
    Dialog& box = answer.next(IDOK);
    load(missing);
    EXPECT_EQ(box.title, "Error");
    EXPECT_EQ(box.text, "Could not open file!");
    EXPECT_EQ(box.icon, "error");
    EXPECT_EQ(theEditor->document.getSize(), 1u);
    EXPECT_EQ(std::string(theEditor->document.fileName), missing);
    EXPECT_EQ(recent(0), missing);

    // A file that exists but is held exclusively: the document stays
    // "Untitled", so that Save cannot overwrite that file with nothing.
    std::string busy = dir.write("busy.bin", {1, 2, 3});
    HANDLE holder = CreateFileA(busy.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    Dialog& second = answer.next(IDOK);
    load(busy);
    CloseHandle(holder);
    EXPECT_EQ(second.text, "Could not open file!");
    EXPECT_EQ(title(), "Velmor - [Untitled]");
    EXPECT_EQ(theEditor->recentCount, 1);
    EXPECT_EQ(TempDir::read(busy), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(Files, FilesOfTwoGibibytesAndMoreOpenWithoutBeingRead) {
    // A sparse file past the 4 GiB mark: no disk space is used.
    std::string path = dir.path("huge.bin");
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    const uint64_t size = (uint64_t(1) << 32) + 100;
    LARGE_INTEGER at;
    at.QuadPart = LONGLONG(size - 4);
    DWORD put = 0;
    bool sized = SetFilePointerEx(f, at, nullptr, FILE_BEGIN) && WriteFile(f, "tail", 4, &put, nullptr) && put == 4;
    CloseHandle(f);
    if (!sized) GTEST_SKIP() << "cannot make a 4 GiB sparse file here";
    setBytes({1});
    {
        // No progress dialog: nothing is read.
        ProgressWatch watch(false);
        load(path);
        EXPECT_FALSE(watch.seen);
    }
    EXPECT_EQ(title(), "Velmor - [" + path + "]");
    EXPECT_EQ(theEditor->document.size(), size);
    EXPECT_TRUE(theEditor->document.heldOpen());
    EXPECT_EQ(theEditor->document.byteAt(size - 1), 'l');
    // Held without write sharing: nobody writes it under the pieces.
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
    // A file inserted near the end of 6 GiB (the document's size was once
    // taken in 32 bits there, where 6 GiB looks like 2 GiB and was refused).
    ASSERT_TRUE(theEditor->document.copy(0, uint64_t(1) << 31, 0));
    const uint64_t grown = size + (uint64_t(1) << 31);
    const std::string small = dir.write("small.bin", {'a', 'b', 'c'});
    theEditor->caretOffset = int64_t(grown - 4);
    ASSERT_EQ(insertFileAtCaret(*theEditor, small.c_str()), 1);
    EXPECT_EQ(theEditor->document.size(), grown + 3);
    EXPECT_EQ(theEditor->document.byteAt(grown - 4), 'a');
    EXPECT_EQ(theEditor->document.byteAt(grown - 1), 't');
    theEditor->resetDocument();
    EXPECT_FALSE(theEditor->document.heldOpen());
    // A block of it is read whole, at an offset past 2 GiB.
    load(path, 0xFFFFFFF0u, 16, 1);
    EXPECT_EQ(theEditor->document.partialOpen, 1u);
    EXPECT_EQ(theEditor->document.size(), 16u);
    EXPECT_FALSE(theEditor->document.heldOpen());
    theEditor->resetDocument();
    EXPECT_TRUE(DeleteFileA(path.c_str()));
}

TEST_F(Files, RecentListFollowsLoadsAndDropsUnopenableEntries) {
    std::string a = dir.write("a.bin", {1}), b = dir.write("b.bin", {2}), c = dir.write("c.bin", {3});
    load(a);
    load(b);
    load(c);
    load(a);
    EXPECT_EQ(theEditor->recentCount, 3);
    EXPECT_EQ(recent(0), a);
    EXPECT_EQ(recent(1), c);
    EXPECT_EQ(recent(2), b);

    // Reopening entry 2 (b) after an edit asks first; Cancel keeps everything.
    theEditor->markModified();
    Dialog& question = answer.next(IDCANCEL);
    theEditor->reopenRecentFile(2);
    EXPECT_EQ(question.text, "Do you want to save your changes?");
    EXPECT_EQ(bytes(), (std::vector<uint8_t>{1}));
    answer.next(IDNO);
    theEditor->reopenRecentFile(2);
    EXPECT_EQ(bytes(), (std::vector<uint8_t>{2}));
    EXPECT_EQ(recent(0), b);

    // A deleted file is removed from the list and the options are saved.
    ASSERT_TRUE(DeleteFileA(c.c_str()));
    Dialog& gone = answer.next(IDOK);
    theEditor->reopenRecentFile(2);
    EXPECT_EQ(gone.text, "This file could not be opened and will be removed from reopen list.");
    EXPECT_EQ(theEditor->recentCount, 2);
    EXPECT_EQ(recent(0), b);
    EXPECT_EQ(recent(1), a);
    EXPECT_EQ(recent(2), c);  // out of range now, keeps its text
    DWORD count = 0, size = sizeof(count);
    EXPECT_EQ(RegGetValueA(HKEY_CURRENT_USER, optionsLocation.path, "Reopen Count", RRF_RT_REG_DWORD, nullptr,
                           &count, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(count, 2u);
    theEditor->reopenRecentFile(5);  // beyond the count: nothing happens
}

TEST_F(Files, ShortcutQuestion) {
    auto target = pattern(100, 7);
    std::string targetPath = dir.write("target file.bin", target);
    std::string link = dir.path("target.lnk");
    ASSERT_TRUE(makeShortcut(link, targetPath));
    auto linkBytes = TempDir::read(link);
    ASSERT_FALSE(linkBytes.empty());

    const char* question =
        "You are trying to open a link file.\nClick YES if you want to open the file linked to,\nor click NO if you "
        "want to open the link file itself.\nPress CANCEL if you don't want to open anything.";
    Dialog& yes = answer.next(IDYES);
    load(link);
    EXPECT_EQ(yes.title, "Question");
    EXPECT_EQ(yes.icon, "question");
    EXPECT_EQ(yes.text, question);
    EXPECT_EQ(bytes(), target);
    EXPECT_EQ(std::string(theEditor->document.fileName), targetPath);  // the long name, not the 8.3 form

    answer.next(IDNO);
    load(link);
    EXPECT_EQ(bytes(), linkBytes);
    EXPECT_EQ(std::string(theEditor->document.fileName), link);

    theEditor->markModified();
    answer.next(IDCANCEL);
    load(link);
    EXPECT_EQ(bytes(), linkBytes);  // untouched
    EXPECT_EQ(theEditor->document.modified, 1u);
    theEditor->clearModified();

    // An ordinary file is not taken for a shortcut.
    std::string plain = dir.write("plain.bin", {1, 2});
    load(plain);
    EXPECT_EQ(bytes(), (std::vector<uint8_t>{1, 2}));
}

TEST_F(Files, ProgressDialogShowsItsStepsAndTheFrameTakesNoInput) {
    ReadWhole readWhole;
    auto data = pattern(48u << 20, 3);
    std::string path = dir.write("big.bin", data);
    // Input waiting when the load starts reaches the frame during the load.
    PostMessageA(frame(), WM_CLOSE, 0, 0);
    PostMessageA(frame(), WM_COMMAND, IDM_NEW, 0);
    PostMessageA(frame(), WM_CHAR, 'A', 0);
    {
        ProgressWatch watch(false);
        load(path);
        EXPECT_TRUE(watch.seen);
        EXPECT_TRUE(watch.ownerEnabled);
        ASSERT_FALSE(watch.statuses.empty());
        EXPECT_EQ(watch.statuses.back(), "Loading file ...");
        for (const auto& s : watch.statuses)
            EXPECT_TRUE(s == "Allocating memory ..." || s == "Loading file ...") << s;
        int last = 0;
        for (int p : watch.percents) {
            EXPECT_GE(p, last);
            EXPECT_LE(p, 100);
            last = p;
        }
    }
    EXPECT_FALSE(IsWindowVisible(FindWindowA("#32770", "Opening in progress ...")));
    EXPECT_FALSE(quitPosted);
    EXPECT_EQ(theEditor->document.modified, 0u);
    EXPECT_EQ(std::string(theEditor->document.fileName), path);
    EXPECT_TRUE(bytes() == data);
}

// The progress dialog waits for the operation to run for a while: a load
// over within the delay makes no dialog at all; one that runs past it shows
// the dialog, with the texts given before it showed.
TEST_F(Files, ProgressDialogOnlyForALoadThatRunsPastTheDelay) {
    std::string small = dir.write("small.bin", pattern(3000, 1));
    auto big = pattern(8u << 20, 2);
    std::string large = dir.write("large.bin", big);
    CProgressDialog::showDelayMs = 300;
    load(small);
    EXPECT_EQ(FindWindowA("#32770", "Opening in progress ..."), nullptr);
    EXPECT_EQ(bytes(), pattern(3000, 1));

    // 8 MiB take longer than 1 ms: the dialog is made when the delay is over
    // (at the latest with the last step) and hidden again at the end.
    CProgressDialog::showDelayMs = 1;
    load(large);
    HWND dlg = FindWindowA("#32770", "Opening in progress ...");
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(IsWindowVisible(dlg));
    char text[64] = {};
    GetDlgItemTextA(dlg, IDC_PROGRESS_STATUS, text, sizeof(text));
    EXPECT_STREQ(text, "Loading file ...");
    GetDlgItemTextA(dlg, IDC_PROGRESS_PERCENT, text, sizeof(text));
    EXPECT_STREQ(text, "100 %");
    EXPECT_TRUE(bytes() == big);
}

namespace {
BOOL CALLBACK findProgressDialog(HWND w, LPARAM out) {
    char cls[16] = {}, text[64] = {};
    GetClassNameA(w, cls, sizeof(cls));
    GetWindowTextA(w, text, sizeof(text));
    if (std::strcmp(cls, "#32770") || std::strcmp(text, "Opening in progress ...")) return TRUE;
    *reinterpret_cast<HWND*>(out) = w;
    return FALSE;
}

// This thread's progress dialog (other test programs may show their own).
HWND ownProgressDialog() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findProgressDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Counts, while it lives, the activations of the progress dialog and the
// focus losses of the frame (messages sent to either window).
struct FocusWatch {
    static FocusWatch* active;
    HHOOK hook = nullptr;
    HWND frame = nullptr;
    int dialogActivations = 0;
    int frameFocusLosses = 0;
    explicit FocusWatch(HWND f) : frame(f) {
        active = this;
        hook = SetWindowsHookExA(WH_CALLWNDPROC, sent, nullptr, GetCurrentThreadId());
    }
    ~FocusWatch() {
        if (hook) UnhookWindowsHookEx(hook);
        active = nullptr;
    }
    FocusWatch(const FocusWatch&) = delete;
    FocusWatch& operator=(const FocusWatch&) = delete;
    static LRESULT CALLBACK sent(int code, WPARAM wParam, LPARAM lParam) {
        const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && active) {
            if (m->message == WM_ACTIVATE && LOWORD(m->wParam) != WA_INACTIVE && m->hwnd == ownProgressDialog())
                ++active->dialogActivations;
            if (m->message == WM_KILLFOCUS && m->hwnd == active->frame) ++active->frameFocusLosses;
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
};
FocusWatch* FocusWatch::active = nullptr;
}  // namespace

// The progress dialog shows without taking the activation: the frame keeps
// its focus (and caret) through a load, also the one that makes the dialog.
TEST_F(Files, ALoadLeavesTheFrameActiveAndFocused) {
    std::string path = dir.write("focus.bin", pattern(3000));
    for (int made = 0; made < 2; ++made) {
        // First a load that makes the dialog anew, then one that shows it again.
        if (made == 0 && ownProgressDialog()) DestroyWindow(ownProgressDialog());
        SetActiveWindow(frame());
        SetFocus(frame());
        ASSERT_EQ(GetFocus(), frame());
        FocusWatch watch(frame());
        load(path);
        EXPECT_TRUE(ownProgressDialog() != nullptr) << made;
        EXPECT_EQ(watch.dialogActivations, 0) << made;
        EXPECT_EQ(watch.frameFocusLosses, 0) << made;
        EXPECT_EQ(GetFocus(), frame()) << made;
        EXPECT_EQ(bytes(), pattern(3000)) << made;
    }
}

TEST_F(Files, ProgressCancelLeavesAnEmptyUntitledDocument) {
    ReadWhole readWhole;
    std::string path = dir.write("cancelled.bin", pattern(48u << 20, 4));
    setBytes({5, 6});
    {
        ProgressWatch watch(true);
        load(path);
        EXPECT_TRUE(watch.seen);
    }
    EXPECT_EQ(theEditor->document.getSize(), 1u);
    EXPECT_EQ(title(), "Velmor - [Untitled]");
    EXPECT_EQ(theEditor->recentCount, 0);
    EXPECT_EQ(theEditor->document.modified, 0u);
    EXPECT_FALSE(theEditor->operation.busy);
    EXPECT_FALSE(theEditor->operation.cancelRequested);
    EXPECT_FALSE(IsWindowVisible(FindWindowA("#32770", "Opening in progress ...")));
    // The next load runs normally.
    std::string small = dir.write("small.bin", {7});
    load(small);
    EXPECT_EQ(bytes(), (std::vector<uint8_t>{7}));
}

TEST_F(Files, OpenCommandShowsTheOpenDialog) {
    std::string path = dir.write("opened.bin", {0xAB, 0xCD});
    Dialog& open = answer.next([&](Dialog& d) {
        d.set(1148, path);  // the file name field
        d.press(IDOK);
    });
    theEditor->openFileCommand();
    pump();
    EXPECT_TRUE(open.seen);
    EXPECT_EQ(bytes(), (std::vector<uint8_t>{0xAB, 0xCD}));
    answer.next(IDCANCEL);
    theEditor->openFileCommand();  // cancelled: nothing changes
    EXPECT_EQ(std::string(theEditor->document.fileName), path);
}

TEST(FileHelpers, SizesQuotesAndReadability) {
    TempDir dir;
    std::string path = dir.write("sized.bin", pattern(1234));
    EXPECT_EQ(fileSizeByName(path.c_str()), 1234u);
    EXPECT_EQ(fileSizeByName(dir.path("none").c_str()), 0xFFFFFFFFu);
    EXPECT_EQ(canOpenForReading(path.c_str()), 1);
    EXPECT_EQ(canOpenForReading(dir.path("none").c_str()), 0);
    char name[] = "\"C:\\a \"b\" c\"";
    stripQuotes(name);
    EXPECT_STREQ(name, "C:\\a b c");
    char target[kPathSize];
    EXPECT_LT(resolveShellLink(nullptr, path.c_str(), target), 0);
    char out[kPathSize] = "unchanged";
    EXPECT_EQ(canonicalFilePath(path.c_str(), out, 5), 0);
    EXPECT_STREQ(out, "unchanged");
    EXPECT_EQ(canonicalFilePath(path.c_str(), out, sizeof(out)), int(path.size() + 1));
    EXPECT_EQ(std::string(out), path);
}

namespace {
// Drops a file on the frame from a timer that fires inside the loader's
// message pump, and remembers the drop handle it handed over.
struct DropDuringLoad : PumpTimer<DropDuringLoad> {
    std::string dropped;
    HGLOBAL drop = nullptr;
    bool sentWhileLoading = false;
    explicit DropDuringLoad(std::string name) : dropped(std::move(name)) {}
    void tick() {
        if (drop || !theEditor->operation.busy) return;
        size_t size = sizeof(DROPFILES) + dropped.size() + 2;
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
        auto* files = static_cast<DROPFILES*>(GlobalLock(h));
        files->pFiles = sizeof(DROPFILES);
        std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), dropped.c_str(),
                    dropped.size());
        GlobalUnlock(h);
        drop = h;
        sentWhileLoading = true;
        SendMessageA(theFrame->hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(h), 0);
    }
};
}  // namespace

TEST_F(Files, AFileDroppedDuringALoadIsIgnoredAndItsHandleFreed) {
    ReadWhole readWhole;
    std::string path = dir.write("long.bin", pattern(32u << 20, 6));
    std::string other = dir.write("other.bin", {1, 2});
    HGLOBAL drop = nullptr;
    {
        DropDuringLoad dropper(other);
        load(path);
        ASSERT_TRUE(dropper.sentWhileLoading);
        drop = dropper.drop;
    }
    EXPECT_EQ(std::string(theEditor->document.fileName), path);  // the drop started nothing
    EXPECT_EQ(theEditor->document.getSize(), (32u << 20) + 1);
    // The frame finished the drop: the handle was freed with it.
    SetLastError(0);
    EXPECT_EQ(GlobalSize(drop), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}
