// The wiring of outside changes: the folder's notice reaches the frame and
// asks, a modal dialog or long operation puts the question off until it has
// ended, Reload of a block reads the same block with the caret kept, and
// Velmor's own writes onto the document's file (Save Selection, Save) are no
// change from outside.
#include <windows.h>

#include <string>

#include "harness/FileTest.h"
#include "harness/Harness.h"
#include "document/FileCommands.h"
#include "shell/CommandTable.h"
#include "shell/FileWatch.h"

using namespace harness;

namespace {

using Bytes = std::vector<uint8_t>;

const char* const kChanged = "\n\nThis file has been changed outside Velmor.\nReload it?";

// Another program's write: the bytes at offset, in place.
void writeOutside(const std::string& path, uint32_t offset, const Bytes& bytes) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    SetFilePointer(f, LONG(offset), nullptr, FILE_BEGIN);
    DWORD written = 0;
    WriteFile(f, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    // A later time than the load's, whatever the clock's step.
    FILETIME later;
    GetSystemTimeAsFileTime(&later);
    ULARGE_INTEGER t = {{later.dwLowDateTime, later.dwHighDateTime}};
    t.QuadPart += 20000000;  // 2 s
    later = {t.LowPart, t.HighPart};
    SetFileTime(f, nullptr, nullptr, &later);
    CloseHandle(f);
}

class OutsideChanges : public FileTest {
protected:
    // Dispatches messages until done() holds; false after 10 s without.
    template <class Done>
    bool pumpUntil(Done done) {
        const DWORD end = GetTickCount() + 10000;
        while (!done()) {
            if (int(GetTickCount() - end) > 0) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            pump();
        }
        return true;
    }
    Bytes documentBytes() {
        Bytes out(size_t(theEditor->document.size()));
        for (size_t i = 0; i < out.size(); ++i) out[i] = theEditor->document.byteAt(i);
        return out;
    }
};

}  // namespace

TEST_F(OutsideChanges, TheFoldersNoticeAsksAndNoStandsUntilTheNextChange) {
    const std::string path = dir.write("watched.bin", pattern(64, 3));
    load(path);
    Dialog& box = answer.next(IDNO);
    writeOutside(path, 0, {0xEE});
    // No activation, no call: only the watch of the folder can bring it.
    ASSERT_TRUE(pumpUntil([&] { return box.seen; })) << "no question after the file changed";
    EXPECT_EQ(box.title, "Question");
    EXPECT_EQ(box.text, std::string(theEditor->document.fileName) + kChanged);
    EXPECT_EQ(theEditor->document.byteAt(0), pattern(64, 3)[0]);  // No: kept
    // Activations of the same state ask nothing (the harness fails on a box).
    for (int i = 0; i < 3; ++i) theEditor->outsideWatch.check(*theEditor);
    pump();
    // The next change asks again; Yes reads it.
    Dialog& again = answer.next(IDYES);
    writeOutside(path, 1, {0xDD});
    ASSERT_TRUE(pumpUntil([&] { return again.seen; }));
    EXPECT_EQ(theEditor->document.byteAt(0), 0xEE);
    EXPECT_EQ(theEditor->document.byteAt(1), 0xDD);
    EXPECT_EQ(theEditor->document.modified, 0u);
}

TEST_F(OutsideChanges, NoQuestionWhileADialogOrAnOperationRunsItComesAfterwards) {
    const std::string path = dir.write("later.bin", pattern(32, 1));
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "modal dialog" : "long operation");
        load(path);
        // As a modal dialog's loop disables its owner; as a load or an
        // export marks the operation busy.
        if (way == 0) EnableWindow(frame(), FALSE);
        else theEditor->operation.busy = true;
        writeOutside(path, 2, {uint8_t(0x40 + way)});
        theEditor->outsideWatch.check(*theEditor);
        pump();  // the folder's notice meanwhile: still nothing
        EXPECT_EQ(answer.seen().size(), size_t(way));
        Dialog& box = answer.next(IDYES);
        if (way == 0) EnableWindow(frame(), TRUE);
        else theEditor->operation.busy = false;
        ASSERT_TRUE(pumpUntil([&] { return box.seen; })) << "the question put off never came";
        EXPECT_EQ(box.text, std::string(theEditor->document.fileName) + kChanged);
        EXPECT_EQ(theEditor->document.byteAt(2), 0x40 + way);
    }
}

TEST_F(OutsideChanges, ReloadOfABlockReadsTheSameBlockKeepingTheCaretAndAsksToSave) {
    Bytes file = pattern(1000, 7);
    const std::string path = dir.write("block.bin", file);
    load(path, 100, 40, 1);
    ASSERT_EQ(theEditor->document.partialOpen, 1u);
    theEditor->caretOffset = 25;
    theEditor->document.writeByte(0, 0x11);
    theEditor->markModified();
    // Written outside, answered by Reload itself: the save question's No.
    Dialog& changed = answer.next(IDNO);
    writeOutside(path, 110, {1, 2, 3});
    ASSERT_TRUE(pumpUntil([&] { return changed.seen; }));
    Dialog& save = answer.next(IDNO);
    theEditor->executeCommand(cmd::kReload);
    pump();
    EXPECT_EQ(save.text, "Do you want to save your changes?");
    file[110] = 1, file[111] = 2, file[112] = 3;
    EXPECT_EQ(documentBytes(), part(file, 100, 140));
    EXPECT_EQ(theEditor->document.partialOpen, 1u);
    EXPECT_EQ(theEditor->document.partialOffset, 100u);
    EXPECT_EQ(theEditor->caretOffset, 25);
    EXPECT_EQ(theEditor->document.modified, 0u);
    EXPECT_EQ(TempDir::read(path), file);
    // A file that no longer holds the whole block: what is left of it.
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    SetFilePointer(f, 120, nullptr, FILE_BEGIN);
    SetEndOfFile(f);
    CloseHandle(f);
    reloadDocument(*theEditor);
    pump();
    EXPECT_EQ(documentBytes(), part(file, 100, 120));
    EXPECT_EQ(theEditor->caretOffset, 20);  // the end slot: offset 25 is gone
}

TEST_F(OutsideChanges, VelmorsOwnWritesOntoItsFileAreNoOutsideChange) {
    const std::string path = dir.write("own.bin", pattern(16, 2));
    load(path);
    // Save Selection of bytes 2..5 onto the document's own file.
    theEditor->setSelection(2, 5);
    ASSERT_EQ(saveSelectionTo(*theEditor, path.c_str()), 1);
    EXPECT_EQ(TempDir::read(path), part(pattern(16, 2), 2, 6));
    theEditor->clearSelection();
    // Neither the folder's notice nor an activation asks (the harness fails
    // on a box), and Save overwrites without the question.
    pump();
    theEditor->outsideWatch.check(*theEditor);
    theEditor->executeCommand(cmd::kSave);
    pump();
    EXPECT_EQ(TempDir::read(path), pattern(16, 2));
    EXPECT_EQ(answer.seen().size(), 0u);
}
