#include "tools/ReplaceDialog.h"

#include <cstdio>
#include <cstring>

#include "resources/resource.h"
#include "base/Dialog.h"
#include "base/MessageBoxes.h"
#include "base/Progress.h"
#include "tools/ByteText.h"
#include "tools/EditorAccess.h"
#include "tools/PatternText.h"
#include "tools/ReplacePass.h"

namespace {

const char kNoMemory[] = "Could not allocate enough memory!";
const char kInvalid[] = "Not all fields contains valid data!";

// The bytes of a box: its escaped text decoded, or with "Use Syntax"
// cleared its characters as they are.
struct PatternBytes {
    // Owns the decoded bytes in syntax mode. Otherwise bytes points straight into the FieldText,
    // which must therefore outlive this object.
    CByteText decoded;
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;

    bool read(const FieldText& field, bool syntax) {
        if (!syntax) {
            bytes = reinterpret_cast<const uint8_t*>(field.text.get());
            length = field.length;
            return true;
        }
        if (!decoded.fromText(field.text.get(), field.length)) return false;
        bytes = decoded.getBytes();
        length = uint32_t(decoded.getLength());
        return true;
    }
};

class CReplaceDialog : public CDialog {
public:
    explicit CReplaceDialog(EditorAccess& editor) : e(editor) {}

private:
    BOOL onInit() override {
        raiseTextLimit(dlg, IDC_REPL_FIND);
        raiseTextLimit(dlg, IDC_REPL_WITH);
        const SearchChoices& c = e.searchChoices();
        check(IDC_REPL_MATCHCASE, c.replaceMatchCase != 0);
        check(IDC_REPL_SYNTAX, c.replaceUseSyntax != 0);
        unsigned direction = c.replaceDirection == IDC_REPL_UP ? IDC_REPL_UP : IDC_REPL_DOWN;
        CheckRadioButton(dlg, IDC_REPL_UP, IDC_REPL_DOWN, int(direction));
        return TRUE;
    }

    bool onMessage(UINT msg, WPARAM, LPARAM, INT_PTR*) override {
        if (msg == WM_DESTROY) {
            SearchChoices& c = e.searchChoices();
            c.replaceMatchCase = checked(IDC_REPL_MATCHCASE) ? 1 : 0;
            c.replaceUseSyntax = checked(IDC_REPL_SYNTAX) ? 1 : 0;
            c.replaceDirection = checked(IDC_REPL_DOWN) ? IDC_REPL_DOWN : IDC_REPL_UP;
        }
        return false;
    }

    void onOk() override {
        if (e.operation().busy) return;  // OK again while this pass runs
        const bool matchCase = checked(IDC_REPL_MATCHCASE), downwards = checked(IDC_REPL_DOWN);
        const bool syntax = checked(IDC_REPL_SYNTAX);
        if (GetWindowTextLengthA(item(IDC_REPL_FIND)) <= 0 || GetWindowTextLengthA(item(IDC_REPL_WITH)) <= 0)
            return refuse(IDC_REPL_FIND, kInvalid);
        FieldText findField, withField;
        if (!readFieldText(dlg, IDC_REPL_FIND, &findField) || !readFieldText(dlg, IDC_REPL_WITH, &withField))
            return fail(kNoMemory);
        CWaitCursor wait;
        PatternBytes pattern, replacement;
        if (!pattern.read(findField, syntax) || !replacement.read(withField, syntax)) return fail(kNoMemory);
        const uint32_t findLength = pattern.length, replaceLength = replacement.length;
        // A pattern of no bytes (an unclosed tag) would match everywhere.
        if (findLength == 0) return refuse(IDC_REPL_FIND, kInvalid);
        if (findLength == replaceLength && std::memcmp(pattern.bytes, replacement.bytes, findLength) == 0)
            return refuse(IDC_REPL_WITH, "The string to find is the same like the string to replace!");

        ReplaceRange range;
        range.downwards = downwards;
        SelectionEnds ends;
        range.selection = e.selectionEnds(&ends);
        if (range.selection) {
            range.low = ends.low();
            range.high = ends.high();
        } else {
            range.low = e.caret();
            range.high = e.document().size();
        }
        // The hits are found first, behind the progress window; nothing is
        // replaced before the search is over, so Cancel leaves the document.
        CReplacePlan plan;
        PlanResult planned;
        {
            CBusyScope busy(e.operation());
            CProgressDialog progress(dlg, e.operation());
            progress.status("Replacing ...");
            planned = plan.make(e.document(), range, pattern.bytes, findLength, replaceLength, matchCase,
                                [&](uint64_t done, uint64_t total) { return progress.step(done, total); });
        }
        // The file could not be read (a removed medium): the hits found are
        // not all of them, and nothing is replaced.
        if (e.document().takeReadError()) return fail("Could not read file!");
        if (planned == PlanResult::Cancelled) return;  // the dialog stays, the document as it was
        if (planned != PlanResult::Done) return fail(kNoMemory);
        if (plan.count() == 0) {
            showErrorBox(dlg, "The search string could not be found!\n0 occurences replaced.");
            end(0);
            return;
        }
        // The whole pass is one change of the store: all of it, or nothing.
        CDocument& document = e.document();
        if (!(plan.wide() ? document.replaceRanges(plan.wideHits(), plan.count(), findLength, replacement.bytes,
                                                   replaceLength)
                          : document.replaceRanges(plan.hits(), uint32_t(plan.count()), findLength, replacement.bytes,
                                                   replaceLength)))
            return fail(kNoMemory);
        e.clearSelection();
        e.setCaret(plan.caret(), false);
        e.refresh();  // painted before the box covers it
        char text[64];
        std::snprintf(text, sizeof(text), "%llu occurences replaced!", (unsigned long long)plan.count());
        showInfoBox(dlg, text);
        end(0);
    }

    EditorAccess& e;
};

}  // namespace

void replaceCommand(EditorAccess& e, unsigned) {
    runDialog<CReplaceDialog>(e.owner(), IDD_REPLACE, e);
}
