#include "document/OutsideChange.h"

namespace outside {

Box CWatch::check(const FileIdentity& now, bool modified, bool saving, bool busy) const {
    if (busy || now == known_) return Box::None;
    // A deleted file is written again by the save; a changed one would be
    // overwritten, asked even after No to a reload.
    if (saving) return now.exists ? Box::OverwriteOnSave : Box::None;
    if (now == asked_) return Box::None;
    if (!now.exists) return Box::DeletedOrMoved;
    return modified ? Box::ReloadModified : Box::ReloadClean;
}

std::string text(Box box, const std::string& path) {
    switch (box) {
    case Box::ReloadClean:
        return path + "\n\nThis file has been changed outside Velmor.\nReload it?";
    case Box::ReloadModified:
        return path + "\n\nThis file has been changed outside Velmor, and your changes are not saved.\nReload it and "
                      "lose your changes?";
    case Box::OverwriteOnSave:
        return path + "\n\nThis file has been changed outside Velmor since it was opened or saved.\nOverwrite those "
                      "changes?";
    case Box::DeletedOrMoved:
        return path + "\n\nThis file has been deleted or moved outside Velmor.\nYour document is kept; save it to "
                      "write the file again.";
    case Box::None:
        break;
    }
    return std::string();
}

}  // namespace outside
