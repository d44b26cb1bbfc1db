/*
 * Shows the dropped paths in a list box and gives back a row number as the dialog's result. Rows
 * are inserted so that a row's index equals the file's index in the drop handle, which lets the
 * caller query the chosen path with the result as it is. The handle is only read here; onDropFiles
 * owns its release.
 */
#include "shell/DroppedFilesDialog.h"

#include <vector>

#include "base/WideFiles.h"
#include "resources/resource.h"
#include "shell/HexWindow.h"
#include "base/Dialog.h"
#include "base/LateLibraries.h"

namespace {

class CDroppedFilesDialog : public CDialog {
public:
    explicit CDroppedFilesDialog(HDROP d) : drop(d) {}

private:
    BOOL onInit() override {
        HWND list = item(IDC_DROPPED_LIST);
        UINT count = late::DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0);
        // Reserves memory for the rows up front; it is an estimate, so longer paths still fit.
        SendMessageA(list, LB_INITSTORAGE, count, LPARAM(count) * (kPathSize + 1));
        for (UINT i = 0; i < count; ++i) {
            // Each path in full, whatever its length; its index is its place.
            // The wide message keeps the characters the ANSI code page lacks.
            std::vector<wchar_t> path(late::DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
            // The length query leaves out the terminator, hence the + 1 above; the size passed
            // here counts it.
            late::DragQueryFileW(drop, i, path.data(), UINT(path.size()));
            SendMessageW(list, LB_INSERTSTRING, i, reinterpret_cast<LPARAM>(path.data()));
        }
        SendMessageA(list, LB_SETCURSEL, 0, 0);
        SetFocus(list);
        SetForegroundWindow(dlg);
        return FALSE;
    }

    void onOk() override { end(SendDlgItemMessageA(dlg, IDC_DROPPED_LIST, LB_GETCURSEL, 0, 0)); }
    // With 3 files, Cancel ends with 3, one past the last row, so it can't be mistaken for a
    // choice.
    void onCancel() override { end(SendDlgItemMessageA(dlg, IDC_DROPPED_LIST, LB_GETCOUNT, 0, 0)); }

    HDROP drop;
};

}  // namespace

INT_PTR chooseDroppedFile(HWND owner, HDROP drop) {
    return runDialog<CDroppedFilesDialog>(owner, IDD_DROPPED_FILES, drop);
}
