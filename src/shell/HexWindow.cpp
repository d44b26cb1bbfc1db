#include "shell/HexWindow.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <cstdlib>
#include <cstring>

#include "base/Dpi.h"
#include "base/LateLibraries.h"
#include "tools/InspectorPane.h"

CHexWindow* theEditor = nullptr;
CWindow* theFrame = nullptr;
HINSTANCE theInstance = nullptr;

CHexWindow::CHexWindow() {
    applyOptionDefaults(*this);
    // 1. Drawing resources, handles and the simple flags.
    backBufferStale = 1;
    hwnd = nullptr;
    dpi = kBaseDpi;
    fontStale = 1;
    caretInCharColumn = 0;
    charWidth = lineHeight = hexColumnX = hexCellWidth = charColumnX = 0;
    topOffset = 0;
    document.partialOpen = 0;
    document.partialLength = document.partialFileSize = 0;
    autoScrollY = 0;
    autoScrollTimerOn = 0;
    readOnly = 0;
    // 2. The recent-file list.
    std::memset(recentFiles, 0, sizeof(recentFiles));
    for (auto& entry : recentFiles) std::strcpy(entry, "None");
    // 3. Caret, selection, search and the document's name.
    caretLowNibble = 0;
    selectionActive = 0;
    document.modified = 0;
    document.partialOffset = 0;
    showFileOffsets = 0;
    std::memset(document.fileName, 0, sizeof(document.fileName));
    std::strcpy(document.fileName, "Untitled");
    caretOffset = 0;
    // 4. An empty document: one end slot.
    document.release();
    document.create(1);
    fitHistoryLimit();
    // 5. No selection, typing overwrites, no bookmarks.
    selectionAnchor = kNoAnchor;
    selectionEnd = kNoOffset;
    overwriteMode = 1;
    std::memset(bookmarks, 0, sizeof(bookmarks));
    bookmarkCount = 0;
    // 6. The persisted options.
    loadOptions();
    // 7. From here on the view follows the document.
    document.addListener([this](const DocumentChange& change) { onDocumentChange(change); });
}

CHexWindow::~CHexWindow() {
    ++documentQuiet;  // the windows go first; the bytes are only released
    inspector.reset();
    scrollbar.destroy();
    statusTips.destroy();
    statusbar.destroy();
    toolbar.destroy();
    backDC.reset();  // first: it holds the font and the bitmap
    viewFont.release();
    backBitmap.reset();
    document.release();
}

bool CHexWindow::untitled() const { return std::strcmp(document.fileName, "Untitled") == 0; }

namespace {
// Input that would start commands, edits or another load: dropped while a
// file loads (the progress dialog stays live and the frame still paints).
bool takesNoInputWhileLoading(UINT msg) {
    switch (msg) {
    case WM_COMMAND: case WM_CHAR: case WM_CLOSE: case WM_DROPFILES: case WM_CONTEXTMENU:
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}
}  // namespace

LRESULT CHexWindow::handleMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (operation.busy && takesNoInputWhileLoading(msg)) {
        // A drop handle is the receiver's to free, also when it is ignored.
        if (msg == WM_DROPFILES) late::DragFinish(reinterpret_cast<HDROP>(wParam));
        return 0;
    }
    // A handled message returns what Windows expects of it (0 for each one
    // here); only the others go on to DefWindowProc.
    switch (msg) {
    case WM_CREATE: onCreate(wnd); return 0;
    case WM_SIZE: updateLayout(); return 0;
    case WM_DPICHANGED: onDpiChanged(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam)); return 0;
    case WM_SETFOCUS: restoreCaret(); return 0;
    case WM_KILLFOCUS: DestroyCaret(); return 0;
    case WM_PAINT: onPaint(); return 0;
    case WM_CLOSE: onClose(); return 0;
    case WM_NOTIFY: onNotify(reinterpret_cast<NMHDR*>(lParam)); return 0;
    case WM_CONTEXTMENU:
        // Outside the data area onContextMenu shows nothing, and DefWindowProc
        // still opens the system menu for a click on the caption.
        onContextMenu(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), DWORD(lParam) == 0xFFFFFFFFu);
        break;
    case WM_CHAR: onChar(unsigned(wParam) & 0xFF); return 0;
    case WM_COMMAND: onCommand(wParam); return 0;
    case WM_TIMER:
        if (wParam == kOutsideCheckTimer) outsideWatch.check(*this);
        else onAutoScrollTimer();
        return 0;
    case kFileChangedMessage: outsideWatch.check(*this); return 0;
    case WM_ACTIVATE:
        // The file is looked at again whenever the frame is activated; the
        // default handling (the focus) follows.
        if (LOWORD(wParam) != WA_INACTIVE) outsideWatch.poke(wnd);
        break;
    case WM_SETCURSOR:
        // The mouse over the status bar (its default handling asks the
        // frame first): the parts' tool tips are made now, the cursor is
        // still set by the default handling.
        if (reinterpret_cast<HWND>(wParam) == statusbar.hwnd) statusTips.create(statusbar.hwnd);
        break;
    case WM_VSCROLL: scrollView(LOWORD(wParam)); return 0;
    case WM_INITMENUPOPUP: onInitMenuPopup(reinterpret_cast<HMENU>(wParam), lParam); return 0;
    case WM_MOUSEMOVE: onMouseMove(wParam, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_LBUTTONDOWN:
        if (GetFocus() != wnd) SetFocus(wnd);  // from a pane back to the view
        onLButtonDown(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_LBUTTONUP: onLButtonUp(); return 0;
    case WM_MOUSEWHEEL: onMouseWheel(wParam); return 0;
    case WM_DROPFILES: onDropFiles(reinterpret_cast<HDROP>(wParam)); return 0;
    default: break;
    }
    return DefWindowProcA(wnd, msg, wParam, lParam);
}

LRESULT CALLBACK windowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!theEditor) return DefWindowProcA(wnd, msg, wParam, lParam);
    return theEditor->handleMessage(wnd, msg, wParam, lParam);
}
