// Which box tells of a change made to the document's file by another
// program, when it is asked again, and its four texts.
#include <gtest/gtest.h>

#include "document/OutsideChange.h"

using namespace outside;

namespace {
FileIdentity file(uint64_t index, uint64_t size, uint64_t written) { return {true, 7, index, size, written}; }
const FileIdentity kGone;
}  // namespace

TEST(OutsideChange, EachKindOfChangeGetsItsBox) {
    CWatch w;
    const FileIdentity opened = file(1, 100, 5);
    w.known(opened);
    struct Case {
        FileIdentity now;
        bool modified, saving;
        Box box;
    } cases[] = {
        {opened, false, false, Box::None},          {opened, true, true, Box::None},
        {file(1, 100, 6), false, false, Box::ReloadClean},  // written in place
        {file(1, 101, 5), true, false, Box::ReloadModified},
        {file(2, 100, 5), false, false, Box::ReloadClean},  // another file moved in its place
        {file(1, 100, 6), false, true, Box::OverwriteOnSave}, {file(1, 100, 6), true, true, Box::OverwriteOnSave},
        {kGone, true, false, Box::DeletedOrMoved},    {kGone, false, true, Box::None},  // the save writes it again
    };
    for (const Case& c : cases)
        EXPECT_EQ(w.check(c.now, c.modified, c.saving, false), c.box) << c.now.fileIndex << c.modified << c.saving;
    // Nothing while a modal dialog or a long operation runs.
    EXPECT_EQ(w.check(file(1, 100, 6), false, false, true), Box::None);
}

TEST(OutsideChange, NoAsksAgainOnlyAfterTheNextChangeAndOwnSavesAreNoChange) {
    CWatch w;
    w.known(file(1, 100, 5));
    const FileIdentity changed = file(1, 100, 6);
    ASSERT_EQ(w.check(changed, false, false, false), Box::ReloadClean);
    w.declined(changed);
    EXPECT_EQ(w.check(changed, false, false, false), Box::None);       // activated again: quiet
    EXPECT_EQ(w.check(changed, true, true, false), Box::OverwriteOnSave);  // but Save still asks
    EXPECT_EQ(w.check(file(1, 100, 7), true, false, false), Box::ReloadModified);  // the next change
    w.declined(kGone);
    EXPECT_EQ(w.check(kGone, true, false, false), Box::None);  // told once
    // Velmor's own save: the file it wrote is what the document matches.
    const FileIdentity saved = file(3, 120, 9);
    w.known(saved);
    EXPECT_EQ(w.check(saved, false, false, false), Box::None);
    EXPECT_EQ(w.check(saved, false, true, false), Box::None);
}

TEST(OutsideChange, TheFourTexts) {
    const std::string p = "C:\\d\\a.bin";
    EXPECT_EQ(text(Box::ReloadClean, p), "C:\\d\\a.bin\n\nThis file has been changed outside Velmor.\nReload it?");
    EXPECT_EQ(text(Box::ReloadModified, p),
              "C:\\d\\a.bin\n\nThis file has been changed outside Velmor, and your changes are not saved.\nReload it "
              "and lose your changes?");
    EXPECT_EQ(text(Box::OverwriteOnSave, p),
              "C:\\d\\a.bin\n\nThis file has been changed outside Velmor since it was opened or saved.\nOverwrite "
              "those changes?");
    EXPECT_EQ(text(Box::DeletedOrMoved, p),
              "C:\\d\\a.bin\n\nThis file has been deleted or moved outside Velmor.\nYour document is kept; save it "
              "to write the file again.");
    EXPECT_EQ(text(Box::None, p), "");
}
