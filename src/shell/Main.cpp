// Entry point: start-up, the message loop and tear-down.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "base/WideFiles.h"
#include "base/WideNames.h"
#include "shell/HexWindow.h"
#include "shell/Startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // The ANSI command line has lost every character of a file name that
    // the code page lacks: the wide one is read and handed on as UTF-8.
    const std::wstring line = GetCommandLineW();
    const std::u16string arguments =
        names::commandLineArguments(std::u16string(reinterpret_cast<const char16_t*>(line.c_str()), line.size()));
    const std::string path = names::fromUtf16(arguments);
    return runVelmor(instance, path.c_str());
}
