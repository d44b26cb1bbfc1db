#include "shell/DroppedFilesDialog.h"

#include <vector>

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
        UINT count = late::DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
        SendMessageA(list, LB_INITSTORAGE, count, LPARAM(count) * (kPathSize + 1));
        for (UINT i = 0; i < count; ++i) {
            // Each path in full, whatever its length; its index is its place.
            std::vector<char> path(late::DragQueryFileA(drop, i, nullptr, 0) + 1, '\0');
            late::DragQueryFileA(drop, i, path.data(), UINT(path.size()));
            SendMessageA(list, LB_INSERTSTRING, i, reinterpret_cast<LPARAM>(path.data()));
        }
        SendMessageA(list, LB_SETCURSEL, 0, 0);
        SetFocus(list);
        SetForegroundWindow(dlg);
        return FALSE;
    }

    void onOk() override { end(SendDlgItemMessageA(dlg, IDC_DROPPED_LIST, LB_GETCURSEL, 0, 0)); }
    void onCancel() override { end(SendDlgItemMessageA(dlg, IDC_DROPPED_LIST, LB_GETCOUNT, 0, 0)); }

    HDROP drop;
};

}  // namespace

INT_PTR chooseDroppedFile(HWND owner, HDROP drop) {
    return runDialog<CDroppedFilesDialog>(owner, IDD_DROPPED_FILES, drop);
}
