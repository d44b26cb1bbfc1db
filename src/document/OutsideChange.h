// Whether the document's file was changed by someone else, and what to ask
// about it. Window-free: the shell looks at the file (shell/FileWatch.cpp)
// and shows the question this decides.
//
// The document keeps the file's identity as Velmor last read or wrote it;
// every save retakes it, so a file changed by Velmor itself is never
// "changed outside". What was asked is remembered against the file as it
// looked then: after any answer the same state of the file is not asked
// about again, only its next change.
#pragma once

#include <string>

#include "document/FileIdentity.h"

// The file as it is now.
struct FileNow {
    enum Kind { Present, Gone, Unknown };  // Unknown: it could not be looked at
    Kind kind = Unknown;
    FileIdentity identity;  // when Present

    static FileNow present(const FileIdentity& id) { return {Present, id}; }
    static FileNow gone() { return {Gone, FileIdentity()}; }
    bool operator==(const FileNow& o) const {
        return kind == o.kind && (kind != Present || identity == o.identity);
    }
    bool operator!=(const FileNow& o) const { return !(*this == o); }
};

enum class OutsideQuestion {
    None,
    Reload,             // clean document: "... Reload it?"
    ReloadLosingEdits,  // unsaved edits: "... Reload it and lose your changes?"
    Deleted,            // the file is gone: information only
};

// Whether the file now differs from the one the document knows. A kept
// identity that is not known (a new document, a name without a file yet)
// has nothing to compare with.
bool changedOutside(const FileIdentity& kept, const FileNow& now);

// Whether Save onto the document's own file must ask before overwriting:
// the file is there and is not the one Velmor read or last wrote. A file
// that is gone is written again without a question.
bool saveMustAsk(const FileIdentity& kept, const FileNow& now);

class COutsideChanges {
public:
    // What to ask after a look at the file. busy: a modal dialog or a long
    // operation runs; nothing is asked then, and pending() says that the
    // look must be made again once they end.
    OutsideQuestion consider(const FileIdentity& kept, const FileNow& now, bool modified, bool busy);
    // The question for now was answered (whatever the answer): the same
    // state of the file is not asked about again.
    void answered(const FileIdentity& kept, const FileNow& now);
    bool pending() const { return waiting; }

private:
    bool waiting = false;
    bool hasAnswer = false;
    FileIdentity answerKept;
    FileNow answerSeen;
};

// The texts of the questions, for the document's path.
std::string outsideChangeText(OutsideQuestion question, const std::string& path);
std::string overwriteChangedText(const std::string& path);
