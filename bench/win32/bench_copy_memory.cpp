// Memory kept per Copy under Wine. The Copy command on one selected byte
// (its dialog answered OK: the range read, the text put on the clipboard,
// and answered Cancel) against the floor of a bare modal dialog of the same
// template closed as soon as it runs, and against bare dialogs of that
// template that make only some of the Copy dialog's calls, with no code of
// Velmor's: the clipboard written with the dialog as its owner at OK; the
// fields' texts set (ANSI and wide), their limits, the radio button; all of
// them with the fields read back at OK. The sides run interleaved, in blocks
// of rounds each, repeated; after a warm-up block each, the process's
// private memory (PagefileUsage, which Wine takes from the data segment's
// size) is read before and after every block. Printed: bytes kept per round
// of each side, min/median/max over the blocks.
//   bench_copy_memory.exe [rounds per block] [blocks]   (default 300, 3)
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "base/Module.h"
#include "resources/resource.h"
#include "shell/CommandTable.h"
#include "shell/HexWindow.h"
#include "support/BenchSupport.h"
#include "tools/ClipboardText.h"

namespace {

uint64_t privateBytes() {
    PROCESS_MEMORY_COUNTERS pmc = {};
    pmc.cb = sizeof(pmc);
    return K32GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof(pmc)) ? pmc.PagefileUsage : 0;
}

WPARAM answer = IDOK;

// Answers the dialog the command opened, from inside its modal loop.
void CALLBACK answerDialog(HWND, UINT, UINT_PTR, DWORD) {
    HWND dlg = GetLastActivePopup(theEditor->hwnd);
    if (dlg && dlg != theEditor->hwnd) PostMessageA(dlg, WM_COMMAND, answer, 0);
}

void runCommand(unsigned id, WPARAM button) {
    answer = button;
    UINT_PTR timer = SetTimer(nullptr, 0, 1, answerDialog);
    theEditor->executeCommand(id);
    KillTimer(nullptr, timer);
    pump();
}

// A dialog with no code of Velmor's: lParam 1 closes it at once, 0 waits
// for the answer; at OK it puts the escaped text of byte 1 on the
// clipboard with the dialog as the clipboard's owner, as Copy does.
INT_PTR CALLBACK bareDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        if (lParam == 1) PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    }
    if (msg == WM_COMMAND) {
        if (LOWORD(wParam) == IDOK) copyBytesToClipboard(dlg, theEditor->document, 1, 1);
        EndDialog(dlg, 0);
    }
    return FALSE;
}

// The calls the Copy dialog makes on its controls, with no other code:
// lParam's bits 1: the three fields' texts set, 2: their limits, 4: the
// radio button, 8: the fields read back at OK, 16: the texts set wide.
INT_PTR CALLBACK controlsDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    static const int fields[] = {IDC_COPY_START, IDC_COPY_END, IDC_COPY_COUNT};
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtrA(dlg, DWLP_USER, lParam);
        if (lParam & 1)
            for (int id : fields) SetDlgItemTextA(dlg, id, "x1");
        if (lParam & 16)
            for (int id : fields) SetDlgItemTextW(dlg, id, L"x1");
        if (lParam & 2)
            for (int id : fields) SendDlgItemMessageA(dlg, id, EM_LIMITTEXT, 10, 0);
        if (lParam & 4) CheckRadioButton(dlg, IDC_COPY_END_RADIO, IDC_COPY_COUNT_RADIO, IDC_COPY_END_RADIO);
        return TRUE;
    }
    if (msg == WM_COMMAND) {
        if (LOWORD(wParam) == IDOK && (GetWindowLongPtrA(dlg, DWLP_USER) & 8)) {
            char text[32];
            IsDlgButtonChecked(dlg, IDC_COPY_COUNT_RADIO);
            for (int id : {IDC_COPY_END, IDC_COPY_START}) {
                HWND control = GetDlgItem(dlg, id);
                GetWindowTextLengthA(control);
                GetWindowTextA(control, text, sizeof(text));
            }
        }
        EndDialog(dlg, 0);
    }
    return FALSE;
}

void controls(LPARAM how) {
    answer = IDOK;
    UINT_PTR timer = SetTimer(nullptr, 0, 1, answerDialog);
    DialogBoxParamA(theInstance, MAKEINTRESOURCEA(IDD_COPY), theEditor->hwnd, controlsDialog, how);
    KillTimer(nullptr, timer);
    pump();
}

void bare(LPARAM how) {
    DialogBoxParamA(theInstance, MAKEINTRESOURCEA(IDD_COPY), theEditor->hwnd, bareDialog, how);
    pump();
}

void bareAnswered(WPARAM button) {
    answer = button;
    UINT_PTR timer = SetTimer(nullptr, 0, 1, answerDialog);
    bare(0);
    KillTimer(nullptr, timer);
}

struct Side {
    const char* label;
    std::function<void()> round;
    std::vector<double> perRound;
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 300;
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
    if (rounds < 1 || repeats < 1 || !startBenchEditor() || !fillDocument(4096)) return 1;
    theEditor->setSelection(1, 1);
    std::vector<Side> sides = {
        {"floor: bare dialog of the Copy template", [] { bare(1); }, {}},
        {"Copy of one byte (OK)", [] { runCommand(cmd::kCopy, IDOK); }, {}},
        {"Copy dialog cancelled", [] { runCommand(cmd::kCopy, IDCANCEL); }, {}},
        {"bare dialog copying byte 1 at OK", [] { bareAnswered(IDOK); }, {}},
        {"bare dialog: texts set (A)", [] { controls(1); }, {}},
        {"bare dialog: texts set (W)", [] { controls(16); }, {}},
        {"bare dialog: limits set", [] { controls(2); }, {}},
        {"bare dialog: radio button set", [] { controls(4); }, {}},
        {"bare dialog: all set, read at OK", [] { controls(1 | 2 | 4 | 8); }, {}},
    };
    for (int r = -1; r < repeats; ++r) {
        for (Side& side : sides) {
            const uint64_t before = privateBytes();
            for (int i = 0; i < rounds; ++i) side.round();
            const uint64_t after = privateBytes();
            if (r >= 0) side.perRound.push_back((double(after) - double(before)) / rounds);
        }
    }
    std::printf("Private memory kept per round (%d rounds a block, %d blocks each, interleaved)\n", rounds, repeats);
    for (Side& side : sides) printRange(side.label, rangeOf(side.perRound), 1.0, "bytes");
    std::vector<double> extra;
    for (int r = 0; r < repeats; ++r) extra.push_back(sides[1].perRound[size_t(r)] - sides[0].perRound[size_t(r)]);
    printRange("Copy less its floor", rangeOf(extra), 1.0, "bytes");
    stopBenchEditor();
    return 0;
}
