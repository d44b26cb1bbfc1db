// Compare: the other file, its view beside the document's, the counts in the
// status bar and the walk over the differing runs.
//
// The second view is a plain child window that paints the other file's rows
// with the view's font, geometry and row formatting from the view's top row,
// so the two scroll together; every repaint of the view repaints it (see
// CHexWindow::invalidate). Each change of the document marks the counts as
// counted before it; the next F7 or Shift+F7 counts again.
#include "tools/CompareView.h"

#include <windowsx.h>

#include <algorithm>
#include <memory>

#include "base/MessageBoxes.h"
#include "base/Module.h"
#include "base/Progress.h"
#include "document/FileDialogs.h"
#include "shell/CommandTable.h"
#include "shell/HexWindow.h"
#include "shell/StatusText.h"
#include "tools/CompareFile.h"
#include "view/DiffCells.h"
#include "view/EditorGeometry.h"
#include "view/RowText.h"

namespace {

const char kClassName[] = "VelmorCompareView";

// ---- the editor as Compare reaches it (one place to switch over to the
// editor's narrow interface) ----
CDocument& documentOf(CHexWindow& e) { return e.document; }
HWND frameOf(CHexWindow& e) { return e.hwnd; }
OperationState& operationOf(CHexWindow& e) { return e.operation; }
uint64_t topRowOffset(CHexWindow& e) { return e.topOffset; }
void selectedEnds(CHexWindow& e, uint64_t* low, uint64_t* high) {
    if (e.hasSelectionEnds()) {
        const uint64_t a = e.selectionAnchor, b = uint32_t(e.selectionEnd);
        *low = std::min(a, b);
        *high = std::max(a, b);
    } else {
        *low = *high = uint32_t(e.caretOffset);
    }
}
// Caret on first; the bytes [first, first + length) selected when length > 0.
void selectRange(CHexWindow& e, uint64_t first, uint64_t length) {
    e.caretLowNibble = 1;
    if (e.selectionActive) e.clearSelection();
    e.caretOffset = int32_t(first);
    e.placeCaret(1);
    if (length) e.setSelection(uint32_t(first), uint32_t(first + length - 1));
    e.redraw();
}
// The view beside the document's took or gave up its place.
void dockBeside(CHexWindow& e, HWND view, const CSpanReader* other) {
    e.paneBeside = view;
    e.compareWith = other;
    e.backBufferStale = 1;
    e.updateLayout();
    e.redraw();
}

struct Comparison {
    CHexWindow* editor = nullptr;
    std::unique_ptr<CFileSpans> other;
    std::string name;
    compare::Counts counts;
    bool stale = false;
    HWND view = nullptr;
    int listener = 0;
};

Comparison& state() {
    static Comparison c;
    return c;
}

// A pass of the compare core under the progress window; false when cancelled.
template <class Pass>
bool withProgress(CHexWindow& e, const char* text, Pass&& pass) {
    CBusyScope busy(operationOf(e));
    CProgressDialog progress(frameOf(e), operationOf(e));
    progress.status(text);
    return pass([&](uint64_t done, uint64_t total) { return progress.step(done, total); });
}

bool count(CHexWindow& e) {
    compare::Counts counts;
    const bool done = withProgress(e, "Comparing...", [&](const compare::Progress& p) {
        return compare::countDifferences(documentOf(e), *state().other, &counts, p);
    });
    if (!done) return false;
    state().counts = counts;
    state().stale = false;
    e.updateStatusbar();
    return true;
}

// ---- the second view ----

void paintView(HWND window) {
    PAINTSTRUCT ps;
    HDC paintDC = BeginPaint(window, &ps);
    Comparison& c = state();
    RECT r;
    GetClientRect(window, &r);
    CMemoryDC dc;
    dc.reset(CreateCompatibleDC(paintDC));
    CGdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(paintDC, std::max<int>(r.right, 1), std::max<int>(r.bottom, 1)));
    if (c.editor && c.other && dc.get() && bitmap.get()) {
        CHexWindow& e = *c.editor;
        HGDIOBJ keptBitmap = SelectObject(dc, bitmap);
        CGdiObject<HBRUSH> background(CreateSolidBrush(e.backgroundColor));
        FillRect(dc, &r, background);
        CViewFont font;
        font.create(dc, e.fontPointSize, e.characterSet, e.dpi);
        HGDIOBJ keptFont = font.font ? SelectObject(dc, font.font) : nullptr;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, e.fontColor);
        const view::Geometry g = geometryOf(e);
        CGdiObject<HBRUSH> differs(CreateSolidBrush(view::kDifferenceColor));
        const uint64_t mineSize = documentOf(e).size(), otherSize = c.other->size();
        const unsigned rows = e.visibleLines();
        for (unsigned row = 0; row < rows; ++row) {
            const uint64_t start = topRowOffset(e) + uint64_t(row) * g.bytesPerLine;
            if (start >= otherSize && start >= mineSize) break;
            const int y = view::kTopMargin + int(row) * g.lineHeight;
            uint8_t theirs[kMaxBytesPerLine], mine[kMaxBytesPerLine];
            const size_t n = c.other->read(start, g.bytesPerLine, theirs);
            const size_t m = documentOf(e).read(start, g.bytesPerLine, mine);
            view::fillDifferences(dc, g, y, theirs, n, mine, m, differs);
            char text[view::kRowTextSize];
            size_t length = view::formatOffset(text, uint32_t(start));
            TextOutA(dc, 4, y, text, int(length));
            if (n == 0) continue;
            length = view::formatRowHex(text, theirs, n);
            TextOutA(dc, g.hexColumnX, y, text, int(length));
            length = view::formatRowChars(text, theirs, n);
            TextOutA(dc, g.charColumnX, y, text, int(length));
        }
        {
            CGdiObject<HBRUSH> separator(CreateSolidBrush(e.separatorColor));
            RECT line = {view::hexSeparatorX(g), 0, view::hexSeparatorX(g) + 3, r.bottom};
            FrameRect(dc, &line, separator);
            line = {view::charSeparatorX(g), 0, view::charSeparatorX(g) + 3, r.bottom};
            FrameRect(dc, &line, separator);
        }
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
        BitBlt(paintDC, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
        if (keptFont) SelectObject(dc, keptFont);
        SelectObject(dc, keptBitmap);
    }
    EndPaint(window, &ps);
}

LRESULT CALLBACK viewProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    Comparison& c = state();
    switch (msg) {
    case WM_PAINT: paintView(window); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:  // the second view is read-only: the keys go on to the document's
        if (c.editor) SetFocus(frameOf(*c.editor));
        return 0;
    case WM_MOUSEWHEEL:
        if (c.editor) return SendMessageA(frameOf(*c.editor), msg, wParam, lParam);
        return 0;
    case WM_DESTROY:
        if (c.listener && c.editor) documentOf(*c.editor).removeListener(c.listener);
        if (c.editor && c.editor->paneBeside == window) c.editor->paneBeside = nullptr, c.editor->compareWith = nullptr;
        c.listener = 0;
        c.view = nullptr;
        c.other.reset();
        c.name.clear();
        return 0;
    default:
        return DefWindowProcA(window, msg, wParam, lParam);
    }
}

HWND makeView(CHexWindow& e) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = viewProc;
        wc.hInstance = theInstance;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kClassName;
        registered = RegisterClassA(&wc) != 0;
        if (!registered) return nullptr;
    }
    return CreateWindowExA(0, kClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frameOf(e), nullptr, theInstance,
                           nullptr);
}

// Grouped as the status bar groups, in 64 bits.
std::string grouped(uint64_t value) {
    if (value <= UINT32_MAX) return status::formatGrouped(uint32_t(value));
    std::string digits = std::to_string(value), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return out;
}

std::string baseName(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

namespace comparison {

bool open(CHexWindow& e, const char* name) {
    close(e);
    auto source = CMappedFileSource::open(name, FILE_SHARE_READ | FILE_SHARE_WRITE);
    if (!source) {
        showErrorBox(frameOf(e), "Could not open the file to compare with!");
        return false;
    }
    Comparison& c = state();
    c.editor = &e;
    c.other = std::make_unique<CFileSpans>(std::move(source));
    c.name = name;
    if (!count(e)) {
        c.other.reset();
        return false;
    }
    c.view = makeView(e);
    if (!c.view) {
        c.other.reset();
        showErrorBox(frameOf(e), "Could not create the second view!");
        return false;
    }
    c.listener = documentOf(e).addListener([](const DocumentChange&) {
        state().stale = true;
        if (state().view) InvalidateRect(state().view, nullptr, FALSE);
    });
    dockBeside(e, c.view, c.other.get());
    return true;
}

void close(CHexWindow& e) {
    Comparison& c = state();
    if (!c.view) return;
    DestroyWindow(c.view);  // WM_DESTROY lets go of the file and the listener
    dockBeside(e, nullptr, nullptr);
}

bool active() { return state().view != nullptr; }
compare::Counts counts() { return state().counts; }
bool countsStale() { return state().stale; }
HWND viewWindow() { return state().view; }
const CSpanReader* other() { return state().other.get(); }

std::string statusText() {
    const Comparison& c = state();
    if (!c.view) return std::string();
    std::string text = "Compared with " + baseName(c.name) + ": ";
    if (c.counts.bytes == 0) {
        text += "no differences";
    } else {
        text += grouped(c.counts.bytes) + (c.counts.bytes == 1 ? " byte differs in " : " bytes differ in ") +
                grouped(c.counts.runs) + (c.counts.runs == 1 ? " run" : " runs");
    }
    if (c.stale) text += " (before the last edit)";
    return text;
}

}  // namespace comparison

void compareCommand(CHexWindow& e, unsigned) {
    char name[kPathSize] = "";
    if (!askFileName(frameOf(e), name, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, false)) return;
    comparison::open(e, name);
}

void closeCompareCommand(CHexWindow& e, unsigned) { comparison::close(e); }

void differenceCommand(CHexWindow& e, unsigned id) {
    Comparison& c = state();
    if (!c.view) return;
    if (c.stale && !count(e)) return;
    uint64_t low, high;
    selectedEnds(e, &low, &high);
    const bool forward = id == cmd::kNextDifference;
    compare::Run run;
    compare::Result result = compare::Result::None;
    withProgress(e, "Looking for a difference...", [&](const compare::Progress& p) {
        result = forward ? compare::nextRun(documentOf(e), *c.other, e.hasSelectionEnds() ? high + 1 : low + 1, &run, p)
                         : compare::previousRun(documentOf(e), *c.other, low, &run, p);
        return result != compare::Result::Cancelled;
    });
    if (result == compare::Result::Cancelled) return;
    if (result == compare::Result::None) {
        showErrorBox(frameOf(e), forward ? "No more differences towards the end!" : "No more differences towards the start!");
        return;
    }
    // A run past the document's end (the other file is longer) puts the caret
    // on the end slot; one that reaches past it is selected up to its last byte.
    const uint64_t size = documentOf(e).size();
    const uint64_t first = std::min(run.start, size);
    const uint64_t last = std::min(run.start + run.length, size);
    selectRange(e, first, last - first);
}
