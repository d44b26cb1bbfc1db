// Outside changes: which question a look at the document's file gives, that
// an answer stands until the file changes again, that nothing is asked while
// a dialog or a long operation runs, and when Save must ask first.
#include <gtest/gtest.h>

#include <string>

#include "document/OutsideChange.h"

namespace {

FileIdentity identity(uint64_t index, uint64_t size, uint64_t time, uint32_t volume = 7) {
    FileIdentity id;
    id.known = true;
    id.volumeSerial = volume;
    id.fileIndex = index;
    id.size = size;
    id.lastWriteTime = time;
    return id;
}

const FileIdentity kKept = identity(10, 100, 5000);

using Q = OutsideQuestion;

TEST(OutsideChange, EachPartOfTheIdentityCountsAndOnlyAKnownIdentityIsCompared) {
    struct Case {
        const char* what;
        FileIdentity kept;
        FileNow now;
        bool changed;
    };
    const Case cases[] = {
        {"the same file as it was", kKept, FileNow::present(kKept), false},
        {"written (new time)", kKept, FileNow::present(identity(10, 100, 5001)), true},
        {"grown, same time", kKept, FileNow::present(identity(10, 101, 5000)), true},
        {"replaced by another file (mv other f)", kKept, FileNow::present(identity(11, 100, 5000)), true},
        {"another volume", kKept, FileNow::present(identity(10, 100, 5000, 8)), true},
        {"deleted or moved away", kKept, FileNow::gone(), true},
        {"could not be looked at", kKept, FileNow(), false},
        {"new document, file made by someone", FileIdentity(), FileNow::present(kKept), false},
        {"new document, no file", FileIdentity(), FileNow::gone(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(changedOutside(c.kept, c.now), c.changed) << c.what;
        // Save asks about every change but a file that is gone: that one is
        // simply written again.
        EXPECT_EQ(saveMustAsk(c.kept, c.now), c.changed && c.now.kind == FileNow::Present) << c.what;
    }
}

TEST(OutsideChange, TheQuestionFollowsTheFileAndTheDocument) {
    const FileNow written = FileNow::present(identity(10, 120, 6000));
    struct Case {
        FileNow now;
        bool modified;
        Q expected;
    };
    const Case cases[] = {
        {FileNow::present(kKept), false, Q::None},  {FileNow::present(kKept), true, Q::None},
        {written, false, Q::Reload},                {written, true, Q::ReloadLosingEdits},
        {FileNow::gone(), false, Q::Deleted},       {FileNow::gone(), true, Q::Deleted},
        {FileNow(), true, Q::None},
    };
    for (const Case& c : cases) {
        COutsideChanges changes;
        EXPECT_EQ(changes.consider(kKept, c.now, c.modified, false), c.expected)
            << int(c.now.kind) << " modified " << c.modified;
        EXPECT_FALSE(changes.pending());
    }
}

TEST(OutsideChange, AnAnswerStandsUntilTheNextChange) {
    COutsideChanges changes;
    const FileNow first = FileNow::present(identity(10, 120, 6000));
    ASSERT_EQ(changes.consider(kKept, first, false, false), Q::Reload);
    changes.answered(kKept, first);  // No
    // Activations and folder notices of the same state ask nothing, edits
    // made meanwhile neither.
    EXPECT_EQ(changes.consider(kKept, first, false, false), Q::None);
    EXPECT_EQ(changes.consider(kKept, first, true, false), Q::None);
    // The next change asks again (now with the edits in mind)...
    const FileNow second = FileNow::present(identity(10, 120, 6001));
    EXPECT_EQ(changes.consider(kKept, second, true, false), Q::ReloadLosingEdits);
    changes.answered(kKept, second);
    // ... and so does the file's going away, and its coming back.
    EXPECT_EQ(changes.consider(kKept, FileNow::gone(), true, false), Q::Deleted);
    changes.answered(kKept, FileNow::gone());
    EXPECT_EQ(changes.consider(kKept, FileNow::gone(), true, false), Q::None);
    EXPECT_EQ(changes.consider(kKept, second, true, false), Q::ReloadLosingEdits);
    // Coming back as the very file the document knows is no change at all.
    EXPECT_EQ(changes.consider(kKept, FileNow::present(kKept), true, false), Q::None);
}

TEST(OutsideChange, ASaveOrReloadStartsAfresh) {
    COutsideChanges changes;
    const FileNow changed = FileNow::present(identity(10, 120, 6000));
    ASSERT_EQ(changes.consider(kKept, changed, false, false), Q::Reload);
    changes.answered(kKept, changed);
    // Velmor's own save retakes the identity: the file as written is no
    // change, and the answer given about the old one is forgotten, so the
    // same looking state after another outside write is asked about.
    const FileIdentity saved = identity(10, 130, 7000);
    EXPECT_EQ(changes.consider(saved, FileNow::present(saved), false, false), Q::None);
    EXPECT_EQ(changes.consider(saved, changed, false, false), Q::Reload);
}

TEST(OutsideChange, NothingIsAskedWhileBusyAndTheLookWaits) {
    COutsideChanges changes;
    const FileNow changed = FileNow::present(identity(10, 120, 6000));
    EXPECT_EQ(changes.consider(kKept, changed, false, true), Q::None);
    EXPECT_TRUE(changes.pending());
    EXPECT_EQ(changes.consider(kKept, changed, false, true), Q::None);
    EXPECT_TRUE(changes.pending());
    // Once the dialog or operation has ended the question comes.
    EXPECT_EQ(changes.consider(kKept, changed, false, false), Q::Reload);
    EXPECT_FALSE(changes.pending());
    // A change undone before the dialog ended (the file back as it was)
    // leaves nothing waiting.
    EXPECT_EQ(changes.consider(kKept, FileNow::gone(), false, true), Q::None);
    EXPECT_TRUE(changes.pending());
    EXPECT_EQ(changes.consider(kKept, FileNow::present(kKept), false, true), Q::None);
    EXPECT_FALSE(changes.pending());
}

TEST(OutsideChange, TheFourTexts) {
    const std::string path = "C:\\data\\f.bin";
    EXPECT_EQ(outsideChangeText(Q::Reload, path), "C:\\data\\f.bin\n\nThis file has been changed outside Velmor.\nReload it?");
    EXPECT_EQ(outsideChangeText(Q::ReloadLosingEdits, path),
              "C:\\data\\f.bin\n\nThis file has been changed outside Velmor, and your changes are not saved.\n"
              "Reload it and lose your changes?");
    EXPECT_EQ(outsideChangeText(Q::Deleted, path),
              "C:\\data\\f.bin\n\nThis file has been deleted or moved outside Velmor.\n"
              "Your document is kept; save it to write the file again.");
    EXPECT_EQ(overwriteChangedText(path),
              "C:\\data\\f.bin\n\nThis file has been changed outside Velmor since it was opened or saved.\n"
              "Overwrite those changes?");
    EXPECT_EQ(outsideChangeText(Q::None, path), "");
}

}  // namespace
