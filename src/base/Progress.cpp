#include "base/Progress.h"

#include <commctrl.h>

#include <cstdio>

#include "base/Module.h"
#include "base/ProgressRules.h"
#include "resources/resource.h"

namespace {

HWND progressDialog = nullptr;
// The operation the shown dialog's Cancel is meant for.
OperationState* cancelTarget = nullptr;

INT_PTR CALLBACK progressProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        SetDlgItemTextA(dlg, IDC_PROGRESS_PERCENT, "0 %");
        SetDlgItemTextA(dlg, IDC_PROGRESS_STATUS, "Idle.");
        // No focus for a control: focusing one would activate the hidden
        // dialog, take the frame's focus and caret, and give them back with
        // a repaint of the whole view when the dialog is hidden again.
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_PROGRESS_CANCEL || LOWORD(wParam) == IDCANCEL) {
            if (cancelTarget) cancelTarget->cancelRequested = true;
            EnableWindow(GetDlgItem(dlg, IDC_PROGRESS_CANCEL), FALSE);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

LONGLONG ticksPerPump() {
    static LONGLONG ticks = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return frequency.QuadPart / 25;
    }();
    return ticks;
}

}  // namespace

void pumpMessages() {
    MSG msg;
    bool quit = false;
    WPARAM quitCode = 0;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quit = true;
            quitCode = msg.wParam;
            continue;
        }
        if (progressDialog && IsWindowVisible(progressDialog) && IsDialogMessageA(progressDialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (quit) PostQuitMessage(int(quitCode));
}

CBusyScope::CBusyScope(OperationState& s) : state(s) {
    state.busy = true;
    state.cancelRequested = false;
}

CBusyScope::~CBusyScope() {
    state.busy = false;
    state.cancelRequested = false;
}

CProgressDialog::CProgressDialog(HWND owner, OperationState& op) : operation(op) {
    cancelTarget = &operation;
    if (!progressDialog || !IsWindow(progressDialog) || GetWindow(progressDialog, GW_OWNER) != owner) {
        progressDialog = CreateDialogParamA(theInstance, MAKEINTRESOURCEA(IDD_PROGRESS), owner, progressProc, 0);
        if (progressDialog) SendDlgItemMessageA(progressDialog, IDC_PROGRESS_BAR, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    } else {
        SetDlgItemTextA(progressDialog, IDC_PROGRESS_PERCENT, "0 %");
        SetDlgItemTextA(progressDialog, IDC_PROGRESS_STATUS, "Idle.");
    }
    dlg = progressDialog;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    lastPump = now.QuadPart;
    if (!dlg) return;
    SendDlgItemMessageA(dlg, IDC_PROGRESS_BAR, PBM_SETPOS, 0, 0);
    EnableWindow(GetDlgItem(dlg, IDC_PROGRESS_CANCEL), TRUE);
    ShowWindow(dlg, SW_SHOWNOACTIVATE);
}

void CProgressDialog::close() {
    if (dlg) ShowWindow(dlg, SW_HIDE);
    dlg = nullptr;
    if (cancelTarget == &operation) cancelTarget = nullptr;
}

void CProgressDialog::status(const char* text) {
    if (dlg) SetDlgItemTextA(dlg, IDC_PROGRESS_STATUS, text);
}

void CProgressDialog::percent(unsigned value) {
    if (!dlg || value == shown) return;
    shown = value;
    char text[16];
    std::snprintf(text, sizeof(text), "%u %%", value);
    SetDlgItemTextA(dlg, IDC_PROGRESS_PERCENT, text);
    SendDlgItemMessageA(dlg, IDC_PROGRESS_BAR, PBM_SETPOS, value, 0);
}

bool CProgressDialog::step(uint64_t done, uint64_t total) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    if (now.QuadPart - lastPump >= ticksPerPump() || done >= total) {
        percent(loadPercent(done, total));
        pumpMessages();
        lastPump = now.QuadPart;
    }
    return !cancelled();
}

