// Starting a program as a new process and waiting until its window is shown
// and idle, for the benchmarks that time whole programs (bench_startup,
// bench_huge).
#pragma once

#include <windows.h>

#include <string>

// The path of relative (a program's name, "..\\Velmor.exe") beside this
// benchmark's own executable.
std::string besideMe(const char* relative);

// Whether w is shown with its start-up done: visible, its title holding
// titlePart (when not empty), answering a message and with no paint pending
// in it or in any of its child windows. The title is read without a message
// (another process's window), so the probe does not slow the program.
bool shownAndIdle(HWND w, const std::string& titlePart);

// A program started by startProgram, open until closeProgram.
struct StartedProgram {
    PROCESS_INFORMATION process = {};
    HWND window = nullptr;
    double seconds = -1;  // from CreateProcess until shown and idle; -1 when it was not
};

// Starts commandLine and waits (up to 20 s) until a top-level window of
// className is shown and idle.
StartedProgram startProgram(const std::string& commandLine, const char* className, const std::string& titlePart);
// Waits up to 20 s until p's window is idle again (after a posted command).
bool waitIdle(const StartedProgram& p, const std::string& titlePart);
// Posts WM_CLOSE and awaits the exit (10 s, then the process is ended):
// false when it did not end by itself.
bool closeProgram(StartedProgram& p);

// startProgram, then closeProgram: the seconds of the start, or -1 when it
// did not come or the program did not end after its WM_CLOSE.
double timeStart(const std::string& commandLine, const char* className, const std::string& titlePart);
