// Find All's dialog: the pattern as the Find dialog reads it (escaped text,
// Match Case, Unicode), then the search over the whole document under the
// progress window with Cancel; the hits go to the pane.
#include "tools/FindAll.h"

#include <string>

#include "base/Dialog.h"
#include "base/MessageBoxes.h"
#include "base/Progress.h"
#include "resources/resource.h"
#include "tools/ByteText.h"
#include "tools/EditorAccess.h"
#include "tools/FindAllScan.h"
#include "tools/PatternText.h"
#include "tools/Search.h"

namespace {

const char kNoMemory[] = "Could not allocate enough memory!";
const char kNotFoundText[] = "The search string could not be found!";
const char kNoPattern[] = "You have to enter a search string first!";

class CFindAllDialog : public CDialog {
public:
    explicit CFindAllDialog(EditorAccess& editor) : e(editor) {}

private:
    BOOL onInit() override {
        raiseTextLimit(dlg, IDC_FA_TEXT);
        // The last Find All's text, else the last Find's typed text.
        const SearchChoices& c = e.searchChoices();
        if (!lastText().empty()) {
            setText(IDC_FA_TEXT, lastText().c_str());
        } else if (!c.lastSearch.empty()) {
            CByteText text;
            const bool typed = c.lastSearchWidened;
            const uint8_t* bytes = typed ? reinterpret_cast<const uint8_t*>(c.lastSearchTyped.data()) : c.lastSearch.bytes();
            const uint32_t count = typed ? uint32_t(c.lastSearchTyped.size()) : c.lastSearch.length();
            if (count <= (64u << 10) && text.toText(bytes, count)) setText(IDC_FA_TEXT, text.getText());
        }
        check(IDC_FA_MATCHCASE, c.findMatchCase != 0);
        check(IDC_FA_UNICODE, c.findUnicode != 0);
        focus(IDC_FA_TEXT);
        SendDlgItemMessageA(dlg, IDC_FA_TEXT, EM_SETSEL, 0, -1);
        return FALSE;
    }

    bool onMessage(UINT msg, WPARAM, LPARAM, INT_PTR*) override {
        if (msg == WM_DESTROY) {
            e.searchChoices().findMatchCase = checked(IDC_FA_MATCHCASE) ? 1 : 0;
            e.searchChoices().findUnicode = checked(IDC_FA_UNICODE) ? 1 : 0;
        }
        return false;
    }

    void onOk() override {
        const bool matchCase = checked(IDC_FA_MATCHCASE), unicode = checked(IDC_FA_UNICODE);
        if (GetWindowTextLengthA(item(IDC_FA_TEXT)) <= 0) return refuse(IDC_FA_TEXT, kNoPattern);
        FieldText field;
        if (!readFieldText(dlg, IDC_FA_TEXT, &field)) return fail(kNoMemory);
        CByteText typed;
        if (!typed.fromText(field.text.get(), field.length)) return fail(kNoMemory);
        const uint8_t* pattern = typed.getBytes();
        uint32_t length = uint32_t(typed.getLength());
        if (length == 0) return refuse(IDC_FA_TEXT, kNoPattern);
        CMallocBytes wide;
        if (unicode) {
            uint32_t wideLength = 0;
            if (!widenPattern(pattern, length, &wide, &wideLength))
                return fail("Could not allocate enough memory for unicode buffer!");
            if (wideLength == 0) return refuse(IDC_FA_TEXT, kNoPattern);
            pattern = wide.get();
            length = wideLength;
        }
        CSearcher searcher(pattern, length, matchCase);
        if (!searcher.ready()) return fail(kNoMemory);
        lastText().assign(field.text.get(), field.length);
        CHitList hits;
        bool done;
        {
            CBusyScope busy(e.operation());
            CProgressDialog progress(dlg, e.operation());
            progress.status("Finding all...");
            done = findall::findAll(e.document(), searcher, hits,
                                    [&](uint64_t at, uint64_t total) { return progress.step(at, total); });
        }
        if (!done) return;  // cancelled: the dialog stays, the pane as it was
        if (hits.count() == 0) return refuse(IDC_FA_TEXT, kNotFoundText);
        findallpane::show(e, std::move(hits), lastText().c_str());
        end(0);
    }

    // The text of the last Find All of this run.
    static std::string& lastText() {
        static std::string text;
        return text;
    }

    EditorAccess& e;
};

}  // namespace

void findAllCommand(EditorAccess& e, unsigned) {
    // The list takes the focus once the dialog has given it back to the frame.
    if (runDialog<CFindAllDialog>(e.owner(), IDD_FIND_ALL, e) == 0) findallpane::focusList();
}
