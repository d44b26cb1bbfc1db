// Which box, if any, tells the user that the document's file was changed by
// another program: the decision over plain identities of the file (volume
// serial, file index, size, last-write time), free of windows, so that the
// frame only has to read the identity and show the box.
#pragma once

#include <cstdint>
#include <string>

namespace outside {

struct FileIdentity {
    bool exists = false;
    uint32_t volumeSerial = 0;
    uint64_t fileIndex = 0;
    uint64_t size = 0;
    uint64_t lastWrite = 0;
    bool operator==(const FileIdentity& o) const {
        return exists == o.exists && (!exists || (volumeSerial == o.volumeSerial && fileIndex == o.fileIndex &&
                                                  size == o.size && lastWrite == o.lastWrite));
    }
    bool operator!=(const FileIdentity& o) const { return !(*this == o); }
};

enum class Box { None, ReloadClean, ReloadModified, OverwriteOnSave, DeletedOrMoved };

class CWatch {
public:
    // The file as the document matches it: after opening, and after each of
    // Velmor's own saves (which is no change from outside).
    void known(const FileIdentity& file) { known_ = asked_ = file; }
    // The box for the file as it is now: modified when the document has
    // unsaved edits, saving when Save is about to write, busy while a modal
    // dialog or a long operation runs (nothing is shown then; the next check
    // after it asks).
    Box check(const FileIdentity& now, bool modified, bool saving, bool busy) const;
    // The user said No (or saw the information): the same state of the file
    // is not asked about again, only its next change.
    void declined(const FileIdentity& now) { asked_ = now; }

private:
    FileIdentity known_;
    FileIdentity asked_;
};

// The box's text for the file at path.
std::string text(Box box, const std::string& path);

}  // namespace outside
