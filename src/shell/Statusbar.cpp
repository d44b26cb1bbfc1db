// Status bar texts and clicks, toolbar button states and tool tips.
#include <windows.h>
#include <commctrl.h>

#include "shell/HexWindow.h"

void CHexWindow::updateStatusbar() {}

void CHexWindow::onNotify(NMHDR* header) {
    if (!header) return;
    if (toolbar.hwnd && (header->code == TBN_GETINFOTIPA || header->code == TBN_GETINFOTIPW)) {
        if (header->code == TBN_GETINFOTIPA) {
            auto* tip = reinterpret_cast<NMTBGETINFOTIPA*>(header);
            LoadStringA(theInstance, UINT(tip->iItem), tip->pszText, tip->cchTextMax);
        } else {
            auto* tip = reinterpret_cast<NMTBGETINFOTIPW*>(header);
            LoadStringW(theInstance, UINT(tip->iItem), tip->pszText, tip->cchTextMax);
        }
    }
}

void CHexWindow::onStatusbarClick(int) {}
void CHexWindow::updateToolbarButtons() {}
