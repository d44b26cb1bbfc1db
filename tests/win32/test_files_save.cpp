// Saving: whole files through a temporary file, block write-back, backups,
// Save As, the save question, New, and Open Partially's dialog.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "document/BlockSave.h"
#include "document/FileWriting.h"
#include "document/DocumentFile.h"
#include "document/RecoveryFiles.h"
#include "document/SavePieces.h"
#include "document/SwapRecord.h"
#include "harness/FileTest.h"
#include "harness/Harness.h"
#include "resources/resource.h"

using namespace harness;

namespace {

using Bytes = std::vector<uint8_t>;

// Drives saving through the editor's commands and dialogs, then compares the bytes on disk, the
// title and the modified mark with the expected state. A typical test writes a file, loads it,
// edits the store directly and calls save(), with answers queued beforehand for the dialogs that
// will open. The file identity tells a replaced file from one rewritten in place, and the folder
// listing shows whether a temporary stayed behind. With NoTemporaryFiles alive, the same saves
// have to take the in-place paths. The last test leaves the editor out and moves ranges within one
// open file.
class Saving : public FileTest {
protected:
    // Uses the shortcut instead of calling saveFile, so the command itself picks the route: whole
    // file, block write-back, or a name dialog for an untitled document.
    void save() {
        key('S', Ctrl);
        pump();
    }
    // Joins the parts in order; block tests build the expected file with it as head, edited block
    // and old tail.
    static Bytes cat(std::initializer_list<Bytes> parts) {
        Bytes out;
        for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    }
    // Names of the files in the folder, to see that no temporary is left.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA(dir.path("*").c_str(), &found);
        if (h == INVALID_HANDLE_VALUE) return names;
        do {
            // Skipping directories also keeps "." and ".." out of the list.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
        } while (FindNextFileA(h, &found));
        FindClose(h);
        // The order of a directory search depends on the file system, so the names are sorted
        // before they are compared with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Joins the two halves of the file index into one number that stays the same while a file is
    // rewritten. A new file made beside the old one and then given its name has another index.
    // Access 0 is enough to query this.
    static uint64_t fileId(const std::string& path) {
        HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        BY_HANDLE_FILE_INFORMATION info = {};
        GetFileInformationByHandle(h, &info);
        CloseHandle(h);
        return (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    }
};

// While it lives no temporary file can be made, as in a folder of a disk
// with no free inode.
struct NoTemporaryFiles {
    // Asked before a temporary is made; false means no.
    static bool refuse() { return false; }
    NoTemporaryFiles() { setTempFileGate(refuse); }
    // A null gate lifts the refusal, so it ends with the scope and later saves can make
    // temporaries again.
    ~NoTemporaryFiles() { setTempFileGate(nullptr); }
};

}  // namespace

TEST_F(Saving, CtrlSWritesTheDocumentAndClearsTheMark) {
    Bytes old = pattern(5000, 1);
    std::string path = dir.write("doc.bin", old);
    load(path);
    // The document knows the file it read: its index and size.
    const FileIdentity loaded = theEditor->document.identity;
    EXPECT_TRUE(loaded.known);
    EXPECT_EQ(loaded.size, old.size());
    EXPECT_EQ(loaded.fileIndex, fileId(path));
    theEditor->document.writeByte(10, uint8_t(~old[10]));
    theEditor->markModified();
    uint64_t before = fileId(path);
    // A grown document: a complete new file takes the old one's place.
    theEditor->document.insert(0, 1, "+");
    save();
    EXPECT_NE(fileId(path), before);
    theEditor->document.remove(0, 1);
    theEditor->markModified();
    save();
    // ... and after the save the one written.
    EXPECT_TRUE(theEditor->document.identity.known);
    EXPECT_EQ(theEditor->document.identity.fileIndex, fileId(path));
    EXPECT_EQ(theEditor->document.identity.volumeSerial, loaded.volumeSerial);
    Bytes expected = old;
    expected[10] = uint8_t(~old[10]);
    EXPECT_EQ(TempDir::read(path), expected);
    EXPECT_EQ(theEditor->document.modified, 0u);
    EXPECT_EQ(title(), "Velmor - [" + path + "]");
    EXPECT_EQ(files(), (std::vector<std::string>{"doc.bin"}));  // no temporary left behind
}

TEST_F(Saving, WholeSaveKeepsTheTargetsAttributes) {
    std::string path = dir.write("hidden.bin", {1, 2, 3});
    if (!SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN) ||
        !(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN))
        GTEST_SKIP() << "this file system keeps no hidden attribute";
    load(path);
    theEditor->document.writeByte(0, 9);
    theEditor->saveFile(path.c_str());
    EXPECT_EQ(TempDir::read(path), (Bytes{9, 2, 3}));
    EXPECT_TRUE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Saving, AFailedSaveLeavesTheOldContent) {
    Bytes old = {1, 2, 3, 4};
    std::string path = dir.write("held.bin", old);
    load(path);
    // Another program reads the file and lets nobody write it meanwhile.
    HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    setBytes({9});
    theEditor->markModified();
    Dialog& box = answer.next(IDOK);
    save();
    CloseHandle(reader);
    EXPECT_EQ(box.text, "Could not save file!");
    EXPECT_EQ(box.title, "Error");
    EXPECT_EQ(box.icon, "error");
    EXPECT_EQ(TempDir::read(path), old);
    EXPECT_EQ(theEditor->document.modified, 1u);
    EXPECT_EQ(files(), (std::vector<std::string>{"held.bin"}));
}

TEST_F(Saving, EmptyDocumentSavesAsAnEmptyFile) {
    std::string path = dir.write("gone.bin", {1, 2, 3});
    load(path);
    theEditor->document.remove(0, 3);
    theEditor->markModified();
    save();
    EXPECT_EQ(TempDir::read(path), Bytes{});
    EXPECT_EQ(GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES, true);
    EXPECT_EQ(theEditor->document.modified, 0u);
}

TEST_F(Saving, BackupsHoldThePreviousContent) {
    std::string path = dir.write("x.bin", {1, 1, 1});
    dir.write("x.bin.bak", {7, 7, 7, 7, 7});  // an older backup is replaced
    theEditor->makeBackups = 1;
    load(path);
    theEditor->document.writeByte(0, 2);
    save();
    EXPECT_EQ(TempDir::read(path), (Bytes{2, 1, 1}));
    EXPECT_EQ(TempDir::read(path + ".bak"), (Bytes{1, 1, 1}));
    theEditor->document.writeByte(1, 3);
    save();
    EXPECT_EQ(TempDir::read(path + ".bak"), (Bytes{2, 1, 1}));

    // Saving under a new name has nothing to back up: said, then saved.
    std::string fresh = dir.path("new.bin");
    Dialog& box = answer.next(IDOK);
    theEditor->saveFile(fresh.c_str());
    EXPECT_EQ(box.text, "Could not backup file!");
    EXPECT_EQ(TempDir::read(fresh), (Bytes{2, 3, 1}));
    EXPECT_EQ(std::string(theEditor->document.fileName), fresh);
}

TEST_F(Saving, BlockWriteBackShrinksGrowsAndRewritesInPlace) {
    Bytes file = pattern(1000, 2);
    std::string path = dir.write("blocks.bin", file);
    load(path, 100, 10, 1);
    ASSERT_EQ(bytes(), part(file, 100, 110));
    EXPECT_EQ(title(), "Velmor - [" + path + "] - #P");

    // Shrunk by 3: 997 bytes, the block at 100..106, then the old 110..999.
    theEditor->document.remove(2, 3);
    Bytes block = bytes();
    save();
    Bytes shrunk = cat({part(file, 0, 100), block, part(file, 110, 1000)});
    ASSERT_EQ(shrunk.size(), 997u);
    EXPECT_EQ(TempDir::read(path), shrunk);
    EXPECT_EQ(theEditor->document.partialLength, 7u);
    EXPECT_EQ(theEditor->document.partialFileSize, 997u);
    EXPECT_EQ(title(), "Velmor - [" + path + "] - #P");
    EXPECT_EQ(files(), (std::vector<std::string>{"blocks.bin"}));

    // Back to the original block, grown by 2, then by 1 more.
    dir.write("blocks.bin", file);
    load(path, 100, 10, 1);
    theEditor->document.insert(0, 2, "\xAA\xBB");
    uint64_t before = fileId(path);
    save();
    Bytes grown = cat({part(file, 0, 100), bytes(), part(file, 110, 1000)});
    ASSERT_EQ(grown.size(), 1002u);
    EXPECT_EQ(TempDir::read(path), grown);
    EXPECT_NE(fileId(path), before);  // head, block and tail went into a new file
    theEditor->document.insertByte(5, 0xCC);
    save();
    Bytes again = cat({part(file, 0, 100), bytes(), part(file, 110, 1000)});
    ASSERT_EQ(again.size(), 1003u);
    EXPECT_EQ(TempDir::read(path), again);
    EXPECT_EQ(theEditor->document.partialFileSize, 1003u);

    // Unchanged length: written in place, the same file, nothing moved.
    uint64_t id = fileId(path);
    for (uint32_t i = 0; i < 13; ++i) theEditor->document.writeByte(i, uint8_t(i));
    save();
    Bytes same = cat({part(file, 0, 100), bytes(), part(file, 110, 1000)});
    EXPECT_EQ(TempDir::read(path), same);
    EXPECT_EQ(fileId(path), id);
}

TEST_F(Saving, BlockWriteBackIntoAMissingFileIsRefused) {
    std::string path = dir.write("vanishing.bin", pattern(100));
    load(path, 10, 10, 1);
    ASSERT_TRUE(DeleteFileA(path.c_str()));
    // The file's going is told first, and leaves the document changed.
    Dialog& gone = answer.next(IDOK);
    theEditor->outsideWatch.check(*theEditor);
    EXPECT_EQ(gone.title, "Information");
    EXPECT_EQ(gone.text.substr(gone.text.find("\n\n")), "\n\nThis file has been deleted or moved outside Velmor.\n"
                                                       "Your document is kept; save it to write the file again.");
    EXPECT_EQ(theEditor->document.modified, 1u);
    Dialog& box = answer.next(IDOK);
    save();
    EXPECT_EQ(box.text, "Could not save partially opened file!");
    EXPECT_EQ(theEditor->document.modified, 1u);
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(Saving, OpenPartiallyDialog) {
    Bytes file = pattern(1000, 5);
    std::string path = dir.write("part.bin", file);
    auto chooseFile = [&](Dialog& d) {
        d.set(1148, path);
        d.press(IDOK);
    };

    // "End of File" with 100 bytes: bytes 900..999, file offsets shown.
    answer.next(chooseFile);
    Dialog& dlg = answer.next([&](Dialog& d) {
        EXPECT_EQ(d.get(IDC_OP_OFFSET), "x0");
        EXPECT_EQ(d.get(IDC_OP_COUNT), "1000");
        EXPECT_TRUE(d.checked(IDC_OP_OFFSET_RADIO));
        EXPECT_TRUE(d.checked(IDC_OP_FILE_OFFSETS));
        EXPECT_EQ(GetFocus(), GetDlgItem(d.hwnd, IDC_OP_COUNT));
        d.check(IDC_OP_EOF_RADIO);
        d.set(IDC_OP_COUNT, "100");
        d.press(IDC_OK);
    });
    key('P', Ctrl | Shift);
    pump();
    EXPECT_EQ(dlg.title, "Open Partially");
    EXPECT_EQ(bytes(), part(file, 900, 1000));
    EXPECT_EQ(theEditor->document.partialOpen, 1u);
    EXPECT_EQ(theEditor->document.partialOffset, 900u);
    EXPECT_EQ(theEditor->document.partialLength, 100u);
    EXPECT_EQ(theEditor->document.partialFileSize, 1000u);
    EXPECT_EQ(theEditor->showFileOffsets, 1u);

    // The refusals keep the dialog open with the focus on the bad field;
    // a hex offset and "Start of loaded Block" then load.
    answer.next(chooseFile);
    auto expectError = [&](const char* text) {
        return [text](Dialog& box) {
            EXPECT_EQ(box.title, "Error");
            EXPECT_EQ(box.text, text);
            box.press(IDOK);
        };
    };
    answer.next([](Dialog& d) {
        d.set(IDC_OP_COUNT, "2000");
        d.press(IDC_OK);
    });
    answer.next(expectError("Too many bytes to open!"));
    answer.next([](Dialog& d) {
        EXPECT_EQ(GetFocus(), GetDlgItem(d.hwnd, IDC_OP_COUNT));
        d.set(IDC_OP_OFFSET, "1001");
        d.set(IDC_OP_COUNT, "0");
        d.press(IDC_OK);
    });
    answer.next(expectError("Too many bytes to open!"));
    answer.next([](Dialog& d) {
        d.set(IDC_OP_OFFSET, "1000");
        d.press(IDC_OK);
    });
    answer.next(expectError("Can not open 0 or less bytes!"));
    answer.next([](Dialog& d) {
        EXPECT_EQ(GetFocus(), GetDlgItem(d.hwnd, IDC_OP_COUNT));
        d.set(IDC_OP_OFFSET, "xg");
        d.press(IDC_OK);
    });
    answer.next(expectError("There are invalid characters in a hex value!"));
    answer.next([](Dialog& d) {
        EXPECT_EQ(GetFocus(), GetDlgItem(d.hwnd, IDC_OP_OFFSET));
        d.set(IDC_OP_OFFSET, "x64");
        d.set(IDC_OP_COUNT, "10");
        d.check(IDC_OP_BLOCK_OFFSETS);
        d.press(IDC_OK);
    });
    key('P', Ctrl | Shift);
    pump();
    EXPECT_EQ(bytes(), part(file, 100, 110));
    EXPECT_EQ(theEditor->document.partialOffset, 100u);
    EXPECT_EQ(theEditor->showFileOffsets, 0u);

    // Cancel loads nothing.
    answer.next(chooseFile);
    answer.next(IDCANCEL);
    key('P', Ctrl | Shift);
    pump();
    EXPECT_EQ(theEditor->document.partialOffset, 100u);
    EXPECT_EQ(bytes(), part(file, 100, 110));
}

namespace {

// A sparse file of size bytes with text written at each of the offsets.
bool makeSparse(const std::string& path, uint64_t size, std::initializer_list<std::pair<uint64_t, const char*>> marks) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER at;
    at.QuadPart = LONGLONG(size);
    bool made = SetFilePointerEx(f, at, nullptr, FILE_BEGIN) && SetEndOfFile(f);
    for (const auto& mark : marks) {
        at.QuadPart = LONGLONG(mark.first);
        DWORD put = 0, n = DWORD(strlen(mark.second));
        made = made && SetFilePointerEx(f, at, nullptr, FILE_BEGIN) && WriteFile(f, mark.second, n, &put, nullptr) &&
               put == n;
    }
    CloseHandle(f);
    return made;
}

std::string readAt(const std::string& path, uint64_t pos, DWORD n) {
    HANDLE r = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    LARGE_INTEGER p;
    p.QuadPart = LONGLONG(pos);
    std::string text(n, '\0');
    DWORD got = 0;
    if (r != INVALID_HANDLE_VALUE && SetFilePointerEx(r, p, nullptr, FILE_BEGIN)) ReadFile(r, &text[0], n, &got, nullptr);
    if (r != INVALID_HANDLE_VALUE) CloseHandle(r);
    text.resize(got);
    return text;
}

uint64_t sizeOnDisk(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace

// Open Partially of a file past 4 GiB: the count shows the 64-bit size, the
// offset is read in 64 bits; a small block is read, a large one held as a
// window over the file, written back in place at its offset.
TEST_F(Saving, OpenPartiallyPastFourGibibytes) {
    const uint64_t fourGiB = uint64_t(1) << 32, size = 5 * (uint64_t(1) << 30) + 100;
    std::string path = dir.path("large.bin");
    if (!makeSparse(path, size, {{fourGiB + 0x20, "MARK"}, {size - 4, "TAIL"}}))
        GTEST_SKIP() << "cannot make a 5 GiB sparse file here";
    auto chooseFile = [&](Dialog& d) {
        d.set(1148, path);
        d.press(IDOK);
    };
    auto expectError = [](const char* text) {
        return [text](Dialog& box) {
            EXPECT_EQ(box.text, text);
            box.press(IDOK);
        };
    };
    answer.next(chooseFile);
    answer.next([&](Dialog& d) {
        EXPECT_EQ(d.get(IDC_OP_COUNT), "5368709220");
        // Past every byte, or running past the end, also where a 32-bit or
        // a 64-bit sum wraps.
        d.set(IDC_OP_COUNT, "18446744073709551616");
        d.press(IDC_OK);
    });
    answer.next(expectError("Too many bytes to open!"));
    answer.next([](Dialog& d) {
        d.set(IDC_OP_OFFSET, "xFFFFFFFFFFFFFFF0");
        d.set(IDC_OP_COUNT, "32");
        d.press(IDC_OK);
    });
    answer.next(expectError("Too many bytes to open!"));
    answer.next([](Dialog& d) {
        d.set(IDC_OP_OFFSET, "5368709200");  // 20 bytes before the end
        d.press(IDC_OK);
    });
    answer.next(expectError("Too many bytes to open!"));
    answer.next([](Dialog& d) {
        d.set(IDC_OP_OFFSET, "x100000020");
        d.set(IDC_OP_COUNT, "16");
        d.press(IDC_OK);
    });
    key('P', Ctrl | Shift);
    pump();
    EXPECT_EQ(theEditor->document.partialOpen, 1u);
    EXPECT_EQ(theEditor->document.partialOffset, fourGiB + 0x20);
    EXPECT_EQ(theEditor->document.partialFileSize, size);
    EXPECT_FALSE(theEditor->document.heldOpen());  // small: read
    EXPECT_EQ(bytes(), cat({{'M', 'A', 'R', 'K'}, Bytes(12, 0)}));

    // 1 GiB from 4 GiB on: held, not read; "End of File" too.
    answer.next(chooseFile);
    answer.next([](Dialog& d) {
        d.set(IDC_OP_OFFSET, "x100000000");
        d.set(IDC_OP_COUNT, "1073741924");
        d.check(IDC_OP_EOF_RADIO);
        d.press(IDC_OK);
    });
    key('P', Ctrl | Shift);
    pump();
    CDocument& doc = theEditor->document;
    ASSERT_TRUE(doc.heldOpen());
    EXPECT_EQ(doc.partialOffset, fourGiB);
    ASSERT_EQ(doc.size(), size - fourGiB);
    EXPECT_EQ(doc.byteAt(0x20), 'M');
    EXPECT_EQ(doc.byteAt(doc.size() - 1), 'L');
    // Held without write sharing.
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
    // Another file is not the held one: the caller writes it.
    std::string other = dir.write("other.bin", pattern(10));
    EXPECT_EQ(writeHeldBlockBack(theEditor->hwnd, doc, other.c_str()), -1);
    DeleteFileA(other.c_str());
    // Written back in place: only the changed bytes, at their file offsets.
    doc.write(0x20, 4, "mark");
    doc.writeByte(doc.size() - 1, 'l');
    ASSERT_EQ(writeHeldBlockBack(theEditor->hwnd, doc, path.c_str()), 1);
    EXPECT_EQ(readAt(path, fourGiB + 0x1F, 6), std::string("\0mark\0", 6));
    EXPECT_EQ(readAt(path, size - 4, 4), "TAIl");
    EXPECT_EQ(readAt(path, fourGiB - 2, 2), std::string(2, '\0'));
    EXPECT_EQ(sizeOnDisk(path), size);
    EXPECT_EQ(files(), (std::vector<std::string>{"large.bin"}));
    EXPECT_TRUE(doc.atSavedState());
    EXPECT_EQ(doc.partialFileSize, size);
    // The history still has the bytes as loaded.
    doc.undo();
    doc.undo();
    EXPECT_EQ(doc.byteAt(0x20), 'M');
    EXPECT_EQ(doc.byteAt(doc.size() - 1), 'L');
    ASSERT_EQ(writeHeldBlockBack(theEditor->hwnd, doc, path.c_str()), 1);
    EXPECT_EQ(readAt(path, fourGiB + 0x20, 4), "MARK");
    theEditor->resetDocument();
    EXPECT_TRUE(DeleteFileA(path.c_str()));
}

// Goto Offset and Select Block in a block of more than 4 GiB (held, from
// 1 GiB on): 64-bit offsets within the block, the fields as long as they
// need, the end slot the last place.
TEST_F(Saving, GotoAndSelectBlockInABlockOfMoreThanFourGibibytes) {
    const uint64_t gib = uint64_t(1) << 30, size = 5 * gib + 100, length = 4 * gib + 64;
    const uint64_t mark = 0x100000010ull;  // in the block
    std::string path = dir.path("goto.bin");
    if (!makeSparse(path, size, {{gib + mark, "GOTO"}})) GTEST_SKIP() << "cannot make a 5 GiB sparse file here";
    load(path, gib, length, 1);
    CDocument& doc = theEditor->document;
    ASSERT_TRUE(doc.heldOpen());
    ASSERT_EQ(doc.size(), length);
    EXPECT_EQ(doc.byteAt(mark), 'G');
    auto field = [](Dialog& d, int id) { return SendDlgItemMessageA(d.hwnd, id, EM_GETLIMITTEXT, 0, 0); };
    answer.next([&](Dialog& d) {
        EXPECT_EQ(field(d, IDC_GOTO_OFFSET), 20);
        d.set(IDC_GOTO_OFFSET, "x100000010");
        d.press(IDC_OK);
    });
    key('G', Ctrl);
    pump();
    EXPECT_EQ(uint64_t(theEditor->caretOffset), mark);
    // Scrolled to it: the caret's row is in view.
    EXPECT_LE(theEditor->topOffset, mark);
    EXPECT_GT(theEditor->topOffset, mark - (1u << 16));
    // The end slot, then one past it.
    answer.next([](Dialog& d) {
        d.set(IDC_GOTO_OFFSET, "x100000040");
        d.press(IDC_OK);
    });
    key('G', Ctrl);
    pump();
    EXPECT_EQ(uint64_t(theEditor->caretOffset), length);
    Dialog& out = answer.next([](Dialog& d) {
        d.set(IDC_GOTO_OFFSET, "4294967361");
        d.press(IDC_OK);
    });
    Dialog& box = answer.next(IDOK);
    key('G', Ctrl);
    pump();
    EXPECT_TRUE(out.seen);
    EXPECT_EQ(box.text, "The offset is out of range!");
    EXPECT_EQ(uint64_t(theEditor->caretOffset), length);
    // Select Block: the caret on the end slot shows the last byte; a block
    // of the four marked bytes; the end slot is refused.
    answer.next([](Dialog& d) {
        EXPECT_EQ(d.get(IDC_SB_START), "x10000003f");
        d.set(IDC_SB_START, "x100000010");
        d.set(IDC_SB_END, "x100000040");
        d.press(IDC_OK);
    });
    Dialog& endBox = answer.next(IDOK);
    answer.next([](Dialog& d) {
        d.set(IDC_SB_END, "4294967315");
        d.press(IDC_OK);
    });
    key('E', Ctrl);
    pump();
    EXPECT_EQ(endBox.text, "The end offset is out of range!");
    ASSERT_TRUE(theEditor->hasSelectionEnds());
    EXPECT_EQ(theEditor->selectionAnchor, mark);
    EXPECT_EQ(uint64_t(theEditor->selectionEnd), mark + 3);
    EXPECT_EQ(answer.pending(), 0u);
    theEditor->resetDocument();
    EXPECT_TRUE(DeleteFileA(path.c_str()));
}

// A held block that changed size: the file is written around it into a new
// file that takes its place, and the document reads a window over that.
// A held block whose size changed: written around into a new file, or, when
// the file has a second name, rewritten in place from the first changed byte
// (the file stays one file under both names). Either way the history still
// reads the old bytes.
TEST_F(Saving, AHeldBlockThatChangedSizeIsWrittenAroundIt) {
    const size_t mib = 1u << 20;
    const Bytes file = pattern(40 * mib, 9);
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked);
        std::string path = dir.write("around.bin", file);
        if (linked) {
            ASSERT_TRUE(CreateHardLinkA(dir.path("second.bin").c_str(), path.c_str(), nullptr));
        }
        const uint64_t id = fileId(path);
        load(path, 8 * mib, 20 * mib, 1);
        CDocument& doc = theEditor->document;
        ASSERT_TRUE(doc.heldOpen());
        doc.insert(5, 3, "abc");
        doc.remove(20 * mib - 100, 10);
        ASSERT_EQ(writeHeldBlockBack(theEditor->hwnd, doc, path.c_str()), 1);
        Bytes block = part(file, 8 * mib, 28 * mib);
        block.insert(block.begin() + 5, {'a', 'b', 'c'});
        block.erase(block.begin() + (20 * mib - 100), block.begin() + (20 * mib - 90));
        const Bytes expected = cat({part(file, 0, 8 * mib), block, part(file, 28 * mib, 40 * mib)});
        EXPECT_EQ(TempDir::read(path), expected);
        if (linked) {
            EXPECT_EQ(fileId(path), id);
            EXPECT_EQ(TempDir::read(dir.path("second.bin")), expected);
            EXPECT_EQ(files(), (std::vector<std::string>{"around.bin", "second.bin"}));
        }
        EXPECT_EQ(doc.partialLength, 20 * mib - 7);
        EXPECT_EQ(doc.partialFileSize, 40 * mib - 7);
        EXPECT_TRUE(doc.heldOpen());
        EXPECT_TRUE(doc.atSavedState());
        EXPECT_EQ(doc.byteAt(5), 'a');
        EXPECT_EQ(doc.byteAt(20 * mib - 100), block[20 * mib - 100]);
        // Undone and written again: the file as it was (the undone pieces
        // read the old bytes); then an overwrite in place.
        doc.undo();
        doc.undo();
        ASSERT_EQ(writeHeldBlockBack(theEditor->hwnd, doc, path.c_str()), 1);
        EXPECT_EQ(TempDir::read(path), file);
        doc.write(0, 1, "Z");
        ASSERT_EQ(writeHeldBlockBack(theEditor->hwnd, doc, path.c_str()), 1);
        EXPECT_EQ(readAt(path, 8 * mib, 1), "Z");
        if (linked) {
            EXPECT_EQ(fileId(path), id);
        }
        theEditor->resetDocument();
        EXPECT_EQ(files(), linked ? (std::vector<std::string>{"around.bin", "second.bin"})
                                  : (std::vector<std::string>{"around.bin"}));
        DeleteFileA(dir.path("second.bin").c_str());
    }
}

TEST_F(Saving, SaveAsThroughTheSaveDialog) {
    std::string path = dir.path("saved as.bin");
    setBytes({0x10, 0x20});
    theEditor->markModified();
    Dialog& dlg = answer.next([&](Dialog& d) {
        EXPECT_EQ(d.get(1148), "Untitled");
        d.set(1148, path);
        d.press(IDOK);
    });
    key('S', Ctrl);  // untitled: Save asks for a name
    pump();
    EXPECT_TRUE(dlg.seen);
    EXPECT_EQ(TempDir::read(path), (Bytes{0x10, 0x20}));
    EXPECT_EQ(title(), "Velmor - [" + path + "]");
    EXPECT_EQ(theEditor->document.modified, 0u);

    answer.next(IDCANCEL);
    EXPECT_EQ(theEditor->saveFileAs(), 0);
}

TEST_F(Saving, SaveQuestionPaths) {
    EXPECT_EQ(theEditor->askSaveChanges(), 0);  // nothing to ask
    setBytes({1});
    theEditor->markModified();
    // Yes on an untitled document, then Cancel in the save dialog: Cancel.
    Dialog& q = answer.next(IDYES);
    answer.next(IDCANCEL);
    EXPECT_EQ(theEditor->askSaveChanges(), IDCANCEL);
    EXPECT_EQ(q.title, "Question");
    EXPECT_EQ(q.icon, "question");
    EXPECT_EQ(q.text, "Do you want to save your changes?");
    answer.next(IDCANCEL);
    EXPECT_EQ(theEditor->askSaveChanges(), IDCANCEL);
    answer.next(IDNO);
    EXPECT_EQ(theEditor->askSaveChanges(), IDNO);
    EXPECT_EQ(theEditor->document.modified, 1u);

    // Yes on a named document saves it.
    std::string path = dir.write("named.bin", {5});
    load(path);
    theEditor->document.writeByte(0, 6);
    theEditor->markModified();
    answer.next(IDYES);
    EXPECT_EQ(theEditor->askSaveChanges(), IDYES);
    EXPECT_EQ(TempDir::read(path), (Bytes{6}));
    EXPECT_EQ(theEditor->document.modified, 0u);

    // New after No: an empty "Untitled"; a second New asks nothing.
    theEditor->markModified();
    answer.next(IDNO);
    key('N', Ctrl);
    pump();
    EXPECT_EQ(title(), "Velmor - [Untitled]");
    EXPECT_EQ(theEditor->document.getSize(), 1u);
    key('N', Ctrl);
    pump();
    EXPECT_EQ(answer.seen().size(), 6u);
}

TEST_F(Saving, CloseWithChangesAsksAndCancelKeepsRunning) {
    setBytes({1});
    theEditor->markModified();
    Dialog& q = answer.next(IDCANCEL);
    // Cancel has to stop the close before the window is destroyed, so the frame must still exist
    // and no quit may be posted.
    SendMessageA(frame(), WM_CLOSE, 0, 0);
    pump();
    EXPECT_EQ(q.text, "Do you want to save your changes?");
    EXPECT_FALSE(quitPosted);
    EXPECT_TRUE(IsWindow(frame()));
}

TEST_F(Saving, ResetDocumentClearsTheDocumentButKeepsTheRest) {
    std::string path = dir.write("r.bin", pattern(64));
    load(path, 8, 16, 1);
    theEditor->showFileOffsets = 1;
    theEditor->caretOffset = 5;
    theEditor->readOnly = 1;
    const uint8_t searched[] = {'a', 'b'};
    ASSERT_TRUE(theEditor->searchChoices.lastSearch.remember(searched, 2, true));
    theEditor->bookmarkCount = 1;
    theEditor->resetDocument();
    EXPECT_EQ(theEditor->document.getSize(), 1u);
    EXPECT_EQ(theEditor->document.partialOpen + theEditor->document.partialOffset + theEditor->document.partialLength +
                  theEditor->document.partialFileSize + theEditor->showFileOffsets,
              0u);
    EXPECT_EQ(theEditor->caretOffset, 0);
    EXPECT_TRUE(theEditor->searchChoices.lastSearch.empty());
    EXPECT_EQ(theEditor->searchChoices.lastSearch.bytes(), nullptr);
    EXPECT_EQ(theEditor->readOnly, 1u);
    EXPECT_EQ(theEditor->bookmarkCount, 1);
    EXPECT_EQ(theEditor->recentCount, 1);
    EXPECT_EQ(title(), "Velmor - [Untitled]");
    theEditor->readOnly = 0;
    theEditor->bookmarkCount = 0;
}

TEST_F(Saving, YesWithAFailedSaveKeepsTheEditsForEveryCaller) {
    Bytes old = {1, 2, 3, 4};
    std::string path = dir.write("kept.bin", old);
    load(path);
    theEditor->document.writeByte(0, 9);
    theEditor->markModified();
    // Another program holds the file open and lets nobody write it.
    HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    struct Caller {
        const char* name;
        std::function<void()> run;
    };
    const Caller callers[] = {
        {"New", [&] { key('N', Ctrl); }},
        {"Close", [&] { key('I', Ctrl); }},
        {"Open", [&] { key('O', Ctrl); }},
        {"Open Partially", [&] { key('P', Ctrl | Shift); }},
        {"recent file", [&] { theEditor->reopenRecentFile(0); }},
        {"close box", [&] { SendMessageA(frame(), WM_CLOSE, 0, 0); }},
    };
    for (const Caller& c : callers) {
        SCOPED_TRACE(c.name);
        Dialog& q = answer.next(IDYES);
        Dialog& failed = answer.next(IDOK);
        c.run();
        pump();
        EXPECT_EQ(q.text, "Do you want to save your changes?");
        EXPECT_EQ(failed.text, "Could not save file!");
        EXPECT_EQ(answer.pending(), 0u);  // no open dialog followed
        EXPECT_EQ(bytes(), (Bytes{9, 2, 3, 4}));
        EXPECT_EQ(theEditor->document.modified, 1u);
        EXPECT_EQ(title(), "Velmor - [" + path + "]*");
        EXPECT_FALSE(quitPosted);
        ASSERT_TRUE(IsWindow(frame()));
    }
    CloseHandle(holder);
    EXPECT_EQ(TempDir::read(path), old);
}

TEST_F(Saving, WithoutATemporaryFileTheWholeFileIsWrittenInPlace) {
    NoTemporaryFiles gate;
    Bytes old = pattern(3u << 20, 7);
    std::string path = dir.write("inplace.bin", old);
    load(path);
    uint64_t id = fileId(path);
    theEditor->document.insert(5, 3, "abc");  // grown
    save();
    EXPECT_EQ(TempDir::read(path), bytes());
    EXPECT_EQ(theEditor->document.modified, 0u);
    theEditor->document.remove(0, 1u << 20);  // shrunk
    save();
    EXPECT_EQ(TempDir::read(path), bytes());
    EXPECT_EQ(fileId(path), id);
    EXPECT_EQ(files(), (std::vector<std::string>{"inplace.bin"}));

    // A new name is created and written directly.
    std::string fresh = dir.path("fresh.bin");
    theEditor->saveFile(fresh.c_str());
    EXPECT_EQ(TempDir::read(fresh), bytes());
}

TEST_F(Saving, WithoutATemporaryFileABlockMovesTheTailInPlace) {
    NoTemporaryFiles gate;
    // A tail of several copy chunks, so the move runs chunk by chunk.
    Bytes file = pattern((3u << 20) + 123, 8);
    std::string path = dir.write("tail.bin", file);
    uint64_t id = fileId(path);
    load(path, 100, 10, 1);
    theEditor->document.insert(4, 5, "\x01\x02\x03\x04\x05");  // grown by 5
    save();
    Bytes grown = cat({part(file, 0, 100), bytes(), part(file, 110, file.size())});
    EXPECT_EQ(TempDir::read(path), grown);
    EXPECT_EQ(theEditor->document.partialFileSize, file.size() + 5);
    theEditor->document.remove(0, 13);  // 15 bytes, then 2: shrunk by 8 from the grown file
    save();
    Bytes shrunk = cat({part(file, 0, 100), bytes(), part(file, 110, file.size())});
    ASSERT_EQ(shrunk.size(), file.size() - 8);
    EXPECT_EQ(TempDir::read(path), shrunk);
    EXPECT_EQ(theEditor->document.modified, 0u);
    EXPECT_EQ(fileId(path), id);
    EXPECT_EQ(files(), (std::vector<std::string>{"tail.bin"}));
}

TEST_F(Saving, ABackupThatCannotBeMadeKeepsTheOlderOne) {
    std::string path = dir.write("b.bin", {1, 2, 3});
    dir.write("b.bin.bak", {7, 7});
    theEditor->makeBackups = 1;
    load(path);
    theEditor->document.writeByte(0, 4);
    {
        NoTemporaryFiles gate;
        Dialog& box = answer.next(IDOK);
        save();
        EXPECT_EQ(box.text, "Could not backup file!");
    }
    EXPECT_EQ(TempDir::read(path + ".bak"), (Bytes{7, 7}));
    EXPECT_EQ(TempDir::read(path), (Bytes{4, 2, 3}));  // saving went on
    // A copy that fails (its source is held by another program) leaves no
    // partial backup and no temporary behind.
    HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    answer.next(IDOK);
    answer.next(IDOK);  // and the save itself then fails
    theEditor->document.writeByte(1, 5);
    save();
    CloseHandle(holder);
    EXPECT_EQ(answer.seen().size(), 3u);
    EXPECT_EQ(answer.seen()[1]->text, "Could not backup file!");
    EXPECT_EQ(TempDir::read(path + ".bak"), (Bytes{7, 7}));
    EXPECT_EQ(files(), (std::vector<std::string>{"b.bin", "b.bin.bak"}));
    theEditor->makeBackups = 0;
}

TEST(FileMoves, RangesMoveBothWaysThroughAnOverlapLargerThanTheChunk) {
    TempDir dir;
    Bytes data = pattern(1000, 9);
    std::string path = dir.write("moves.bin", data);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Much smaller than the moved ranges, so each move takes many chunks and a wrong copy
    // direction would show in the result.
    uint8_t buffer[64];
    auto expectMoved = [&](uint64_t from, uint64_t to, uint64_t length) {
        Bytes expected = data;
        // Copies from the untouched data into a separate vector, so overlap cannot disturb the
        // expected result.
        std::copy(data.begin() + from, data.begin() + from + length, expected.begin() + to);
        EXPECT_EQ(moveFileRange(file, from, to, length, buffer, sizeof(buffer)), 1);
        FlushFileBuffers(file);
        Bytes now(expected.size());
        DWORD got = 0;
        // The move leaves the file position somewhere inside the file, so it is set back to 0
        // before reading everything.
        seekTo(file, 0);
        ReadFile(file, now.data(), DWORD(now.size()), &got, nullptr);
        EXPECT_EQ(now, expected) << from << " -> " << to;
        // Each move starts from the result of the one before, as the file does.
        data = expected;
    };
    // Bytes 100..599 go to 300..799. Copied front first, the first chunk would overwrite 300..363
    // before they were read.
    expectMoved(100, 300, 500);  // up: 300 bytes of overlap, chunks of 64
    expectMoved(300, 37, 601);   // down: 338 bytes of overlap
    // A shift by one overlaps in all but one byte, and 999 bytes make 15 full chunks and a rest of
    // 39.
    expectMoved(0, 1, 999);      // by one byte, both ends of the file
    expectMoved(1, 0, 999);
    CloseHandle(file);
}

// What a save killed in the middle of an in-place write leaves: the target
// as the test tears it, and the recovery file the journal wrote before.
TEST_F(Saving, ARecoveryFileBesideAFileIsOfferedWhenItOpens) {
    const Bytes old = pattern(3000, 11);
    const Bytes block = pattern(40, 12);  // bytes 100..109 become these 40
    const Bytes fresh = cat({part(old, 0, 100), block, part(old, 110, old.size())});
    enum class Left { Untouched, Torn, Finished, HalfJournal };
    struct Case {
        Left left;
        int answer;  // 0: no question
        const Bytes* expected;
    } cases[] = {
        {Left::Torn, IDYES, &fresh},      {Left::Torn, IDNO, &old},     {Left::Untouched, IDYES, &fresh},
        {Left::Untouched, IDNO, &old},    {Left::Finished, 0, &fresh},  {Left::HalfJournal, 0, &old},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.left) * 10 + c.answer);
        std::string path = dir.write("r.bin", old);
        std::string recovery = path + ".velmor-save";
        {
            CFileHandle file;
            ASSERT_TRUE(file.open(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING));
            const CMemorySpans blockSpans(block);
            const CInPlaceJournal::Piece pieces[] = {{100, &blockSpans, block.size(), 0, 0},
                                                     {140, nullptr, old.size() - 110, 110, 0}};
            CInPlaceJournal journal;
            ASSERT_EQ(journal.begin(path.c_str(), file.get(), old.size(), fresh.size(), pieces, 2, 100, old.size()),
                      CInPlaceJournal::Begin::Ready);
            if (c.left == Left::Torn) {  // grown and half the tail moved
                seekTo(file.get(), 1500);
                writeAllBytes(file.get(), fresh.data() + 1500, fresh.size() - 1500);
            }
            if (c.left == Left::Finished) overwriteOpenFile(file.get(), CMemorySpans(fresh), 0, fresh.size());
        }  // killed here: the journal is neither finished nor rolled back
        if (c.left == Left::HalfJournal) {
            Bytes journal = TempDir::read(recovery);
            journal.resize(journal.size() / 2);
            dir.write("r.bin.velmor-save", journal);
        }
        // Two temporaries of killed saves of r.bin, and one of another file.
        dir.write("r.bin.0badf00d.velmor-tmp", {1});
        dir.write("r.bin.bak.12345678.velmor-tmp", {2});
        dir.write("s.bin.0badf00d.velmor-tmp", {3});
        Dialog* box = c.answer ? &answer.next(c.answer) : nullptr;
        load(path);
        if (box) {
            EXPECT_TRUE(box->seen);
            EXPECT_EQ(box->title, "Question");
            EXPECT_EQ(box->text.rfind(path + "\n\nA save of this file did not finish. The saved contents (" +
                                          std::to_string(fresh.size()) + " bytes, ", 0), 0u) << box->text;
            EXPECT_NE(box->text.find(c.left == Left::Torn ? "is only partly written" : "as before that save"),
                      std::string::npos);
        }
        EXPECT_EQ(answer.seen().size(), c.answer ? 1u : 0u);
        EXPECT_EQ(TempDir::read(path), *c.expected);
        EXPECT_EQ(bytes(), *c.expected);  // and the document shows what is on disk now
        EXPECT_EQ(files(), (std::vector<std::string>{"r.bin", "s.bin.0badf00d.velmor-tmp"}));
        DeleteFileA(dir.path("s.bin.0badf00d.velmor-tmp").c_str());
        answer.clear();
    }
}

// A block whose file has a second name is written back in place: through a
// recovery file, which is gone afterwards, the file still one file.
TEST_F(Saving, AGrownBlockOfAHardLinkedFileLeavesNothingBeside) {
    Bytes file = pattern((2u << 20) + 7, 13);
    std::string path = dir.write("linked.bin", file);
    ASSERT_TRUE(CreateHardLinkA(dir.path("second.bin").c_str(), path.c_str(), nullptr));
    uint64_t id = fileId(path);
    load(path, 100, 10, 1);
    theEditor->document.insert(3, 4, "wxyz");
    save();
    Bytes grown = cat({part(file, 0, 100), bytes(), part(file, 110, file.size())});
    EXPECT_EQ(TempDir::read(path), grown);
    EXPECT_EQ(TempDir::read(dir.path("second.bin")), grown);
    EXPECT_EQ(fileId(path), id);
    EXPECT_EQ(theEditor->document.modified, 0u);
    EXPECT_EQ(files(), (std::vector<std::string>{"linked.bin", "second.bin"}));
}

namespace {

// While it lives every file that is not empty is held open and read where
// needed, as a large one is.
struct HoldEveryFile {
    HoldEveryFile() { setHoldOpenFrom(1); }
    ~HoldEveryFile() { setHoldOpenFrom(uint64_t(16) << 20); }
};

}  // namespace

// Same-length overwrites go over the file in place, only the ranges that
// changed, for a file held open as for one read whole; the history keeps
// reading the old bytes, so undo and a save bring them back.
TEST_F(Saving, OverwritesAloneAreWrittenInPlace) {
    for (bool held : {true, false}) {
        SCOPED_TRACE(held);
        std::unique_ptr<HoldEveryFile> hold(held ? new HoldEveryFile : nullptr);
        const Bytes old = pattern(200000, 21);
        std::string path = dir.write("ranges.bin", old);
        load(path);
        ASSERT_EQ(theEditor->document.heldOpen(), held);
        const uint64_t id = fileId(path);
        theEditor->document.write(10, 3, "abc");
        theEditor->document.writeByte(150000, 0x5A);
        theEditor->document.writeByte(199999, 0xA5);
        theEditor->markModified();
        save();
        Bytes expected = old;
        std::memcpy(&expected[10], "abc", 3);
        expected[150000] = 0x5A;
        expected[199999] = 0xA5;
        EXPECT_EQ(TempDir::read(path), expected);
        EXPECT_EQ(fileId(path), id);  // the same file, written where it changed
        EXPECT_EQ(theEditor->document.modified, 0u);
        EXPECT_EQ(files(), (std::vector<std::string>{"ranges.bin"}));  // no recovery file left
        EXPECT_EQ(bytes(), expected);
        // Back to the loaded bytes, which the file no longer holds.
        while (theEditor->document.undo()) {
        }
        EXPECT_EQ(bytes(), old);
        theEditor->markModified();
        save();
        EXPECT_EQ(TempDir::read(path), old);
        EXPECT_EQ(fileId(path), id);
        // Nothing differs: nothing is written, not even a temporary.
        const FileIdentity before = fileIdentityOf(path.c_str());
        save();
        EXPECT_EQ(fileIdentityOf(path.c_str()), before);
        theEditor->resetDocument();
    }
}

// A size change of a held file is streamed into a new file that takes the
// old one's place; the document then reads the new file, while its history
// still reads the old one (held with delete sharing).
TEST_F(Saving, AGrownHeldFileIsStreamedAndBecomesTheSource) {
    HoldEveryFile hold;
    const Bytes old = pattern(300000, 22);
    std::string path = dir.write("streamed.bin", old);
    load(path);
    ASSERT_TRUE(theEditor->document.heldOpen());
    const uint64_t id = fileId(path);
    theEditor->document.insert(0, 2, "<<");
    theEditor->document.insert(theEditor->document.size(), 2, ">>");
    theEditor->markModified();
    save();
    const Bytes grown = cat({Bytes{'<', '<'}, old, Bytes{'>', '>'}});
    EXPECT_EQ(TempDir::read(path), grown);
    EXPECT_NE(fileId(path), id);
    EXPECT_EQ(theEditor->document.modified, 0u);
    EXPECT_TRUE(theEditor->document.heldOpen());
    EXPECT_EQ(theEditor->document.pieceCount(), 1u);  // one piece of the new file, nothing read
    // The old file waits aside for the history, under a temporary name.
    EXPECT_EQ(files().size(), 2u);
    EXPECT_EQ(bytes(), grown);
    // An overwrite now goes in place over the new file.
    const uint64_t newId = fileId(path);
    theEditor->document.writeByte(5, 0);
    theEditor->markModified();
    save();
    Bytes expected = grown;
    expected[5] = 0;
    EXPECT_EQ(TempDir::read(path), expected);
    EXPECT_EQ(fileId(path), newId);
    // The old file's bytes are still there for the history.
    while (theEditor->document.undo()) {
    }
    EXPECT_EQ(bytes(), old);
    theEditor->markModified();
    save();
    EXPECT_EQ(TempDir::read(path), old);
    // Once no state reads them the old files are gone.
    theEditor->resetDocument();
    EXPECT_EQ(files(), (std::vector<std::string>{"streamed.bin"}));
}

// What a streamed save killed around its two renames leaves: the record,
// the old file (aside or still in place) and the new one beside it. The
// next open asks, and Yes gives the new contents, No the old ones; either
// way nothing is left beside.
TEST_F(Saving, AStreamedSaveKilledBetweenItsRenamesIsFinishedOrUndoneAtTheNextOpen) {
    const Bytes old = pattern(5000, 31), fresh = pattern(5003, 32);
    enum class Left { Before, Between, OldOnly, After, HalfRecord };
    struct Case {
        Left left;
        int answer;  // 0: no question
        const Bytes* expected;
    } cases[] = {
        {Left::Between, IDYES, &fresh}, {Left::Between, IDNO, &old}, {Left::Before, IDYES, &fresh},
        {Left::Before, IDNO, &old},     {Left::OldOnly, 0, &old},    {Left::After, 0, &fresh},
        {Left::HalfRecord, 0, &old},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.left) * 10 + c.answer);
        const std::string path = dir.path("w.bin");
        DeleteFileA(path.c_str());
        recovery::SwapRecord record;
        record.target = "w.bin";
        record.aside = "w.bin.0000aaaa.velmor-tmp";
        record.fresh = "w.bin.0000bbbb.velmor-tmp";
        record.oldSize = old.size();
        record.newSize = fresh.size();
        Bytes recordBytes = recovery::encodeSwap(record);
        if (c.left == Left::HalfRecord) recordBytes.resize(recordBytes.size() - 3);
        dir.write("w.bin.velmor-save", recordBytes);
        const bool oldAside = c.left == Left::Between || c.left == Left::OldOnly;
        dir.write(oldAside ? record.aside : "w.bin", c.left == Left::After ? fresh : old);
        if (c.left == Left::After) dir.write(record.aside, old);
        if (c.left != Left::OldOnly && c.left != Left::After) dir.write(record.fresh, fresh);
        Dialog* box = c.answer ? &answer.next(c.answer) : nullptr;
        load(path);
        if (box) {
            EXPECT_TRUE(box->seen);
            EXPECT_EQ(box->title, "Question");
            EXPECT_EQ(box->text.rfind(path + "\n\nA save of this file did not finish. The saved contents (5003 bytes, ", 0),
                      0u) << box->text;
            EXPECT_NE(box->text.find(c.left == Left::Between ? "The file itself is missing" : "as before that save"),
                      std::string::npos) << box->text;
        }
        EXPECT_EQ(answer.seen().size(), c.answer ? 1u : 0u);
        EXPECT_EQ(TempDir::read(path), *c.expected);
        EXPECT_EQ(bytes(), *c.expected);
        EXPECT_EQ(files(), (std::vector<std::string>{"w.bin"}));
        theEditor->resetDocument();
        answer.clear();
    }
}

// When the record cannot be carried out (here a folder holds the file's
// name, so the new file cannot take it), the record and both files stay for
// another try: none of them is a leftover to remove.
TEST_F(Saving, ASwapRecordThatCannotBeCarriedOutKeepsItsFiles) {
    const std::string path = dir.path("w.bin");
    ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
    recovery::SwapRecord record;
    record.target = "w.bin";
    record.aside = "w.bin.0000aaaa.velmor-tmp";
    record.fresh = "w.bin.0000bbbb.velmor-tmp";
    record.oldSize = 5;
    record.newSize = 6;
    dir.write("w.bin.velmor-save", recovery::encodeSwap(record));
    dir.write(record.aside, {1, 2, 3, 4, 5});
    dir.write(record.fresh, {1, 2, 3, 4, 5, 6});
    answer.next(IDYES);
    Dialog& failed = answer.next(IDOK);
    answer.next(IDOK);  // the folder cannot be opened either
    load(path);
    EXPECT_EQ(failed.text, "Could not write to file!");
    EXPECT_EQ(files(), (std::vector<std::string>{"w.bin.0000aaaa.velmor-tmp", "w.bin.0000bbbb.velmor-tmp",
                                                 "w.bin.velmor-save"}));
    answer.clear();
    theEditor->resetDocument();
    EXPECT_TRUE(RemoveDirectoryA(path.c_str()));
}

// A held file with a second name is rewritten in place when its size
// changes: the file stays one file under both names, nothing is left beside,
// and the history still reads the old bytes.
TEST_F(Saving, AGrownHeldFileWithASecondLinkIsRewrittenInPlace) {
    HoldEveryFile hold;
    const Bytes old = pattern(300000, 23);
    std::string path = dir.write("linked.bin", old);
    ASSERT_TRUE(CreateHardLinkA(dir.path("second.bin").c_str(), path.c_str(), nullptr));
    load(path);
    ASSERT_TRUE(theEditor->document.heldOpen());
    const uint64_t id = fileId(path);
    // Bytes taken from later in the file land earlier: the rewrite must not
    // read what it has already overwritten.
    theEditor->document.insert(1000, 3, "abc");
    theEditor->document.remove(200000, 7);
    theEditor->markModified();
    save();
    const Bytes grown = cat({part(old, 0, 1000), Bytes{'a', 'b', 'c'}, part(old, 1000, 199997),
                             part(old, 200004, old.size())});
    ASSERT_EQ(bytes(), grown);
    EXPECT_EQ(TempDir::read(path), grown);
    EXPECT_EQ(TempDir::read(dir.path("second.bin")), grown);
    EXPECT_EQ(fileId(path), id);
    EXPECT_EQ(theEditor->document.modified, 0u);
    EXPECT_EQ(theEditor->document.pieceCount(), 1u);
    EXPECT_EQ(files(), (std::vector<std::string>{"linked.bin", "second.bin"}));
    // Undo reaches the loaded bytes, which the file no longer holds, and
    // they save back the same way.
    while (theEditor->document.undo()) {
    }
    EXPECT_EQ(bytes(), old);
    theEditor->markModified();
    save();
    EXPECT_EQ(TempDir::read(dir.path("second.bin")), old);
    EXPECT_EQ(fileId(path), id);
    EXPECT_EQ(files(), (std::vector<std::string>{"linked.bin", "second.bin"}));
    theEditor->resetDocument();
}

// Saved under another spelling of its own name, a held file is still the
// document's own: its bytes are saved over it, not refused.
TEST_F(Saving, AHeldFileSavedUnderAnotherSpellingOfItsNameIsItsOwn) {
    HoldEveryFile hold;
    const Bytes old = pattern(100000, 24);
    const std::string path = dir.write("spelled.bin", old);
    load(path);
    ASSERT_TRUE(theEditor->document.heldOpen());
    theEditor->document.insert(0, 2, "<<");
    theEditor->markModified();
    std::string other = path;
    other.insert(other.rfind('\\'), "\\.");  // ...\.\spelled.bin
    theEditor->saveFile(other.c_str());
    pump();
    EXPECT_EQ(answer.seen().size(), 0u);
    EXPECT_EQ(TempDir::read(path), cat({Bytes{'<', '<'}, old}));
    EXPECT_EQ(theEditor->document.modified, 0u);
    theEditor->resetDocument();
    EXPECT_EQ(files(), (std::vector<std::string>{"spelled.bin"}));
}

// A new file that cannot fit beside the old one is refused before a byte is
// written: the file, the document and its history stay.
TEST_F(Saving, AStreamedSaveThatDoesNotFitIsRefused) {
    std::string path = dir.path("vast.bin");
    ULARGE_INTEGER free = {};
    ASSERT_TRUE(GetDiskFreeSpaceExA(dir.path("").c_str(), &free, nullptr, nullptr));
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    // Sparse: larger than the free space, taking none of it.
    LARGE_INTEGER size;
    size.QuadPart = LONGLONG(free.QuadPart + (uint64_t(1) << 30));
    bool sized = SetFilePointerEx(f, size, nullptr, FILE_BEGIN) && SetEndOfFile(f);
    CloseHandle(f);
    if (!sized) {
        DeleteFileA(path.c_str());
        GTEST_SKIP() << "cannot make a sparse file larger than the free space here";
    }
    load(path);
    ASSERT_TRUE(theEditor->document.heldOpen());
    theEditor->document.insert(0, 1, "x");
    theEditor->markModified();
    Dialog& box = answer.next(IDOK);
    save();
    EXPECT_EQ(box.text, "Not enough free disk space to save the file!");
    EXPECT_EQ(theEditor->document.modified, 1u);
    EXPECT_TRUE(theEditor->document.canUndo());
    EXPECT_EQ(theEditor->document.byteAt(0), 'x');
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ((uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow, uint64_t(size.QuadPart));
    EXPECT_EQ(files(), (std::vector<std::string>{"vast.bin"}));
    theEditor->resetDocument();
    EXPECT_TRUE(DeleteFileA(path.c_str()));
}

// A file past the 4 GiB mark opens without being read, is edited at both
// ends and saved in place; only the changed bytes are written.
TEST_F(Saving, AFileOfMoreThanFourGibibytesIsEditedAtBothEndsAndSaved) {
    std::string path = dir.path("four.bin");
    const uint64_t size = (uint64_t(4) << 30) + 100;
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    LARGE_INTEGER at;
    at.QuadPart = LONGLONG(size);
    bool sized = SetFilePointerEx(f, at, nullptr, FILE_BEGIN) && SetEndOfFile(f);
    CloseHandle(f);
    if (!sized) GTEST_SKIP() << "cannot make a 4 GiB sparse file here";
    load(path);
    ASSERT_TRUE(theEditor->document.heldOpen());
    ASSERT_EQ(theEditor->document.size(), size);
    theEditor->document.write(0, 4, "HEAD");
    theEditor->document.write(size - 4, 4, "TAIL");
    theEditor->markModified();
    save();
    EXPECT_EQ(theEditor->document.modified, 0u);
    auto readAt = [&](uint64_t pos) {
        HANDLE r = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        LARGE_INTEGER p;
        p.QuadPart = LONGLONG(pos);
        char text[5] = {};
        DWORD got = 0;
        SetFilePointerEx(r, p, nullptr, FILE_BEGIN);
        ReadFile(r, text, 4, &got, nullptr);
        CloseHandle(r);
        return std::string(text, got);
    };
    EXPECT_EQ(readAt(0), "HEAD");
    EXPECT_EQ(readAt(size - 4), "TAIL");
    EXPECT_EQ(readAt(size / 2), std::string(4, '\0'));
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ((uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow, size);
    // Undone and saved: the zeros are back at both ends.
    while (theEditor->document.undo()) {
    }
    theEditor->markModified();
    save();
    EXPECT_EQ(readAt(0), std::string(4, '\0'));
    EXPECT_EQ(readAt(size - 4), std::string(4, '\0'));
    theEditor->resetDocument();
    EXPECT_TRUE(DeleteFileA(path.c_str()));
}
