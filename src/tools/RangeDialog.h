// The part the Copy and Cut/Delete dialogs share: a start offset and either
// an inclusive end offset or a byte count, proposed from the selection or
// the caret and checked against the document on OK.
#pragma once

#include <cstdint>

#include "tools/CopyRange.h"
#include "base/Dialog.h"

class EditorAccess;

class CRangeDialog : public CDialog {
protected:
    explicit CRangeDialog(EditorAccess& e) : editor(e) {}

    // The fields from the selection (its low and high end and its length) or
    // from the caret (count 1); limits; the end-offset form chosen.
    void initRange();
    // Reads the fields; false after refusing one (the dialog stays open):
    // a bad offset, a count beyond 32 bits or a range that leaves the
    // document (tooMuch is then the message).
    bool readRange(const char* tooMuch, CopyRange* range);

    EditorAccess& editor;

private:
    bool offset(int field, uint64_t* value);
};
