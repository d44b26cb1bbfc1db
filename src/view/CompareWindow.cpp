// Compare's second view: a plain child window of the frame that paints the
// bytes of the file compared with (the editor's compareWith) with the view's
// font, colours, geometry and row texts from the view's top row, so that the
// two scroll together; the bytes that differ are coloured as in the view.
// Every repaint of the view repaints it (CHexWindow::invalidate). Read-only:
// a click gives the focus back to the frame, the wheel scrolls the view.
#include "shell/HexWindow.h"

#include <algorithm>

#include "base/Module.h"
#include "view/DiffCells.h"
#include "view/EditorGeometry.h"
#include "view/RowText.h"

namespace {

const char kClassName[] = "VelmorCompareView";

// Null until WM_NCCREATE has stored the pointer, so callers check it.
CHexWindow* editorOf(HWND window) { return reinterpret_cast<CHexWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

// Needs compareWith to be set, which paint checks first. All drawing goes to the memory DC it is
// given.
void paintRows(CHexWindow& e, HDC dc, const RECT& r) {
    const CSpanReader& other = *e.compareWith;
    CGdiObject<HBRUSH> background(CreateSolidBrush(e.backgroundColor));
    FillRect(dc, &r, background);
    CViewFont font;
    font.create(dc, e.fontPointSize, e.characterSet, e.dpi);
    HGDIOBJ keptFont = font.font ? SelectObject(dc, font.font) : nullptr;
    // The text must not paint its own background, or it would cover the difference cells filled
    // beneath it.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, e.fontColor);
    const view::Geometry g = geometryOf(e);
    CGdiObject<HBRUSH> differs(CreateSolidBrush(view::kDifferenceColor));
    const uint64_t mineSize = e.document.size(), otherSize = other.size();
    const unsigned rows = e.visibleLines();
    for (unsigned row = 0; row < rows; ++row) {
        const uint64_t start = uint64_t(e.topOffset) + uint64_t(row) * g.bytesPerLine;
        // Stops only past the end of both files. With 16 bytes a line, 40 bytes here and 100 in
        // the document, the row at 48 has no bytes of its own but is still drawn with its offset
        // and 16 coloured cells; the row at 112 ends the loop.
        if (start >= otherSize && start >= mineSize) break;
        const int y = view::kTopMargin + int(row) * g.lineHeight;
        uint8_t theirs[kMaxBytesPerLine], mine[kMaxBytesPerLine];
        const size_t n = other.read(start, g.bytesPerLine, theirs);
        const size_t m = e.document.read(start, g.bytesPerLine, mine);
        // The fill comes before the text of the row, which would otherwise be painted over.
        view::fillDifferences(dc, g, y, theirs, n, mine, m, differs);
        char text[view::kRowTextSize];
        size_t length = view::formatOffset(text, start);
        TextOutA(dc, 4, y, text, int(length));
        if (n == 0) continue;
        length = view::formatRowHex(text, theirs, n);
        TextOutA(dc, g.hexColumnX, y, text, int(length));
        length = view::formatRowChars(text, theirs, n);
        TextOutA(dc, g.charColumnX, y, text, int(length));
    }
    CGdiObject<HBRUSH> separator(CreateSolidBrush(e.separatorColor));
    RECT line = {view::hexSeparatorX(g), 0, view::hexSeparatorX(g) + 3, r.bottom};
    FrameRect(dc, &line, separator);
    line = {view::charSeparatorX(g), 0, view::charSeparatorX(g) + 3, r.bottom};
    FrameRect(dc, &line, separator);
    RECT edge = r;
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    // The font has to leave the DC before its owner deletes it at the end of the scope, since GDI
    // does not delete a selected font properly.
    if (keptFont) SelectObject(dc, keptFont);
}

// Draws the whole client area off screen and copies it over in one go, which avoids flicker.
// BeginPaint and EndPaint run even when there is nothing to draw, because otherwise the area would
// stay invalid and WM_PAINT would keep coming.
void paint(HWND window) {
    PAINTSTRUCT ps;
    HDC paintDC = BeginPaint(window, &ps);
    CHexWindow* e = editorOf(window);
    RECT r;
    GetClientRect(window, &r);
    CMemoryDC dc;
    dc.reset(CreateCompatibleDC(paintDC));
    // At least 1 by 1: the window is created with no size, and a zero width or height would yield
    // a monochrome bitmap.
    CGdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(paintDC, std::max<int>(r.right, 1), std::max<int>(r.bottom, 1)));
    if (e && e->compareWith && dc.get() && bitmap.get()) {
        HGDIOBJ keptBitmap = SelectObject(dc, bitmap);
        paintRows(*e, dc, r);
        BitBlt(paintDC, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
        // Deselected here because the bitmap is declared after the DC and so is destroyed before
        // it.
        SelectObject(dc, keptBitmap);
    }
    EndPaint(window, &ps);
}

LRESULT CALLBACK procedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    CHexWindow* e = editorOf(window);
    switch (msg) {
    case WM_NCCREATE:
        // The editor passed as the last argument of CreateWindowExA arrives here, and later
        // messages find it through editorOf.
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          LONG_PTR(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        return DefWindowProcA(window, msg, wParam, lParam);
    case WM_PAINT: paint(window); return 0;
    // Claims the background is erased, as paint covers the whole area itself.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:  // read-only: the keys go on to the document's view
        if (e) SetFocus(e->hwnd);
        return 0;
    case WM_MOUSEWHEEL:
        return e ? SendMessageA(e->hwnd, msg, wParam, lParam) : 0;
    case WM_DESTROY:
        // Only the pane the editor currently holds clears these fields, so destroying an earlier
        // window cannot detach its successor.
        if (e && e->paneBeside == window) {
            e->paneBeside = nullptr;
            e->compareWith = nullptr;
        }
        return 0;
    default:
        return DefWindowProcA(window, msg, wParam, lParam);
    }
}

}  // namespace

HWND CHexWindow::makeCompareView() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = procedure;
        wc.hInstance = theInstance;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kClassName;
        // A failed registration leaves the flag false, so the next call tries again.
        registered = RegisterClassA(&wc) != 0;
        if (!registered) return nullptr;
    }
    // Created with no size, so nothing shows until it is laid out. Null when the creation fails.
    return CreateWindowExA(0, kClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd, nullptr, theInstance, this);
}
