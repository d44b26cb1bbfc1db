#include "tools/FindDialog.h"

#include <cstring>
#include <vector>

#include "resources/resource.h"
#include "shell/CommandTable.h"
#include "shell/HexWindow.h"
#include "tools/ByteText.h"
#include "tools/FindAll.h"
#include "base/Dialog.h"
#include "base/MessageBoxes.h"
#include "tools/PatternText.h"
#include "tools/Search.h"

namespace {

const char kNoMemory[] = "Could not allocate enough memory!";
const char kNotFoundText[] = "The search string could not be found!";

// The selected bytes' low and high ends.
void selectionEnds(const CHexWindow& e, uint32_t* low, uint32_t* high) {
    uint32_t a = e.selectionAnchor, b = uint32_t(e.selectionEnd);
    *low = a < b ? a : b;
    *high = a < b ? b : a;
}

void selectHit(CHexWindow& e, uint32_t hit, uint32_t length) {
    e.caretLowNibble = 1;
    e.caretOffset = int32_t(hit);
    e.placeCaret(1);
    e.setSelection(hit, hit + length - 1);
}

class CFindDialog : public CDialog {
public:
    explicit CFindDialog(CHexWindow& editor) : e(editor) {}

private:
    // The escaped form of the bytes into the pattern box; false (and a
    // message) when its text could not be had.
    bool showBytes(const uint8_t* bytes, uint32_t count) {
        CByteText text;
        if (!text.toText(bytes, count)) {
            showErrorBox(dlg, kNoMemory);
            return false;
        }
        setText(IDC_FIND_TEXT, text.getText());
        return true;
    }

    // The box and 1104 agree: 1104 is checked only when the box shows the
    // typed form of bytes that were widened to UTF-16.
    bool prefill() {
        if (e.hasSelectionEnds()) {
            uint32_t low, high;
            selectionEnds(e, &low, &high);
            const uint32_t count = high - low + 1;
            if (high < e.document.getSize() - 1 && count <= kFindPrefillLimit) {
                std::vector<uint8_t> copy(count);
                e.document.read(low, count, copy.data());
                const uint8_t* selected = copy.data();
                CMallocBytes narrow;
                uint32_t narrowLength = 0;
                if (e.searchChoices.findUnicode && narrowPattern(selected, count, &narrow, &narrowLength)) {
                    check(IDC_FIND_UNICODE, showBytes(narrow.get(), narrowLength));
                } else {
                    showBytes(selected, count);
                }
                return true;
            }
        }
        if (!e.lastSearch) return false;
        const SearchChoices& c = e.searchChoices;
        if (c.lastSearchWidened) {
            check(IDC_FIND_UNICODE,
                  showBytes(reinterpret_cast<const uint8_t*>(c.lastSearchTyped.data()), uint32_t(c.lastSearchTyped.size())));
        } else {
            showBytes(e.lastSearch, e.lastSearchLength);
        }
        return true;
    }

    BOOL onInit() override {
        raiseTextLimit(dlg, IDC_FIND_TEXT);
        check(IDC_FIND_UNICODE, false);
        if (!prefill()) check(IDC_FIND_UNICODE, e.searchChoices.findUnicode != 0);
        check(IDC_FIND_MATCHCASE, e.searchChoices.findMatchCase != 0);
        unsigned direction = e.searchChoices.findDirection == IDC_FIND_UP ? IDC_FIND_UP : IDC_FIND_DOWN;
        CheckRadioButton(dlg, IDC_FIND_UP, IDC_FIND_DOWN, int(direction));
        focus(IDC_FIND_TEXT);
        SendDlgItemMessageA(dlg, IDC_FIND_TEXT, EM_SETSEL, 0, -1);
        return FALSE;
    }

    bool onMessage(UINT msg, WPARAM, LPARAM, INT_PTR*) override {
        if (msg == WM_DESTROY) {
            e.searchChoices.findMatchCase = checked(IDC_FIND_MATCHCASE) ? 1 : 0;
            e.searchChoices.findUnicode = checked(IDC_FIND_UNICODE) ? 1 : 0;
            e.searchChoices.findDirection = checked(IDC_FIND_DOWN) ? IDC_FIND_DOWN : IDC_FIND_UP;
        }
        return false;
    }

    void onOk() override {
        const bool matchCase = checked(IDC_FIND_MATCHCASE), downwards = checked(IDC_FIND_DOWN);
        const bool unicode = checked(IDC_FIND_UNICODE);
        if (GetWindowTextLengthA(item(IDC_FIND_TEXT)) <= 0)
            return refuse(IDC_FIND_TEXT, "You have to enter a search string first!");
        FieldText field;
        if (!readFieldText(dlg, IDC_FIND_TEXT, &field)) return fail(kNoMemory);
        CWaitCursor wait;
        CByteText typed;
        if (!typed.fromText(field.text.get(), field.length)) return fail(kNoMemory);
        const uint8_t* pattern = typed.getBytes();
        uint32_t length = uint32_t(typed.getLength());
        // A text that decodes to no bytes (an unclosed tag) is no search string.
        if (length == 0) return refuse(IDC_FIND_TEXT, "You have to enter a search string first!");
        CMallocBytes wide;
        if (unicode) {
            uint32_t wideLength = 0;
            if (!widenPattern(pattern, length, &wide, &wideLength))
                return fail("Could not allocate enough memory for unicode buffer!");
            if (wideLength == 0) return refuse(IDC_FIND_TEXT, "You have to enter a search string first!");
            pattern = wide.get();
            length = wideLength;
        }
        const uint64_t hit = searchDocument(e.document, uint32_t(e.caretOffset), matchCase, length, pattern, downwards);
        uint8_t* copy = static_cast<uint8_t*>(std::malloc(length));
        if (!copy) return fail(kNoMemory);
        std::memcpy(copy, pattern, length);
        std::free(e.lastSearch);
        e.lastSearch = copy;
        e.lastSearchLength = length;
        e.lastSearchMatchCase = matchCase ? 1 : 0;
        e.searchChoices.lastSearchWidened = unicode;
        e.searchChoices.lastSearchTyped.clear();
        if (unicode) e.searchChoices.lastSearchTyped.assign(reinterpret_cast<const char*>(typed.getBytes()), size_t(typed.getLength()));
        if (hit == kNoHit) return refuse(IDC_FIND_TEXT, kNotFoundText);
        selectHit(e, hit, length);
        end(0);
    }

    CHexWindow& e;
};

}  // namespace

void findCommand(CHexWindow& e, unsigned) {
    runDialog<CFindDialog>(e.hwnd, IDD_FIND, e);
}

void findNext(CHexWindow& e, bool forward) {
    if (!e.lastSearch) {
        e.executeCommand(cmd::kFind);
        return;
    }
    uint32_t start = uint32_t(e.caretOffset);
    if (e.hasSelectionEnds()) {
        uint32_t low, high;
        selectionEnds(e, &low, &high);
        start = forward ? high + (low == high ? 1 : 0) : low;
    }
    CWaitCursor wait;
    const uint64_t hit = searchDocument(e.document, start, e.lastSearchMatchCase != 0, e.lastSearchLength, e.lastSearch, forward);
    if (hit == kNoHit) {
        showErrorBox(e.hwnd, kNotFoundText);
        return;
    }
    selectHit(e, hit, e.lastSearchLength);
}

void findNextCommand(CHexWindow& e, unsigned id) {
    if (walkFoundHits(e, id == cmd::kFindNext)) return;  // Find All's list, while it is shown
    findNext(e, id == cmd::kFindNext);
}
