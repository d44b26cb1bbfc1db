/*
 * Compares the identity the document kept with a fresh look at the file and turns a difference
 * into a question, or into none. answered stores the pair of states a question was answered for,
 * and consider stays silent while both halves still match it. The text functions put the path
 * above the wording.
 */
#include "document/OutsideChange.h"

#include <string>

bool changedOutside(const FileIdentity& kept, const FileNow& now) {
    if (!kept.known) return false;
    switch (now.kind) {
    case FileNow::Gone: return true;
    case FileNow::Present: return now.identity != kept;
    // An Unknown look counts as unchanged, so a file that could not be looked at raises no
    // question.
    default: return false;
    }
}

bool saveMustAsk(const FileIdentity& kept, const FileNow& now) {
    return now.kind == FileNow::Present && changedOutside(kept, now);
}

OutsideQuestion COutsideChanges::consider(const FileIdentity& kept, const FileNow& now, bool modified, bool busy) {
    if (!changedOutside(kept, now)) {
        waiting = false;
        return OutsideQuestion::None;
    }
    // An answer given for this state of the file, about the file the
    // document still knows, stands until the file changes again.
    if (hasAnswer && answerKept == kept && answerSeen == now) {
        waiting = false;
        return OutsideQuestion::None;
    }
    // Tested after the stored answer, so a state already answered for leaves nothing pending.
    if (busy) {
        waiting = true;
        return OutsideQuestion::None;
    }
    waiting = false;
    if (now.kind == FileNow::Gone) return OutsideQuestion::Deleted;
    return modified ? OutsideQuestion::ReloadLosingEdits : OutsideQuestion::Reload;
}

// Only the latest answer is kept: with B answered and then C answered, a return to B is asked
// about again.
void COutsideChanges::answered(const FileIdentity& kept, const FileNow& now) {
    hasAnswer = true;
    answerKept = kept;
    answerSeen = now;
}

std::string outsideChangeText(OutsideQuestion question, const std::string& path) {
    switch (question) {
    case OutsideQuestion::Reload:
        return path + "\n\nThis file has been changed outside Velmor.\nReload it?";
    case OutsideQuestion::ReloadLosingEdits:
        return path +
               "\n\nThis file has been changed outside Velmor, and your changes are not saved.\nReload it and lose "
               "your changes?";
    case OutsideQuestion::Deleted:
        return path +
               "\n\nThis file has been deleted or moved outside Velmor.\nYour document is kept; save it to write the "
               "file again.";
    default:
        return std::string();
    }
}

std::string overwriteChangedText(const std::string& path) {
    return path + "\n\nThis file has been changed outside Velmor since it was opened or saved.\nOverwrite those changes?";
}
