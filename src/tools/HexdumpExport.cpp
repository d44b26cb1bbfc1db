/*
 * Asks for two offsets and a destination, turns them into a hexdump::Range and sends its text to
 * the clipboard or to a file. onInit fills the fields from the selection or the caret, and onOk
 * checks them and picks toClipboard or toFile. Both formatting paths read the document directly
 * through the range's pointer, so no bytes are copied up front.
 */
#include "tools/HexdumpExport.h"

#include <windows.h>
#include <commdlg.h>

#include <cstdio>

#include "document/DocumentFile.h"
#include "document/FileDialogs.h"
#include "resources/resource.h"
#include "base/Dialog.h"
#include "tools/ClipboardText.h"
#include "tools/EditorAccess.h"
#include "tools/HexdumpFile.h"
#include "base/LateLibraries.h"
#include "base/MessageBoxes.h"
#include "base/NumberParse.h"
#include "base/Progress.h"
#include "tools/ValueText.h"

namespace {

// The largest text given to the clipboard in one block.
// Ranges up to this many bytes are written before a progress dialog could be read.
constexpr uint64_t kQuickExport = 1u << 20;

class CExportDialog : public CDialog {
public:
    explicit CExportDialog(EditorAccess& e) : editor(e) {}

private:
    BOOL onInit() override {
        const unsigned limit = positionFieldLimit(editor.document().size());
        limitText(IDC_EH_START, limit);
        limitText(IDC_EH_END, limit);
        uint64_t from, to;
        SelectionEnds ends;
        if (editor.selectionEnds(&ends)) {
            from = ends.anchor;
            to = ends.end;
        } else {
            // On the end slot: the last byte.
            const uint64_t caret = editor.caret();
            // With no selection both fields name one byte. In a document of 5 bytes a caret at 5
            // gives 4; in an empty one it stays 0, since 0 - 1 would wrap.
            from = to = caret < editor.document().size() || caret == 0 ? caret : caret - 1;
        }
        setText(IDC_EH_START, values::offsetFieldText(from).c_str());
        setText(IDC_EH_END, values::offsetFieldText(to).c_str());
        CheckRadioButton(dlg, IDC_EH_CLIPBOARD, IDC_EH_FILE, IDC_EH_CLIPBOARD);
        CheckRadioButton(dlg, IDC_EH_HEXLINE, IDC_EH_DEFAULT, IDC_EH_DEFAULT);
        return TRUE;
    }

    void onOk() override {
        const uint64_t length = editor.document().size();
        uint64_t start, stop;
        // A failed parse keeps the dialog open. In an empty document no start passes the range
        // check below, so a Range is built only over existing bytes.
        if (!position(IDC_EH_START, length, &start) || !position(IDC_EH_END, length, &stop)) return;
        // Both ends must name document bytes.
        if (start >= length) return refuse(IDC_EH_START, "The start offset is out of range!");
        if (stop >= length) return refuse(IDC_EH_END, "The end offset is out of range!");
        hexdump::Range range;
        range.bytes = &editor.document();
        // The offsets may be typed in either order, and a selection's anchor may lie behind its
        // end, but Range needs first <= last.
        range.first = start < stop ? start : stop;
        range.last = start < stop ? stop : start;
        const ToolOptions options = editor.options();
        range.bytesPerLine = options.bytesPerLine;
        range.base = options.showFileOffsets ? editor.document().partialOffset : 0;
        range.layout = checked(IDC_EH_DEFAULT) ? hexdump::Layout::Default : hexdump::Layout::HexLine;
        if (checked(IDC_EH_FILE)) return toFile(range);
        toClipboard(range);
    }

    void toClipboard(const hexdump::Range& range) {
        const uint64_t size = hexdump::textSize(range);
        // The size is computed from the range alone, so a text too long is refused before a
        // clipboard block is requested.
        if (size > kClipboardTextLimit) {
            showErrorBox(dlg, kClipboardLimitText);
            return end(-1);
        }
        if (putClipboardText(dlg, size_t(size), [&](char* block) { formatHexdumpInto(block, size, range); }))
            showInfoBox(dlg, "Hexdump copied to clipboard!");
        end(0);
    }

    void toFile(const hexdump::Range& range) {
        char name[kPathSize] = "Hexdump.txt";
        if (!askFileName(dlg, name, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN,
                         true))
            return end(0);
        // Written onto the document's own file, the file is Velmor's: no
        // change from outside.
        const bool ownFile = isDocumentFile(editor.document(), name);
        ExportResult result;
        // last is inclusive, so the difference is one less than the byte count: exactly 1,048,576
        // bytes still take the quick way, without progress or cancelling.
        if (uint64_t(range.last) - range.first < kQuickExport) {
            CWaitCursor wait;
            result = writeHexdumpFile(name, range, nullptr);
        } else {
            // The dialog takes no clicks while the progress dialog pumps.
            EnableWindow(dlg, FALSE);
            CWaitCursor wait;
            CBusyScope busy(editor.operation());
            CProgressDialog progress(editor.owner(), editor.operation());
            progress.status("Exporting hexdump ...");
            // What step returns goes straight back to the writer, where false cancels the export.
            result = writeHexdumpFile(name, range, [&](uint64_t done, uint64_t total) {
                return progress.step(done, total);
            });
            // The dialog is enabled again before the block ends and destroys the progress dialog,
            // the busy scope and the wait cursor, in that order.
            EnableWindow(dlg, TRUE);
        }
        // ownFile was determined before the write replaced the file. The identity is retaken only
        // on success, as a failed or cancelled export leaves the old file in place.
        if (ownFile && result == ExportResult::Written) retakeIdentity(editor.document());
        if (result == ExportResult::NoMemory) {
            showErrorBox(dlg, "Could not export hexdump!");
            return end(-1);
        }
        // A cancelled export shows no message and closes the dialog like a finished one.
        if (result == ExportResult::Written) showInfoBox(dlg, "Hexdump saved to file!");
        else if (result == ExportResult::Failed) showErrorBox(dlg, "Could not save data to file!");
        end(0);
    }

    EditorAccess& editor;
};

}  // namespace

void exportHexdumpCommand(EditorAccess& editor, unsigned) {
    runDialog<CExportDialog>(editor.owner(), IDD_EXPORT_HEXDUMP, editor);
}
