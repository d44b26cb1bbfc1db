#include "tools/HexdumpExport.h"

#include <windows.h>
#include <commdlg.h>

#include <cstdio>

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

namespace {

// The largest text given to the clipboard in one block.
constexpr uint64_t kClipboardLimit = 1ull << 30;
// Ranges up to this many bytes are written before a progress dialog could be read.
constexpr uint64_t kQuickExport = 1u << 20;

class CExportDialog : public CDialog {
public:
    explicit CExportDialog(EditorAccess& e) : editor(e) {}

private:
    BOOL onInit() override {
        limitText(IDC_EH_START, 10);
        limitText(IDC_EH_END, 10);
        uint32_t from, to;
        SelectionEnds ends;
        if (editor.selectionEnds(&ends)) {
            from = uint32_t(ends.anchor);
            to = uint32_t(ends.end);
        } else {
            // On the end slot: the last byte.
            const uint64_t caret = editor.caret();
            from = to = uint32_t(caret < editor.document().size() || caret == 0 ? caret : caret - 1);
        }
        char text[32];
        std::snprintf(text, sizeof(text), "x%x", unsigned(from));
        setText(IDC_EH_START, text);
        std::snprintf(text, sizeof(text), "x%x", unsigned(to));
        setText(IDC_EH_END, text);
        CheckRadioButton(dlg, IDC_EH_CLIPBOARD, IDC_EH_FILE, IDC_EH_CLIPBOARD);
        CheckRadioButton(dlg, IDC_EH_HEXLINE, IDC_EH_DEFAULT, IDC_EH_DEFAULT);
        return TRUE;
    }

    void onOk() override {
        const uint32_t start = number(IDC_EH_START);
        if (start == kInvalidNumber) return;
        const uint32_t stop = number(IDC_EH_END);
        if (stop == kInvalidNumber) return;
        // Both ends must name document bytes.
        const uint64_t length = editor.document().size();
        if (start >= length) return refuse(IDC_EH_START, "The start offset is out of range!");
        if (stop >= length) return refuse(IDC_EH_END, "The end offset is out of range!");
        hexdump::Range range;
        range.bytes = &editor.document();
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
        if (size > kClipboardLimit) {
            showErrorBox(dlg, "Could not export hexdump!");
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
        ExportResult result;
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
            result = writeHexdumpFile(name, range, [&](uint64_t done, uint64_t total) {
                return progress.step(done, total);
            });
            EnableWindow(dlg, TRUE);
        }
        if (result == ExportResult::NoMemory) {
            showErrorBox(dlg, "Could not export hexdump!");
            return end(-1);
        }
        if (result == ExportResult::Written) showInfoBox(dlg, "Hexdump saved to file!");
        else if (result == ExportResult::Failed) showErrorBox(dlg, "Could not save data to file!");
        end(0);
    }

    EditorAccess& editor;
};

}  // namespace

void exportHexdumpCommand(EditorAccess& editor, unsigned) {
    CExportDialog dialog(editor);
    dialog.run(editor.owner(), IDD_EXPORT_HEXDUMP);
}
