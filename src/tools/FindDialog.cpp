/*
 * Runs Find and its repeats. The dialog turns the typed text into bytes, searches the document
 * behind a progress window, selects the hit and keeps the pattern in the editor's SearchChoices.
 * findNext reads that pattern back and opens the dialog while there is none. Both ask for a read
 * error before they look at the result, because neither a hit nor a miss means anything if the
 * bytes could not be read.
 */
#include "tools/FindDialog.h"

#include <cstring>
#include <vector>

#include "resources/resource.h"
#include "base/Dialog.h"
#include "base/MessageBoxes.h"
#include "base/Progress.h"
#include "tools/ByteText.h"
#include "tools/EditorAccess.h"
#include "tools/FindAll.h"
#include "tools/PatternText.h"
#include "tools/Search.h"

namespace {

const char kNoMemory[] = "Could not allocate enough memory!";
const char kNotFoundText[] = "The search string could not be found!";
const char kReadError[] = "Could not read file!";

// The search behind the progress window, which shows once it has run for a
// while; its Cancel gives kSearchCancelled.
uint64_t searchWithProgress(EditorAccess& e, HWND owner, uint64_t start, const uint8_t* pattern, uint32_t length,
                            bool matchCase, bool downwards) {
    // Lasts for the whole search. onOk tests the busy flag of this same operation and ignores a
    // second OK meanwhile.
    CBusyScope busy(e.operation());
    CProgressDialog progress(owner, e.operation());
    progress.status("Searching ...");
    return searchDocument(e.document(), start, matchCase, length, pattern, downwards,
                          [&](uint64_t done, uint64_t total) { return progress.step(done, total); });
}

// The end is inclusive: 3 bytes at 10 select 10 to 12. The length must not be 0, and both callers
// turn an empty pattern away before they search.
void selectHit(EditorAccess& e, uint64_t hit, uint32_t length) {
    e.setCaret(hit, true);
    e.select(hit, hit + length - 1);
}

// The check boxes and the direction are stored when the window is destroyed, so they survive a
// cancelled dialog too. The pattern is stored by onOk alone.
class CFindDialog : public CDialog {
public:
    explicit CFindDialog(EditorAccess& editor) : e(editor) {}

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
        // The selection comes before the last pattern. False means that there was neither, and the
        // text box stays empty.
        SelectionEnds ends;
        if (e.selectionEnds(&ends)) {
            const uint64_t low = ends.low(), high = ends.high();
            const uint64_t count = high - low + 1;
            // high must name a real byte, since the slot behind the last one holds nothing to
            // show.
            if (high < e.document().size() && count <= kFindPrefillLimit) {
                std::vector<uint8_t> copy(count);
                e.document().read(low, count, copy.data());
                const uint8_t* selected = copy.data();
                CMallocBytes narrow;
                uint32_t narrowLength = 0;
                // If the bytes have no narrow form they are shown as they are. The box then stays
                // unchecked, as onInit left it, and OK searches for exactly those bytes.
                if (e.searchChoices().findUnicode && narrowPattern(selected, uint32_t(count), &narrow, &narrowLength)) {
                    check(IDC_FIND_UNICODE, showBytes(narrow.get(), narrowLength));
                } else {
                    showBytes(selected, uint32_t(count));
                }
                return true;
            }
        }
        const SearchChoices& c = e.searchChoices();
        if (c.lastSearch.empty()) return false;
        // A widened pattern is shown as it was typed. Its widened bytes under a checked box would
        // be widened a second time by OK.
        if (c.lastSearchWidened) {
            check(IDC_FIND_UNICODE,
                  showBytes(reinterpret_cast<const uint8_t*>(c.lastSearchTyped.data()), uint32_t(c.lastSearchTyped.size())));
        } else {
            showBytes(c.lastSearch.bytes(), c.lastSearch.length());
        }
        return true;
    }

    BOOL onInit() override {
        raiseTextLimit(dlg, IDC_FIND_TEXT);
        // Cleared first, because prefill touches this box only when it shows a typed form.
        check(IDC_FIND_UNICODE, false);
        if (!prefill()) check(IDC_FIND_UNICODE, e.searchChoices().findUnicode != 0);
        check(IDC_FIND_MATCHCASE, e.searchChoices().findMatchCase != 0);
        // A stored value other than up, also one that was never set, counts as down, so one of the
        // buttons is on.
        unsigned direction = e.searchChoices().findDirection == IDC_FIND_UP ? IDC_FIND_UP : IDC_FIND_DOWN;
        CheckRadioButton(dlg, IDC_FIND_UP, IDC_FIND_DOWN, int(direction));
        focus(IDC_FIND_TEXT);
        SendDlgItemMessageA(dlg, IDC_FIND_TEXT, EM_SETSEL, 0, -1);
        // FALSE tells the dialog manager that the focus has already been set.
        return FALSE;
    }

    bool onMessage(UINT msg, WPARAM, LPARAM, INT_PTR*) override {
        // A window gets WM_DESTROY before its children are destroyed, so the controls can still be
        // read here.
        if (msg == WM_DESTROY) {
            SearchChoices& c = e.searchChoices();
            c.findMatchCase = checked(IDC_FIND_MATCHCASE) ? 1 : 0;
            c.findUnicode = checked(IDC_FIND_UNICODE) ? 1 : 0;
            c.findDirection = checked(IDC_FIND_DOWN) ? IDC_FIND_DOWN : IDC_FIND_UP;
        }
        return false;
    }

    void onOk() override {
        if (e.operation().busy) return;  // OK again while this search runs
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
        // Declared outside the block below because pattern points into it until the search is done
        // and the pattern remembered.
        CMallocBytes wide;
        if (unicode) {
            uint32_t wideLength = 0;
            if (!widenPattern(pattern, length, &wide, &wideLength))
                return fail("Could not allocate enough memory for unicode buffer!");
            if (wideLength == 0) return refuse(IDC_FIND_TEXT, "You have to enter a search string first!");
            pattern = wide.get();
            length = wideLength;
        }
        const uint64_t hit = searchWithProgress(e, dlg, e.caret(), pattern, length, matchCase, downwards);
        SearchChoices& c = e.searchChoices();
        // Remembered before the result is examined, so F3 can repeat a search that was cancelled,
        // met a read error or found nothing.
        if (!c.lastSearch.remember(pattern, length, matchCase)) return fail(kNoMemory);
        c.lastSearchWidened = unicode;
        c.lastSearchTyped.clear();
        if (unicode) c.lastSearchTyped.assign(reinterpret_cast<const char*>(typed.getBytes()), size_t(typed.getLength()));
        // The file could not be read (a removed medium): what was searched
        // was not the file's bytes. F3 tries again.
        if (e.document().takeReadError()) return fail(kReadError);
        if (hit == kSearchCancelled) return;  // the dialog stays, the caret where it was
        if (hit == kNoHit) return refuse(IDC_FIND_TEXT, kNotFoundText);
        selectHit(e, hit, length);
        end(0);
    }

    EditorAccess& e;
};

}  // namespace

void findCommand(EditorAccess& e, unsigned) {
    runDialog<CFindDialog>(e.owner(), IDD_FIND, e);
}

void findNext(EditorAccess& e, bool forward) {
    const CSearchPattern& last = e.searchChoices().lastSearch;
    if (last.empty()) {
        e.runCommand(ID_CMD_FIND);
        return;
    }
    uint64_t start = e.caret();
    SelectionEnds ends;
    if (e.selectionEnds(&ends)) {
        const uint64_t low = ends.low(), high = ends.high();
        // Going forward, the start lies past the selection's first byte in either case: 5 to 8
        // starts at 8, and the single byte 5 to 5 starts at 6. Going back, it is the first byte.
        start = forward ? high + (low == high ? 1 : 0) : low;
    }
    CWaitCursor wait;
    const uint64_t hit = searchWithProgress(e, e.owner(), start, last.bytes(), last.length(), last.matchCase(), forward);
    if (e.document().takeReadError()) {
        showErrorBox(e.owner(), kReadError);
        return;
    }
    if (hit == kSearchCancelled) return;
    if (hit == kNoHit) {
        showErrorBox(e.owner(), kNotFoundText);
        return;
    }
    selectHit(e, hit, last.length());
}

void findNextCommand(EditorAccess& e, unsigned id) {
    if (walkFoundHits(e, id == ID_CMD_FIND_NEXT)) return;  // Find All's list, while it is shown
    findNext(e, id == ID_CMD_FIND_NEXT);
}
