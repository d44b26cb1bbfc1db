// Entry point: start-up, the message loop and tear-down.
#include <windows.h>
#include <commctrl.h>

#include "shell/HexWindow.h"
#include "shell/Startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    return runVelmor(instance, commandLine);
}
