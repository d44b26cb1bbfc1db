/*
 * Measures a program from outside: startProgram launches it and polls shownAndIdle about every
 * millisecond until the window has settled, and closeProgram asks it to quit and releases its
 * handles. A caller of startProgram therefore has to finish with closeProgram, as timeStart does.
 */
#include "support/ProcessStart.h"

#include <cstdio>
#include <cstring>

#include "support/BenchSupport.h"

namespace {

// Only ever sets the flag, so a later child without pending paint cannot clear it.
BOOL CALLBACK findPendingPaint(HWND child, LPARAM pending) {
    if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) *reinterpret_cast<bool*>(pending) = true;
    return TRUE;
}

}  // namespace

bool shownAndIdle(HWND w, const std::string& titlePart) {
    if (!IsWindowVisible(w)) return false;
    if (!titlePart.empty()) {
        char title[1100] = {};
        GetWindowTextA(w, title, sizeof(title));
        if (!std::strstr(title, titlePart.c_str())) return false;
    }
    DWORD_PTR result = 0;
    // WM_NULL does nothing, but the reply comes only once the window's thread handles messages, so
    // a program still busy loading fails here after at most 5 s.
    if (!SendMessageTimeoutA(w, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result)) return false;
    bool pending = GetUpdateRect(w, nullptr, FALSE) != FALSE;
    if (!pending) EnumChildWindows(w, findPendingPaint, reinterpret_cast<LPARAM>(&pending));
    return !pending;
}

StartedProgram startProgram(const std::string& commandLine, const char* className, const std::string& titlePart) {
    StartedProgram p;
    STARTUPINFOA si = {sizeof(si)};
    // CreateProcessA takes a writable buffer, hence the copy of the const string.
    std::string line = commandLine;
    const double t0 = now();
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &p.process)) return p;
    // On a timeout seconds keeps its -1, while the process stays open for closeProgram to end.
    while (now() - t0 < 20) {
        p.window = FindWindowA(className, nullptr);
        if (p.window && shownAndIdle(p.window, titlePart)) {
            p.seconds = now() - t0;
            break;
        }
        Sleep(1);
    }
    return p;
}

bool waitIdle(const StartedProgram& p, const std::string& titlePart) {
    const double t0 = now();
    while (now() - t0 < 20) {
        if (shownAndIdle(p.window, titlePart)) return true;
        Sleep(1);
    }
    return false;
}

bool closeProgram(StartedProgram& p) {
    if (!p.process.hProcess) return false;
    if (p.window) PostMessageA(p.window, WM_CLOSE, 0, 0);
    bool ended = WaitForSingleObject(p.process.hProcess, 10000) == WAIT_OBJECT_0;
    if (!ended) {
        TerminateProcess(p.process.hProcess, 1);
        WaitForSingleObject(p.process.hProcess, 5000);
    }
    CloseHandle(p.process.hThread);
    CloseHandle(p.process.hProcess);
    // With the handles cleared, a second call returns false at the first check instead of closing
    // them twice.
    p.process = {};
    return ended;
}

double timeStart(const std::string& commandLine, const char* className, const std::string& titlePart) {
    StartedProgram p = startProgram(commandLine, className, titlePart);
    if (!closeProgram(p)) {
        std::printf("%s did not end after WM_CLOSE\n", className);
        return -1;
    }
    return p.seconds;
}

std::string besideMe(const char* relative) {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof(path));
    std::string dir(path);
    dir.resize(dir.rfind('\\') + 1);
    return dir + relative;
}
