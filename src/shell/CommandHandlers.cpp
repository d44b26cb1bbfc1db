// The handler table: one entry per command of the command table, in the
// same order.
#include "shell/CommandHandlers.h"

#include "integration/ContextEntries.h"
#include "integration/ShortcutsDialog.h"
#include "document/FileCommands.h"
#include "settings/OptionDialogs.h"
#include "shell/CommandTable.h"
#include "shell/HexWindow.h"
#include "shell/ShellCommands.h"
#include "shell/UndoCommands.h"
#include "tools/AppendBytes.h"
#include "tools/EnterDecimal.h"
#include "tools/FloatValue.h"
#include "tools/HexdumpExport.h"
#include "tools/ModifyBits.h"
#include "tools/MoveCopy.h"
#include "tools/CopyDialog.h"
#include "tools/CutDeleteDialog.h"
#include "tools/PasteDialog.h"
#include "tools/BookmarkDialogs.h"
#include "tools/FindDialog.h"
#include "tools/GotoDialogs.h"
#include "tools/ReplaceDialog.h"
#include "tools/ChecksumsDialog.h"
#include "tools/CopyAsDialog.h"
#include "shell/Panes.h"
#include "tools/FindAll.h"
#include "tools/CompareView.h"

namespace {

using namespace cmd;

// A tool's handler takes the editor as its tools see it.
template <void (*Run)(EditorAccess&, unsigned)>
void viaTools(CHexWindow& e, unsigned id) {
    // Run is a template argument, not a parameter, so each tool command gets a plain function of
    // its own with the CommandHandler signature, which the table can store. The id is passed on
    // because some tools serve two commands: findNextCommand runs for both kFindPrevious and
    // kFindNext and has only the id to tell them apart.
    Run(e.tools(), id);
}

// Not const, because swapHandler writes into it. Lookups go by id, so a misplaced row would still
// be found, but handlerTable promises callers CommandId order. Several ids may share one handler:
// kClose and kNew both run newCommand, and the ten caret keys all run moveCaretCommand, which
// passes the id on to choose the movement. A new command needs a row here as well as in the
// command table; without one executeCommand passes the guard and then finds nothing to run.
HandlerEntry kHandlers[] = {
    {kScrollUp, scrollUpCommand},
    {kScrollDown, scrollDownCommand},
    {kGotoTop, moveCaretCommand},
    {kGotoBottom, moveCaretCommand},
    {kRight_, moveCaretCommand},
    {kLeft_, moveCaretCommand},
    {kUp_, moveCaretCommand},
    {kDown_, moveCaretCommand},
    {kOpen, openCommand},
    {kClose, newCommand},
    {kScrollPageDown, scrollPageDownCommand},
    {kScrollPageUp, scrollPageUpCommand},
    {kPageDown, moveCaretCommand},
    {kPageUp, moveCaretCommand},
    {kModifyBits, viaTools<modifyBitsCommand>},
    {kColors, colorsCommand},
    {kSaveAs, saveAsCommand},
    {kDataMode, dataModeCommand},
    {kBinaryMode, binaryModeCommand},
    {kCharacterSet, characterSetCommand},
    {kContextMenuDlg, contextMenuDlgCommand},
    {kEnd_, moveCaretCommand},
    {kHome_, moveCaretCommand},
    {kTabSwitch, tabSwitchCommand},
    {kGotoOffset, viaTools<gotoOffsetCommand>},
    {kNew, newCommand},
    {kDecimalValue, viaTools<decimalValueCommand>},
    {kInsertMode, insertModeCommand},
    {kSave, saveCommand},
    {kShortcuts, shortcutsCommand},
    {kProperties, propertiesCommand},
    {kReadonly, readonlyCommand},
    {kDeleteFile, deleteFileCommand},
    {kExecute, executeFileCommand},
    {kNothing, nothingCommand},
    {kBookmarkAdd, viaTools<bookmarkAddCommand>},
    {kBookmarkRemove, viaTools<bookmarkRemoveCommand>},
    {kBookmarkRemoveAll, removeAllBookmarksCommand},
    {kFloatValue, viaTools<floatValueCommand>},
    {kSelectBlock, viaTools<selectBlockCommand>},
    {kSelectAll, selectAllCommand},
    {kSelLeft, moveSelectionCommand},
    {kSelRight, moveSelectionCommand},
    {kSelUp, moveSelectionCommand},
    {kSelDown, moveSelectionCommand},
    {kSaveSelection, saveSelectionCommand},
    {kSelEnd, moveSelectionCommand},
    {kSelHome, moveSelectionCommand},
    {kSelPageUp, moveSelectionCommand},
    {kSelPageDown, moveSelectionCommand},
    {kSelTop, moveSelectionCommand},
    {kSelBottom, moveSelectionCommand},
    {kInsertFile, insertFileCommand},
    {kReplace, viaTools<replaceCommand>},
    {kFind, viaTools<findCommand>},
    {kFindPrevious, viaTools<findNextCommand>},
    {kFindNext, viaTools<findNextCommand>},
    {kDelete_, viaTools<cutDeleteCommand>},
    {kCut, viaTools<cutDeleteCommand>},
    {kCopy, viaTools<copyCommand>},
    {kPaste, viaTools<pasteCommand>},
    {kMakeBackups, makeBackupsCommand},
    {kHelp, helpCommand},
    {kBackspace, backspaceCommand},
    {kMoveCopy, viaTools<moveCopyCommand>},
    {kExportHexdump, viaTools<exportHexdumpCommand>},
    {kOpenPartially, openPartiallyCommand},
    {kViewSettings, viewSettingsCommand},
    {kAppendBytes, viaTools<appendBytesCommand>},
    {kUndo, undoCommand},
    {kRedo, redoCommand},
    {kRedoShiftZ, redoCommand},
    {kReload, reloadCommand},
    {kDataInspector, dataInspectorCommand},
    {kChecksums, viaTools<checksumsCommand>},
    {kCopyAs, viaTools<copyAsCommand>},
    {kSwitchPane, switchPaneCommand},
    {kFindAll, viaTools<findAllCommand>},
    {kCompare, viaTools<compareCommand>},
    {kCloseCompare, viaTools<closeCompareCommand>},
    {kNextDifference, viaTools<differenceCommand>},
    {kPreviousDifference, viaTools<differenceCommand>},
};

}  // namespace

// Scans from the top and returns the first match. The result is read from the table at each call,
// so a handler put in by swapHandler takes effect with the next command. executeCommand skips the
// undo step and the paint when this returns null.
CommandHandler handlerFor(unsigned id) {
    for (const HandlerEntry& entry : kHandlers)
        if (entry.id == id) return entry.run;
    return nullptr;
}

// count must point to a variable, as it is written without a check. The pointer leads to the live
// table, not a copy, so later swaps show through it.
const HandlerEntry* handlerTable(unsigned* count) {
    *count = sizeof(kHandlers) / sizeof(kHandlers[0]);
    return kHandlers;
}

// The change lasts until it is swapped back, so the caller keeps the result: old =
// swapHandler(kFind, probe), and afterwards swapHandler(kFind, old). Only the row with this id
// changes; kFindNext keeps its handler when kFindPrevious is swapped, although both start with the
// same one.
CommandHandler swapHandler(unsigned id, CommandHandler run) {
    for (HandlerEntry& entry : kHandlers)
        if (entry.id == id) {
            CommandHandler old = entry.run;
            entry.run = run;
            return old;
        }
    return nullptr;
}
