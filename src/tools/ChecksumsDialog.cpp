/*
 * Runs the checksum command from the selection to the result box. checksumsCommand() turns the
 * selection into a half-open range, feeds it to the whole set of hashers in one hashRange() call
 * and makes a row of name and digest from each. CChecksumsDialog takes those rows over and finds
 * them by control id, so the rows and the ids must stay in the same order.
 */
#include "tools/ChecksumsDialog.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Clipboard.h"
#include "base/Dialog.h"
#include "base/Progress.h"
#include "resources/resource.h"
#include "tools/Checksums.h"
#include "tools/ChecksumsCng.h"
#include "tools/EditorAccess.h"
#include "tools/ToolTexts.h"

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

constexpr int kDigests = 5;  // IDC_CK_CRC32 .. IDC_CK_SHA512, in makeChecksumSet's order

class CChecksumsDialog : public CDialog {
public:
    CChecksumsDialog(std::string range, Rows digests) : rangeText(std::move(range)), rows(std::move(digests)) {}

private:
    BOOL onInit() override {
        setText(IDC_CK_RANGE, rangeText.c_str());
        for (int i = 0; i < kDigests && i < int(rows.size()); ++i) setText(IDC_CK_CRC32 + i, rows[i].second.c_str());
        focus(IDCANCEL);
        return FALSE;
    }

    bool onCommand(unsigned id, unsigned code) override {
        if (code != BN_CLICKED) return false;
        // The ids of the copy buttons run in row order: IDC_CK_COPY_CRC32 + 2 copies rows[2], the
        // SHA-1 digest.
        if (id >= IDC_CK_COPY_CRC32 && id < IDC_CK_COPY_CRC32 + unsigned(kDigests)) {
            copyTextToClipboard(rows[id - IDC_CK_COPY_CRC32].second.c_str(), dlg, 0);
            return true;
        }
        if (id == IDC_CK_COPY_ALL) {
            copyTextToClipboard(tooltexts::tabbedLines(rows).c_str(), dlg, 1);
            return true;
        }
        return false;
    }

    // Close is the dialog's Cancel; Enter closes it too.
    void onOk() override { end(0); }

    std::string rangeText;
    Rows rows;
};

}  // namespace

void checksumsCommand(EditorAccess& e, unsigned) {
    const CDocument& doc = e.document();
    const uint64_t size = doc.size();
    SelectionEnds ends;
    // A selection that starts at or past the end covers no byte, and the whole document is hashed
    // instead.
    const bool selection = e.selectionEnds(&ends) && ends.low() < size;
    const uint64_t first = selection ? ends.low() : 0;
    // high() is the last selected byte, so the exclusive end is one more: bytes 10 to 19 give [10,
    // 20). A high end at or past size is cut to size.
    const uint64_t last = selection ? (ends.high() < size ? ends.high() + 1 : size) : size;

    std::vector<std::unique_ptr<checksums::CHasher>> set = checksums::makeChecksumSet();
    // Borrowed pointers: set owns the hashers and must live until the rows are built.
    std::vector<checksums::CHasher*> hashers;
    for (auto& h : set) hashers.push_back(h.get());
    bool done;
    {
        CWaitCursor wait;
        CBusyScope busy(e.operation());
        CProgressDialog progress(e.owner(), e.operation());
        progress.status("Computing checksums ...");
        done = checksums::hashRange(doc, first, last, hashers,
                                    [&](uint64_t at, uint64_t total) { return progress.step(at, total); });
    }
    if (!done) return;  // cancelled: nothing to show

    Rows rows;
    for (auto* h : hashers) {
        std::string digest = checksums::digestText(h->finish());
        rows.emplace_back(h->name(), digest.empty() ? std::string("(not available on this system)") : digest);
    }
    CChecksumsDialog dialog(tooltexts::checksumRange(selection, first, last), std::move(rows));
    dialog.run(e.owner(), IDD_CHECKSUMS);
}
