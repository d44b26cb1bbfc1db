#include "shell/CommandTable.h"

#include <cstdio>
#include <cstring>

namespace cmd {
namespace {

constexpr uint16_t kEditGuard = kNotReadOnly | kNoSelection | kOnByte;

const CommandEntry kTable[] = {
    {kScrollUp, kUp, kCtrl, 110, kAlways},
    {kScrollDown, kDown, kCtrl, 109, kAlways},
    {kGotoTop, kHome, kCtrl, 107, kAlways},
    {kGotoBottom, kEnd, kCtrl, 108, kAlways},
    {kRight_, kRight, kNone, 0, kAlways},
    {kLeft_, kLeft, kNone, 0, kAlways},
    {kUp_, kUp, kNone, 0, kAlways},
    {kDown_, kDown, kNone, 0, kAlways},
    {kOpen, 'O', kCtrl, 103, kAlways},
    {kClose, 'I', kCtrl, 106, kAlways},
    {kScrollPageDown, kNext, kCtrl, 124, kAlways},
    {kScrollPageUp, kPrior, kCtrl, 123, kAlways},
    {kPageDown, kNext, kNone, 0, kAlways},
    {kPageUp, kPrior, kNone, 0, kAlways},
    {kModifyBits, 'B', kCtrl, 153, kEditGuard},
    {kColors, 'O', kCtrl | kShift, 146, kAlways},
    {kSaveAs, 'S', kCtrl | kShift, 161, kAlways},
    {kDataMode, 'D', kCtrl | kShift, 137, kAlways},
    {kBinaryMode, 'B', kCtrl | kShift, 138, kAlways},
    {kCharacterSet, 'C', kCtrl | kShift, 135, kNoSelection},
    {kContextMenuDlg, 'M', kCtrl | kShift, 141, kAlways},
    {kEnd_, kEnd, kNone, 0, kAlways},
    {kHome_, kHome, kNone, 0, kAlways},
    {kTabSwitch, kTab, kNone, 148, kAlways},
    {kGotoOffset, 'G', kCtrl, 150, kNotEmpty},
    {kNew, 'N', kCtrl, 155, kAlways},
    {kDecimalValue, 'D', kCtrl, 157, kEditGuard},
    {kInsertMode, kInsert, kNone, 159, kNotReadOnly},
    {kSave, 'S', kCtrl, 160, kAlways},
    {kShortcuts, 'T', kCtrl | kShift, 143, kAlways},
    {kProperties, kReturn, kAlt, 162, kAlways},
    {kReadonly, 'R', kAlt, 163, kAlways},
    {kDeleteFile, 'L', kCtrl | kShift, 156, kAlways},
    {kExecute, kF9, kNone, 165, kAlways},
    {kNothing, 'A', kCtrl | kShift, 0, kNever},
    {kBookmarkAdd, 'K', kCtrl, 169, kNotEmpty},
    {kBookmarkRemove, 'K', kAlt, 170, kHasBookmarks},
    {kBookmarkRemoveAll, 'K', kCtrl | kShift, 171, kHasBookmarks},
    {kFloatValue, 'P', kCtrl, 151, kNoSelection | kOnByte},
    {kSelectBlock, 'E', kCtrl, 192, kNotEmpty},
    {kSelectAll, 'A', kCtrl, 191, kNotEmpty},
    {kSelLeft, kLeft, kShift, 0, kNotEmpty},
    {kSelRight, kRight, kShift, 0, kNotEmpty},
    {kSelUp, kUp, kShift, 0, kNotEmpty},
    {kSelDown, kDown, kShift, 0, kNotEmpty},
    {kSaveSelection, 'J', kCtrl, 194, kSelection},
    {kSelEnd, kEnd, kShift, 0, kNotEmpty},
    {kSelHome, kHome, kShift, 0, kNotEmpty},
    {kSelPageUp, kPrior, kShift, 0, kNotEmpty},
    {kSelPageDown, kNext, kShift, 0, kNotEmpty},
    {kSelTop, kHome, kCtrl | kShift, 0, kNotEmpty},
    {kSelBottom, kEnd, kCtrl | kShift, 0, kNotEmpty},
    {kInsertFile, 'I', kCtrl | kShift, 195, kNoSelection | kNotReadOnly},
    {kReplace, 'H', kCtrl, 213, kNotEmpty | kNotReadOnly},
    {kFind, 'F', kCtrl, 198, kNotEmpty},
    {kFindPrevious, kF4, kNone, 201, kAlways},
    {kFindNext, kF3, kNone, 200, kAlways},
    {kDelete_, kDelete, kNone, 204, kNotReadOnly | kOnByteOrSelection},
    {kCut, 'X', kCtrl, 203, kNotReadOnly | kOnByteOrSelection},
    {kCopy, 'C', kCtrl, 206, kOnByteOrSelection},
    {kPaste, 'V', kCtrl, 208, kNotReadOnly | kNoSelection | kClipboardFull},
    {kMakeBackups, 'M', kAlt, 211, kAlways},
    {kHelp, kF1, kNone, 214, kAlways},
    {kBackspace, kBack, kNone, 0, kNoSelection | kCaretPositive},
    {kMoveCopy, 'M', kCtrl, 240, kOnByte | kNotEmpty | kNotReadOnly},
    {kExportHexdump, 'H', kCtrl | kShift, 196, kNotEmpty},
    {kOpenPartially, 'P', kCtrl | kShift, 234, kAlways},
    {kViewSettings, 'V', kCtrl | kShift, 238, kAlways},
    {kAppendBytes, 'Q', kCtrl, 167, kNotReadOnly | kNoSelection},
};

const char* vkName(uint8_t vk) {
    switch (vk) {
    case kBack: return "Backspace";
    case kTab: return "TAB";
    case kReturn: return "Enter";
    case kPrior: return "Page Up";
    case kNext: return "Page Down";
    case kEnd: return "End";
    case kHome: return "Home";
    case kLeft: return "Left";
    case kUp: return "Up";
    case kRight: return "Right";
    case kDown: return "Down";
    case kInsert: return "Ins";
    case kDelete: return "Del";
    case kF1: return "F1";
    case kF3: return "F3";
    case kF4: return "F4";
    case kF9: return "F9";
    default: return nullptr;
    }
}

}  // namespace

const CommandEntry* table(unsigned* count) {
    *count = sizeof(kTable) / sizeof(kTable[0]);
    return kTable;
}

const CommandEntry* find(unsigned id) {
    for (const CommandEntry& entry : kTable)
        if (entry.id == id) return &entry;
    return nullptr;
}

unsigned commandForMenuItem(unsigned menuItem) {
    if (menuItem == 0) return 0;
    for (const CommandEntry& entry : kTable)
        if (entry.menuItem == menuItem) return entry.id;
    return 0;
}

bool guardHolds(uint16_t guard, const GuardState& s) {
    if (guard & kNever) return false;
    if ((guard & kNotReadOnly) && s.readOnly) return false;
    if ((guard & kNoSelection) && s.selection) return false;
    if ((guard & kOnByte) && !s.onByte) return false;
    if ((guard & kNotEmpty) && s.empty) return false;
    if ((guard & kSelection) && !s.selection) return false;
    if ((guard & kHasBookmarks) && s.bookmarkCount == 0) return false;
    if ((guard & kClipboardFull) && s.clipboardEmpty) return false;
    if ((guard & kCaretPositive) && s.caretOffset <= 0) return false;
    if ((guard & kOnByteOrSelection) && !(s.onByte || s.selection)) return false;
    return true;
}

const char* keyText(const CommandEntry& entry, char* buffer, unsigned size) {
    char key[16];
    const char* name = vkName(entry.vk);
    if (!name) {
        key[0] = char(entry.vk);
        key[1] = 0;
        name = key;
    }
    std::snprintf(buffer, size, "%s%s%s%s", (entry.mods & kCtrl) ? "Ctrl+" : "",
                  (entry.mods & kShift) ? "Shift+" : "", (entry.mods & kAlt) ? "Alt+" : "", name);
    return buffer;
}

bool isCaretMovement(unsigned id) {
    switch (id) {
    case kGotoTop: case kGotoBottom: case kRight_: case kLeft_: case kUp_: case kDown_:
    case kPageDown: case kPageUp: case kEnd_: case kHome_:
        return true;
    default:
        return false;
    }
}

bool isSelectionMovement(unsigned id) {
    switch (id) {
    case kSelLeft: case kSelRight: case kSelUp: case kSelDown: case kSelEnd: case kSelHome:
    case kSelPageUp: case kSelPageDown: case kSelTop: case kSelBottom:
        return true;
    default:
        return false;
    }
}

}  // namespace cmd
