// Start-up of the real Velmor.exe against a trivial window that paints one
// line (bench_trivial_window.exe), and against the same window carrying
// Velmor's manifest with the common controls (version 6) initialised
// (bench_trivial_window_cc6.exe, what Velmor's toolbar and status bar need
// before any window), and against that window with Velmor's menu, toolbar,
// status bar and scroll bar drawn by the system around its rows
// (bench_trivial_window_bars.exe: what of Velmor's start is not its own
// work), all started as new processes in the same run, the order rotating,
// repeated. A start counts from CreateProcess until the
// program's frame is visible, its thread answers a message from its main
// loop and the frame has nothing left to paint (its start-up steps, the
// command-line load and the paint of what it shows are done).
//
// With a file, both sides get it on their command line and a start counts
// until the frame's title holds the file's name and then the three signals
// above hold: Velmor paints the loaded file synchronously right after it
// sets the title, and its load's own message pump cannot answer before the
// title is there. The trivial window reads the whole file into a fresh
// buffer, puts its full path in the title and paints its first 16 bytes.
// The title is read without a message (another process's window), so the
// probe does not slow either side.
//
// Each program is then closed (WM_CLOSE, taken once the load is over) and
// its exit awaited outside the timing; a program that does not close counts
// as a failed start.
//
//   bench_startup.exe [rounds, default 9] [file to open in both]
//   bench_startup.exe --program EXE CLASS [rounds] [file]   (another program in
//                     Velmor's place, to see what a part of Velmor's start costs)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/BenchSupport.h"
#include "support/ProcessStart.h"

namespace {

}  // namespace

int main(int argc, char** argv) {
    std::string other, otherClass;
    if (argc > 3 && std::string(argv[1]) == "--program") {
        other = argv[2];
        otherClass = argv[3];
        argv += 3;
        argc -= 3;
    }
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
    std::string file = argc > 2 ? argv[2] : "";
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // Options present: no first-run notice in the way (an older build given
    // with --program looks for them under HKEY_LOCAL_MACHINE).
    for (HKEY root : {HKEY_CURRENT_USER, other.empty() ? HKEY(nullptr) : HKEY_LOCAL_MACHINE}) {
        HKEY key = nullptr;
        if (root && RegCreateKeyExA(root, "Software\\Velmor\\Options", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                    &key, nullptr) == ERROR_SUCCESS)
            RegCloseKey(key);
    }
    std::string velmor = "\"" + besideMe("..\\Velmor.exe") + "\"" + (file.empty() ? "" : " \"" + file + "\"");
    std::string trivial = "\"" + besideMe("bench_trivial_window.exe") + "\"" + (file.empty() ? "" : " \"" + file + "\"");
    std::string trivial6 = "\"" + besideMe("bench_trivial_window_cc6.exe") + "\"" + (file.empty() ? "" : " \"" + file + "\"");
    std::string bars = "\"" + besideMe("bench_trivial_window_bars.exe") + "\"" + (file.empty() ? "" : " \"" + file + "\"");
    // The name both titles show once the file is in.
    std::string titlePart = file.substr(file.find_last_of("\\/") == std::string::npos ? 0 : file.find_last_of("\\/") + 1);
    const char* programClass = "CWindow Class";
    if (!other.empty()) {
        velmor = "\"" + other + "\"" + (file.empty() ? "" : " \"" + file + "\"");
        programClass = otherClass.c_str();
    }
    timeStart(trivial, "TrivialWindow", titlePart);  // warm the file cache for all
    timeStart(trivial6, "TrivialWindow", titlePart);
    timeStart(bars, "TrivialWindow", titlePart);
    timeStart(velmor, programClass, titlePart);
    // The four sides in turn: each order rotated, then reversed.
    static const int kOrders[8][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}, {1, 2, 3, 0}, {0, 3, 2, 1},
                                      {2, 3, 0, 1}, {1, 0, 3, 2}, {3, 0, 1, 2}, {2, 1, 0, 3}};
    const std::string* commands[4] = {&trivial, &trivial6, &bars, &velmor};
    const char* classes[4] = {"TrivialWindow", "TrivialWindow", "TrivialWindow", programClass};
    std::vector<double> times[4], ratio, ratio6, ratioBars;
    for (int round = 0; round < rounds; ++round) {
        double t[4] = {-1, -1, -1, -1};
        for (int side : kOrders[round % 8]) t[side] = timeStart(*commands[side], classes[side], titlePart);
        if (t[0] <= 0 || t[1] <= 0 || t[2] <= 0 || t[3] <= 0) {
            std::printf("a start failed (trivial %.3f s, with common controls %.3f s, with bars %.3f s, Velmor "
                        "%.3f s)\n",
                        t[0], t[1], t[2], t[3]);
            return 1;
        }
        for (int side = 0; side < 4; ++side) times[side].push_back(t[side]);
        ratio.push_back(t[3] / t[0]);
        ratio6.push_back(t[3] / t[1]);
        ratioBars.push_back(t[3] / t[2]);
    }
    std::printf("start-up, %d rounds%s%s:\n", rounds, file.empty() ? "" : ", Velmor opening ", file.c_str());
    printRange("trivial window", rangeOf(times[0]), 1e3, "ms");
    printRange("trivial + common controls 6", rangeOf(times[1]), 1e3, "ms");
    printRange("trivial + cc6 + Velmor's bars", rangeOf(times[2]), 1e3, "ms");
    printRange("Velmor.exe", rangeOf(times[3]), 1e3, "ms");
    printRange("ratio Velmor / trivial (goal <= 1.3)", rangeOf(ratio), 1.0, "");
    printRange("ratio Velmor / trivial + cc6", rangeOf(ratio6), 1.0, "");
    printRange("ratio Velmor / trivial + bars", rangeOf(ratioBars), 1.0, "");
    return 0;
}
