#include <windows.h>
#include "shell/Startup.h"

#include <commctrl.h>

#include <cstring>
#include <new>

#include "resources/resource.h"
#include "shell/HexWindow.h"
#include "shell/Panes.h"
#include "shell/Placement.h"
#include "base/HiddenOwner.h"
#include "base/LateLibraries.h"
#include "base/MessageBoxes.h"
#include "tools/HexdumpCommandLine.h"

namespace {
int startupError(const char* text) {
    showErrorBox(nullptr, text);
    return 0;
}
}  // namespace

int startEditor(HINSTANCE instance) {
    theInstance = instance;
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
    if (!InitCommonControlsEx(&icc)) return startupError("Could not initialize common controls!");

    theFrame = new (std::nothrow) CWindow();
    if (!theFrame) return startupError("Could not create CWindow object!");
    theEditor = new (std::nothrow) CHexWindow();
    if (!theEditor) {
        delete theFrame;
        theFrame = nullptr;
        return startupError("Could not create CHexWindow object!");
    }
    return 1;
}

namespace {
// The stored placement made safe to show: a visible state and a rectangle
// that lies on a monitor. The editor's fields follow what is shown.
void tameStoredPlacement(CHexWindow& e) {
    FramePlacement p = storedRectangle(e.windowState, e.windowX, e.windowY, e.windowWidth, e.windowHeight);
    RECT r = {p.x, p.y, p.x + p.width, p.y + p.height};
    bool meets = MonitorFromRect(&r, MONITOR_DEFAULTTONULL) != nullptr;
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    p = ontoWorkArea(p, meets, {work.left, work.top, work.right, work.bottom});
    e.windowState = p.state;
    e.windowX = p.x;
    e.windowY = p.y;
    e.windowWidth = p.width;
    e.windowHeight = p.height;
}
}  // namespace

int createFrameWindow() {
    // The frame is made at its stored place and size, so showFrame has
    // nothing left to move.
    tameStoredPlacement(*theEditor);
    if (theFrame->create(IDI_VELMOR, windowProc, IDR_MAINMENU, theEditor->windowX, theEditor->windowY,
                         theEditor->windowWidth, theEditor->windowHeight))
        return 1;
    stopEditor();
    return 0;
}

namespace {
bool framePrepared = false;

// Place, size and the first title, the frame still hidden.
void prepareFrame() {
    tameStoredPlacement(*theEditor);
    theFrame->setPlacement(theEditor->windowX, theEditor->windowY, theEditor->windowWidth, theEditor->windowHeight);
    SetWindowTextA(theFrame->hwnd, "Velmor - [Untitled]");
    framePrepared = true;
}
}  // namespace

void showFrame() {
    if (!framePrepared) prepareFrame();
    if (IsWindowVisible(theFrame->hwnd)) return;  // shown already, by a box of the start
    ShowWindow(theFrame->hwnd, int(theEditor->windowState));
    UpdateWindow(theFrame->hwnd);
    // The drop target is the frame's WS_EX_ACCEPTFILES bit, which is all that
    // DragAcceptFiles sets; setting it here keeps shell32 (loaded at the first
    // drop) out of the start.
    SetWindowLongA(theFrame->hwnd, GWL_EXSTYLE, GetWindowLongA(theFrame->hwnd, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
}

int commandLinePath(const char* commandLine, char* path) {
    // The whole command line is one path; its double quotes are dropped here
    // so that a quoted path of up to 1023 characters still fits.
    unsigned length = 0;
    for (const char* c = commandLine; *c; ++c) {
        if (*c == '"') continue;
        if (length + 1 >= unsigned(kPathSize)) {
            path[0] = 0;
            return 0;
        }
        path[length++] = *c;
    }
    path[length] = 0;
    return 1;
}

void stopEditor() {
    delete theEditor;
    theEditor = nullptr;
    if (theFrame) theFrame->destroy();
    delete theFrame;
    theFrame = nullptr;
    framePrepared = false;
    late::releaseRichEdit();  // loaded by the first dialog, if one was shown
}

int runVelmor(HINSTANCE instance, const char* commandLine) {
    if (isHexdumpCommandLine(commandLine)) return runHexdumpCommandLine(commandLine);
    if (!startEditor(instance)) return -1;
    if (!createFrameWindow()) return -1;
    // The frame is shown when its start-up work is done: a file named on the
    // command line is loaded into it first, so that it appears once, with the
    // file in it (the view and the bars painted once, not twice). A box or
    // dialog on the way (an error, the recovery or shortcut question, the
    // progress dialog of a slow load) shows the frame first.
    prepareFrame();
    HACCEL accelerators = nullptr;
    {
        CHiddenOwner hidden(theFrame->hwnd, showFrame);
        accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_ACCELERATORS));
        if (!accelerators) {
            showErrorBox(theFrame->hwnd, "Could not load accelerator for keybindings!");
            stopEditor();
            return 0;
        }

        if (commandLine && *commandLine) {
            char path[kPathSize];
            if (commandLinePath(commandLine, path)) {
                theEditor->loadFile(path, 0, 0, 0);
            } else {
                showErrorBox(theFrame->hwnd, "Could not open file!");
            }
            // The frame's creation has just looked at the clipboard: its
            // sequence number tells whether that look still holds.
            theEditor->updateToolbarButtons(true);
        }
    }
    showFrame();

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (!translateFrameMessage(theFrame->hwnd, accelerators, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    stopEditor();
    return 0;
}
