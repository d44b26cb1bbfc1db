// Machinery for long operations (loading, search, replace, moves, pastes,
// exports): the one progress dialog, the message pump, and the scope that
// locks the frame's input while the operation runs.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/Owners.h"

// The state of the editor's one long operation: while busy the frame takes
// no commands, characters, drops or clicks (see HexWindow.cpp); the progress
// dialog's Cancel sets cancelRequested, which the operation reads between
// its chunks.
struct OperationState {
    bool busy = false;
    bool cancelRequested = false;
};

// Dispatches every waiting message of the thread (the progress dialog's keys
// through its dialog manager). A quit request is kept for the loop.
void pumpMessages();

// Marks the operation busy for its duration, with no cancel requested.
class CBusyScope {
public:
    explicit CBusyScope(OperationState& s);
    ~CBusyScope();
    VELMOR_NO_COPY(CBusyScope);

private:
    OperationState& state;
};

// The progress dialog of one operation; hidden again on every way out. It
// is shown only once the operation has run for showDelayMs (an operation
// over sooner never makes or shows it: making the dialog costs under Wine
// about 20 ms, more than loading a small file). The window is made at its
// first showing and then kept hidden between operations (destroying a
// top-level window costs more under some window systems than a whole chunk
// of work); it goes with its owner, the frame. Shown without taking the
// activation, so the frame keeps its focus and caret.
class CProgressDialog {
public:
    // Cancel requests the end of operation.
    CProgressDialog(HWND owner, OperationState& operation);
    ~CProgressDialog() { close(); }
    VELMOR_NO_COPY(CProgressDialog);
    void close();
    // The texts are kept until the dialog shows, then shown at once; text
    // must outlive the dialog (the callers give literals).
    void status(const char* text);
    void percent(unsigned value);
    // Reports progress and pumps messages, but not more often than every
    // 40 ms (each pump costs about as much as a chunk of work); always on
    // the last step. Shows the dialog once the delay is over. Returns false
    // once the user pressed Cancel.
    bool step(uint64_t done, uint64_t total);
    // Whether Cancel was pressed during the current operation.
    bool cancelled() const { return operation.cancelRequested; }
    // How long an operation runs before its dialog shows (300 ms; the
    // Win32 tests set 0 to see the dialog of every operation).
    static unsigned showDelayMs;

private:
    // Shows the dialog when the delay is over and it is not shown yet.
    void showWhenDue(LONGLONG now);

    OperationState& operation;
    HWND owner;
    HWND dlg = nullptr;
    unsigned shown = 0;
    const char* statusText = "Idle.";
    LONGLONG started = 0;
    LONGLONG lastPump = 0;
};
