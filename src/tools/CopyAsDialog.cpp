#include "tools/CopyAsDialog.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/Clipboard.h"
#include "base/Dialog.h"
#include "base/MessageBoxes.h"
#include "resources/resource.h"
#include "tools/ByteText.h"
#include "tools/CopyAsSystem.h"
#include "tools/CopyAsText.h"
#include "tools/EditorAccess.h"

namespace {

constexpr int kFormatCount = 5;

// The format chosen last, proposed again (for as long as the program runs).
copyas::Format lastFormat = copyas::Format::CArray;

// The text of the range; Base64 through the system's encoder (its own when
// the system has none). Throws std::bad_alloc without memory.
std::string textOf(copyas::Format format, const CDocument& doc, uint64_t first, uint64_t last) {
    if (format == copyas::Format::Base64) {
        std::vector<uint8_t> bytes(size_t(last - first));
        if (!bytes.empty()) doc.read(first, bytes.size(), bytes.data());
        std::string text;
        if (copyas::systemBase64(bytes.data(), bytes.size(), &text)) return text;
    }
    return copyas::text(format, doc, first, last);
}

class CCopyAsDialog : public CDialog {
public:
    CCopyAsDialog(EditorAccess& e, uint64_t f, uint64_t l) : editor(e), first(f), last(l) {}

private:
    BOOL onInit() override {
        const int chosen = IDC_CA_CARRAY + int(lastFormat);
        check(chosen, true);
        focus(chosen);
        return FALSE;
    }

    void onOk() override {
        copyas::Format format = lastFormat;
        for (int i = 0; i < kFormatCount; ++i)
            if (checked(IDC_CA_CARRAY + i)) format = copyas::Format(i);
        lastFormat = format;
        CWaitCursor wait;
        const CDocument& doc = editor.document();
        // The bound of Copy, and its words: a text the clipboard could not
        // take is refused before any of it is made, and another format
        // (a shorter text) may still be chosen.
        const uint64_t size = copyas::textSize(format, doc, first, last);
        if (size > kMaxEscapedLength) {
            showErrorBox(dlg, "Too much data to copy!");
            return;
        }
        if (size > kClipboardTextLimit) {
            showErrorBox(dlg, kClipboardLimitText);
            return;
        }
        std::string text;
        try {
            text = textOf(format, doc, first, last);
        } catch (const std::bad_alloc&) {
            showErrorBox(dlg, "Could not allocate enough memory!");
            return end(-1);
        }
        putClipboardText(dlg, text.size(), [&](char* block) { std::memcpy(block, text.data(), text.size()); });
        end(0);
    }

    EditorAccess& editor;
    uint64_t first, last;
};

}  // namespace

void copyAsCommand(EditorAccess& e, unsigned) {
    SelectionEnds ends;
    if (!e.selectionEnds(&ends)) return;
    const uint64_t size = e.document().size();
    const uint64_t first = ends.low();
    const uint64_t last = ends.high() < size ? ends.high() + 1 : size;  // the end slot is no byte
    if (first >= last) return;
    CCopyAsDialog dialog(e, first, last);
    dialog.run(e.owner(), IDD_COPY_AS);
}
