/*
 * Lets a long operation run on the window's own thread while the program still answers. The
 * operation calls step() between chunks; step() updates the percent, shows the dialog when its
 * delay is over, pumps waiting messages and reports a cancel. Cancel travels from the dialog
 * procedure through cancelTarget into the operation's state, where step() reads it. One dialog
 * window is shared by successive CProgressDialog objects, so each showing fills in its texts and
 * enables Cancel afresh.
 */
#include "base/Progress.h"

#include <commctrl.h>

#include <cstdio>

#include "base/HiddenOwner.h"
#include "base/Module.h"
#include "base/ProgressRules.h"
#include "resources/resource.h"

namespace {

// Kept between operations, it can name a window that has died with its owner, hence the IsWindow
// test before reuse.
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
            // Only a request: the operation goes on until it next looks at the flag. Cancel stays
            // grey until the dialog is next shown.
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
        // A twenty-fifth of a second, 40 ms: 10,000,000 ticks per second give 400,000. The
        // frequency is fixed while the system runs, so one reading is enough.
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
            // Posting the quit again inside the loop would make PeekMessageA return it again and
            // again; it is put back once the queue is empty.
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

// Clears a cancel as well, so the caller must read cancelRequested before the scope ends.
CBusyScope::~CBusyScope() {
    state.busy = false;
    state.cancelRequested = false;
}

unsigned CProgressDialog::showDelayMs = 300;

namespace {
LONGLONG counterNow() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}
}  // namespace

CProgressDialog::CProgressDialog(HWND ownerWindow, OperationState& op) : operation(op), owner(ownerWindow) {
    cancelTarget = &operation;
    started = lastPump = counterNow();
    showWhenDue(started);
}

void CProgressDialog::showWhenDue(LONGLONG now) {
    // The bracket gives ticks per millisecond: 400,000 * 25 / 1000 = 10,000, so a delay of 300 ms
    // is 3,000,000 ticks. With showDelayMs at 0 the constructor's own call already shows the
    // dialog.
    if (dlg || now - started < LONGLONG(showDelayMs) * (ticksPerPump() * 25 / 1000)) return;
    showOwnerFirst(owner);
    if (!progressDialog || !IsWindow(progressDialog) || GetWindow(progressDialog, GW_OWNER) != owner) {
        progressDialog = CreateDialogParamA(theInstance, MAKEINTRESOURCEA(IDD_PROGRESS), owner, progressProc, 0);
        if (progressDialog) SendDlgItemMessageA(progressDialog, IDC_PROGRESS_BAR, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    }
    dlg = progressDialog;
    if (!dlg) return;
    char text[16];
    std::snprintf(text, sizeof(text), "%u %%", shown);
    SetDlgItemTextA(dlg, IDC_PROGRESS_PERCENT, text);
    SetDlgItemTextA(dlg, IDC_PROGRESS_STATUS, statusText);
    SendDlgItemMessageA(dlg, IDC_PROGRESS_BAR, PBM_SETPOS, shown, 0);
    EnableWindow(GetDlgItem(dlg, IDC_PROGRESS_CANCEL), TRUE);
    ShowWindow(dlg, SW_SHOWNOACTIVATE);
}

void CProgressDialog::close() {
    if (dlg) ShowWindow(dlg, SW_HIDE);
    dlg = nullptr;
    // A newer object may have taken over the target; its Cancel must stay connected.
    if (cancelTarget == &operation) cancelTarget = nullptr;
    started = counterNow();  // a later step of the same object waits its delay again
}

void CProgressDialog::status(const char* text) {
    statusText = text;
    if (dlg) SetDlgItemTextA(dlg, IDC_PROGRESS_STATUS, text);
}

void CProgressDialog::percent(unsigned value) {
    if (value == shown) return;
    shown = value;
    if (!dlg) return;
    char text[16];
    std::snprintf(text, sizeof(text), "%u %%", value);
    SetDlgItemTextA(dlg, IDC_PROGRESS_PERCENT, text);
    SendDlgItemMessageA(dlg, IDC_PROGRESS_BAR, PBM_SETPOS, value, 0);
}

bool CProgressDialog::step(uint64_t done, uint64_t total) {
    const LONGLONG now = counterNow();
    if (now - lastPump >= ticksPerPump() || done >= total) {
        // Stored before the dialog can show, so it opens with the current value. Cancel is read
        // after the pump, so a press handled in this very pump already makes step() return false.
        percent(loadPercent(done, total));
        showWhenDue(now);
        pumpMessages();
        lastPump = now;
    }
    return !cancelled();
}

