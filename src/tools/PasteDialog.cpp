#include "tools/PasteDialog.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "resources/resource.h"
#include "base/Dialog.h"
#include "base/MessageBoxes.h"
#include "tools/ByteText.h"
#include "tools/ClipboardRead.h"
#include "tools/CopyRange.h"
#include "tools/EditorAccess.h"
#include "tools/PasteRules.h"

namespace {

const char kInvalidFormat[] = "Error: Invalid format.";

class CPasteDialog : public CDialog {
public:
    explicit CPasteDialog(EditorAccess& e) : editor(e) {}

private:
    BOOL onInit() override {
        CheckRadioButton(dlg, IDC_PASTE_INSERT, IDC_PASTE_OVERWRITE,
                         editor.options().overwriteMode ? IDC_PASTE_OVERWRITE : IDC_PASTE_INSERT);
        joining = true;
        nextViewer = SetClipboardViewer(dlg);
        joining = false;
        inChain = true;
        fillFormats(false);
        limitText(IDC_PASTE_TIMES, 10);
        setText(IDC_PASTE_TIMES, "1");
        limitText(IDC_PASTE_VIEWER, 0);  // as much as the control takes
        setText(IDC_PASTE_VIEWER, "");
        showFormat(false);
        return TRUE;
    }

    bool onMessage(UINT msg, WPARAM wParam, LPARAM lParam, INT_PTR* result) override {
        switch (msg) {
        case WM_DRAWCLIPBOARD:
            // The next viewer first, so no other viewer waits for us; then
            // a silent refresh: another program's clipboard is no error here.
            if (nextViewer) SendMessageA(nextViewer, msg, wParam, lParam);
            if (!joining) {
                fillFormats(true);
                showFormat(true);
            }
            *result = 0;
            return true;
        case WM_CHANGECBCHAIN:
            if (HWND(wParam) == nextViewer)
                nextViewer = HWND(lParam);
            else if (nextViewer)
                SendMessageA(nextViewer, msg, wParam, lParam);
            *result = 0;
            return true;
        case WM_DESTROY:
            if (inChain) ChangeClipboardChain(dlg, nextViewer);
            inChain = false;
            return false;
        default:
            return false;
        }
    }

    bool onCommand(unsigned id, unsigned code) override {
        if (id == IDC_PASTE_FORMATS) {
            // Selection changes only: focus changes are no reason to read
            // the clipboard (nor to show a box from inside a focus change).
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK) showFormat(false);
            return true;
        }
        if (id == IDC_PASTE_REFRESH && code == BN_CLICKED) {
            fillFormats(false);
            return true;
        }
        return false;
    }

    HWND list() const { return item(IDC_PASTE_FORMATS); }

    // The format of the selected line, or 0 when none is selected.
    UINT selectedFormat() const {
        LRESULT line = SendMessageA(list(), LB_GETCURSEL, 0, 0);
        if (line == LB_ERR) return 0;
        return UINT(SendMessageA(list(), LB_GETITEMDATA, WPARAM(line), 0));
    }

    // Lists the clipboard's formats. An empty or busy clipboard keeps the
    // list and shows a box; when silent, an empty clipboard empties the list.
    void fillFormats(bool silent) {
        if (CountClipboardFormats() == 0) {
            if (silent) {
                SendMessageA(list(), LB_RESETCONTENT, 0, 0);
                return greyTextChoice();
            }
            return (void)showErrorBox(dlg, "Could not open clipboard!");
        }
        CClipboard clipboard(dlg);
        if (!clipboard.open()) {
            if (!silent) {
                clipboard.close();
                showErrorBox(dlg, "Could not open clipboard!");
            }
            return;
        }
        SendMessageA(list(), LB_RESETCONTENT, 0, 0);
        LRESULT textLine = LB_ERR;
        for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) {
            char label[128];
            clipboardFormatLabel(format, label, sizeof(label));
            LRESULT line = SendMessageA(list(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
            if (line < 0) continue;
            SendMessageA(list(), LB_SETITEMDATA, WPARAM(line), LPARAM(format));
            if (format == CF_TEXT && textLine == LB_ERR) textLine = line;
        }
        clipboard.close();
        SendMessageA(list(), LB_SETCURSEL, WPARAM(textLine == LB_ERR ? 0 : textLine), 0);
        greyTextChoice();
    }

    // "Paste binary coded Values as Text" only means something for 8-bit text.
    void greyTextChoice() {
        UINT format = selectedFormat();
        EnableWindow(item(IDC_PASTE_AS_TEXT), format == 0 || isByteTextFormat(format));
    }

    // The viewer: the selected format's bytes as a text, up to the first
    // zero byte or the block's end (at most kPasteViewerLimit of them).
    void showFormat(bool silent) {
        greyTextChoice();
        UINT format = selectedFormat();
        if (!format) {
            setText(IDC_PASTE_VIEWER, kInvalidFormat);
            if (!silent) focus(IDC_PASTE_FORMATS);
            return;
        }
        std::string shown;
        ClipboardRead read = readClipboardBlock(dlg, format, [&](const uint8_t* block, uint32_t size) {
            const void* zero = std::memchr(block, 0, size < kPasteViewerLimit ? size : kPasteViewerLimit);
            size_t length = zero ? size_t(static_cast<const uint8_t*>(zero) - block)
                                 : (size < kPasteViewerLimit ? size : kPasteViewerLimit);
            shown.assign(reinterpret_cast<const char*>(block), length);
            return true;
        });
        switch (read) {
        case ClipboardRead::Ok:
            return setText(IDC_PASTE_VIEWER, shown.c_str());
        case ClipboardRead::NoData:
            return setText(IDC_PASTE_VIEWER, kInvalidFormat);
        case ClipboardRead::Busy:
            if (silent) return;
            showErrorBox(dlg, "Could not open clipboard!");
            return end(-1);
        default:
            return;  // no memory block: the viewer keeps its text
        }
    }

    void onOk() override {
        UINT format = selectedFormat();
        if (!format) return refuse(IDC_PASTE_FORMATS, "You have to select a clipboard format first!");
        const bool decode = isByteTextFormat(format) && !checked(IDC_PASTE_AS_TEXT);
        CountField times = readCountField(text(IDC_PASTE_TIMES).c_str());
        const bool overwrite = checked(IDC_PASTE_OVERWRITE);
        CDocument& store = editor.document();
        const uint64_t caret = editor.caret();
        // The data go from the clipboard block straight into the document:
        // decoded (or copied) into the gap of the insert or over the bytes
        // overwritten, and repeated there. The decoded length is counted
        // first, so that the store moves its tail once and no buffer stands
        // between the block and the document.
        PasteError planError = PasteError::None;
        uint32_t total = 0;
        ClipboardRead read = readClipboardBlock(dlg, format, [&](const uint8_t* block, uint32_t size) {
            const uint32_t n = pasteDataLength(format, block, size);
            const char* source = reinterpret_cast<const char*>(block);
            const UnescapedCount counted = decode ? countUnescaped(source, n) : UnescapedCount{};
            const uint32_t length = decode ? counted.length : n;
            PastePlan plan = planPaste(length, times.value, times.tooLarge, overwrite, caret, store.getSize(),
                                       CDocument::kMaxSize + 1);
            // The data are made in one block of memory: more than half
            // the address space cannot be had.
            if (plan.error == PasteError::None && plan.total > SIZE_MAX / 2) plan.error = PasteError::TooLarge;
            planError = plan.error;
            if (plan.error != PasteError::None || plan.total == 0) return true;
            total = uint32_t(plan.total);
            CWaitCursor wait;
            auto fill = [&](uint8_t* at) {
                if (decode) unescapeCounted(source, n, counted, at);
                else std::memcpy(at, block, length);
                repeatInPlace(at, length, times.value);
                return true;
            };
            return (overwrite ? store.overwriteFilled(caret, total, fill) : store.insertFilled(caret, total, fill)) != 0;
        });
        switch (read) {
        case ClipboardRead::Ok:
            break;
        case ClipboardRead::Busy:
            return fail("Could not open clipboard!");
        case ClipboardRead::UseFailed:
            return fail("Could not allocate enough memory!");
        default:
            return fail("Could not get data from clipboard!");
        }
        if (planError == PasteError::NoSpace) return fail("Not enough space to write data!");
        if (planError == PasteError::TooLarge) return fail("Could not allocate enough memory!");
        editor.markModified();  // also for no copies
        editor.setCaret(caret + uint64_t(total), editor.caretOnLowDigit());
        end(0);
    }

    EditorAccess& editor;
    HWND nextViewer = nullptr;
    bool joining = false;
    bool inChain = false;
};

}  // namespace

void pasteCommand(EditorAccess& e, unsigned) {
    runDialog<CPasteDialog>(e.owner(), IDD_PASTE, e);
}
