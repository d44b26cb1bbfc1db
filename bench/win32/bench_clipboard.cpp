// The clipboard tools under Wine, interleaved with their floors in the same
// run:
//   - Copy of 64 MiB of random bytes: counting, a GlobalAlloc of the text's
//     size + 1 and encoding straight into it, alone and handed to the
//     clipboard (copyBytesToClipboard), against the floor of getting and
//     first touching a global block of that size, and against that block
//     handed to the clipboard bare (what Wine's SetClipboardData costs
//     for a block of this size);
//   - the Paste dialog opened (list filled, viewer shown) with 64 MiB of
//     text on the clipboard, against the same dialog with a 10-byte text.
//   bench_clipboard.exe [rounds]      (default 5)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "../common/Interleave.h"
#include "shell/CommandTable.h"
#include "shell/HexWindow.h"
#include "support/BenchSupport.h"
#include "tools/ByteText.h"
#include "tools/ClipboardText.h"

namespace {

void globalTouch(size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    char* p = static_cast<char*>(GlobalLock(block));
    std::memset(p, 0x20, size);
    GlobalUnlock(block);
    GlobalFree(block);
}

void globalEncode(const std::vector<uint8_t>& bytes) {
    uint64_t length = escapedLength(bytes.data(), uint32_t(bytes.size()));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size_t(length) + 1);
    char* p = static_cast<char*>(GlobalLock(block));
    escapeInto(bytes.data(), uint32_t(bytes.size()), p)[0] = 0;
    GlobalUnlock(block);
    GlobalFree(block);
}

void globalHandOver(HWND owner, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    char* p = static_cast<char*>(GlobalLock(block));
    std::memset(p, 0x20, size - 1);
    p[size - 1] = 0;
    GlobalUnlock(block);
    if (!OpenClipboard(owner)) {
        GlobalFree(block);
        return;
    }
    if (!EmptyClipboard() || !SetClipboardData(CF_TEXT, block)) GlobalFree(block);
    CloseClipboard();
}

double dialogShown = 0;

// The Paste dialog until its modal loop first runs, then cancelled.
void CALLBACK closePaste(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dlg = GetLastActivePopup(theEditor->hwnd);
    if (dlg && dlg != theEditor->hwnd) {
        if (!dialogShown) dialogShown = benchNow();
        PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
    }
}

double openPaste() {
    dialogShown = 0;
    UINT_PTR timer = SetTimer(nullptr, 0, 1, closePaste);
    double t0 = benchNow();
    theEditor->executeCommand(cmd::kPaste);
    KillTimer(nullptr, timer);
    pump();
    return dialogShown ? dialogShown - t0 : -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    if (!startBenchEditor() || !fillDocument(16)) return 1;
    HWND owner = theEditor->hwnd;
    std::vector<uint8_t> bytes(64u << 20);
    std::mt19937 rng(3);
    for (auto& b : bytes) b = uint8_t(rng());
    const size_t textSize = size_t(escapedLength(bytes.data(), uint32_t(bytes.size()))) + 1;

    std::vector<Contender> copy = {
        {"floor: GlobalAlloc + first touch", [&] { globalTouch(textSize); }},
        {"count + encode into the block", [&] { globalEncode(bytes); }},
        {"copyBytesToClipboard", [&] { copyBytesToClipboard(owner, bytes.data(), uint32_t(bytes.size())); }},
        {"same work bare: block to clipboard", [&] { globalHandOver(owner, textSize); }},
    };
    interleave(copy, rounds);
    std::printf("64 MiB of random bytes: %u characters of text\n", unsigned(textSize - 1));
    report("Copy of 64 MiB of random bytes under Wine", copy, 0, double(bytes.size()));
    std::vector<Contender> handOver = {copy[3], copy[2]};
    report("Copy against the same work done bare", handOver, 0, double(bytes.size()));

    std::string big(64u << 20, 'x');
    for (size_t i = 100; i < big.size(); i += 100) big[i] = '\n';
    std::vector<Contender> viewer = {{"Paste dialog, 10-byte text", nullptr, {}},
                                     {"Paste dialog, 64 MiB text", nullptr, {}}};
    for (int r = -1; r < rounds; ++r) {
        copyTextToClipboard("0123456789", owner, 0);
        double small = openPaste();
        copyTextToClipboard(big.c_str(), owner, 0);
        double large = openPaste();
        if (r < 0) continue;
        viewer[0].seconds.push_back(small);
        viewer[1].seconds.push_back(large);
    }
    report("The Paste dialog until it runs (list filled, viewer shown)", viewer, 0);
    stopBenchEditor();
    return 0;
}
