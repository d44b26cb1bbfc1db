// Find All's pane below the view: a caption with the exact count and a
// virtual list view (offset in hex, in decimal, the bytes around the hit)
// of at most CHitList::kShownRows rows. Enter or a double click selects a
// hit; its context menu copies the offsets or closes the pane. Every change
// of the document reaches the list through the change notice: the hits
// behind it shift, the hits it touches go, and nothing is searched again.
#include "tools/FindAll.h"

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>

#include "base/Clipboard.h"
#include "base/ComOwners.h"
#include "base/Grouped.h"
#include "base/MessageBoxes.h"
#include "base/Module.h"
#include "resources/resource.h"
#include "tools/EditorAccess.h"
#include "tools/HitList.h"

namespace {

const char kClassName[] = "VelmorFindAllPane";
const char kNotFoundText[] = "The search string could not be found!";

// The low and high ends of the selection, or the caret twice.
void selectedEnds(EditorAccess& e, uint64_t* low, uint64_t* high) {
    SelectionEnds ends;
    if (e.selectionEnds(&ends)) {
        *low = ends.low();
        *high = ends.high();
    } else {
        *low = *high = e.caret();
    }
}
// The end of a selection is inclusive, so a hit of 4 bytes at 100 selects 100 to 103. A length of
// 0 would put the end before the start.
void selectBytes(EditorAccess& e, uint64_t first, uint64_t length) {
    e.setCaret(first, true);
    e.select(first, first + length - 1);
}

// The state shared by the window procedure, the change listener and the functions of findallpane.
// makePane sets the three handles and WM_DESTROY nulls them together, so a null window means that
// there is no pane.
struct Pane {
    EditorAccess* editor = nullptr;
    CDocument* document = nullptr;  // whose change notice the list follows
    HWND window = nullptr, caption = nullptr, list = nullptr;
    CHitList hits;
    std::string pattern;
    int listener = 0;
    std::string cell;  // the text last given to the list view
};

// Built on first use and kept until the program ends. Destroying the window only empties it, so a
// later show can fill it again.
Pane& pane() {
    static Pane p;
    return p;
}

// Sizes are written for 96 dpi: at 144 dpi, 18 becomes 27. This reads the editor, which is why
// makePane sets that before it creates a window that could receive WM_SIZE.
int scaled(int value) { return MulDiv(value, int(pane().editor->dpi()), 96); }

std::string captionText() {
    const CHitList& h = pane().hits;
    std::string text = h.caption();
    // The row limit is tested first: when the list is cut both ways, the rows shown are the
    // smaller count and the one the user sees.
    if (h.stored() > h.shownRows()) {
        text += " (the first " + groupedDecimal(h.shownRows()) + " listed)";
    } else if (!h.complete()) {
        text += " (the first " + std::to_string(h.stored()) + " listed)";
    }
    return text + " of \"" + pane().pattern + "\"";
}

void refreshList() {
    Pane& p = pane();
    if (!p.list) return;
    // Only the row count is handed over. The texts are fetched through LVN_GETDISPINFOA, so the
    // visible rows are repainted to ask for them anew.
    SendMessageA(p.list, LVM_SETITEMCOUNT, WPARAM(p.hits.shownRows()), 0);
    InvalidateRect(p.list, nullptr, FALSE);
    SetWindowTextA(p.caption, captionText().c_str());
}

void placeChildren(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    const int captionH = scaled(18);
    MoveWindow(pane().caption, scaled(4), scaled(2), r.right - scaled(8), captionH - scaled(2), TRUE);
    // A pane lower than its caption gives the list a height of 0, not a negative one.
    MoveWindow(pane().list, 0, captionH, r.right, r.bottom - captionH > 0 ? r.bottom - captionH : 0, TRUE);
}

size_t focusedRow() {
    // Starting at -1 includes row 0 in the search; a result of -1 means that no row has the focus.
    const LRESULT i = SendMessageA(pane().list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED);
    return i < 0 ? CHitList::kNone : size_t(i);
}

void showRow(size_t index) {
    Pane& p = pane();
    // Covers an empty list as well as a hit that is stored but lies beyond the last row shown.
    if (index >= p.hits.shownRows()) return;
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = 0;
    // Index -1 addresses all rows, so the old selection and focus are cleared before the one row
    // receives them.
    SendMessageA(p.list, LVM_SETITEMSTATE, WPARAM(-1), LPARAM(&item));
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(p.list, LVM_SETITEMSTATE, WPARAM(index), LPARAM(&item));
    SendMessageA(p.list, LVM_ENSUREVISIBLE, WPARAM(index), FALSE);
}

void contextMenu(HWND window, int x, int y) {
    CLoadedMenu menu(CreatePopupMenu());
    if (!menu.get()) return;
    AppendMenuA(menu.get(), MF_STRING, IDM_FA_COPY_LIST, "&Copy List");
    AppendMenuA(menu.get(), MF_STRING, IDM_FA_CLOSE, "C&lose");
    // The keyboard's menu key sends -1, -1 in place of a mouse position; the menu then opens just
    // inside the list's top left corner.
    if (x == -1 && y == -1) {
        RECT r;
        GetWindowRect(pane().list, &r);
        x = r.left + scaled(8);
        y = r.top + scaled(8);
    }
    // The choice is not returned here but sent to window as WM_COMMAND, where paneProc acts on it.
    TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON, x, y, 0, window, nullptr);
}

LRESULT onNotify(NMHDR* header) {
    Pane& p = pane();
    // p.list is still null while the list view is being created, so notifications sent before its
    // handle is stored are ignored too.
    if (header->hwndFrom != p.list) return 0;
    switch (header->code) {
    case LVN_GETDISPINFOA: {
        auto* info = reinterpret_cast<NMLVDISPINFOA*>(header);
        // The cast turns a negative row into a huge one, so a single comparison rejects both ends.
        if (!(info->item.mask & LVIF_TEXT) || size_t(info->item.iItem) >= p.hits.shownRows()) return 0;
        const CHitList::Row row = p.hits.row(size_t(info->item.iItem), *p.document);
        p.cell = info->item.iSubItem == 0 ? row.hex : info->item.iSubItem == 1 ? row.decimal : row.context;
        // Writes at most cchTextMax characters, the closing null included, into the list view's
        // buffer; a longer text is cut.
        lstrcpynA(info->item.pszText, p.cell.c_str(), info->item.cchTextMax);
        return 0;
    }
    case NM_DBLCLK: {
        auto* activate = reinterpret_cast<NMITEMACTIVATE*>(header);
        // A double click beside the rows arrives with iItem -1.
        if (activate->iItem >= 0) findallpane::selectRow(*p.editor, size_t(activate->iItem));
        return 0;
    }
    case NM_RETURN:
        if (focusedRow() != CHitList::kNone) findallpane::selectRow(*p.editor, focusedRow());
        return 0;
    case LVN_KEYDOWN:
        if (reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey == VK_ESCAPE) SetFocus(p.editor->owner());
        return 0;
    default:
        return 0;
    }
}

LRESULT CALLBACK paneProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    Pane& p = pane();
    switch (msg) {
    case WM_SIZE: placeChildren(window); return 0;
    case WM_NOTIFY: return onNotify(reinterpret_cast<NMHDR*>(lParam));
    // The casts to short keep the sign: x is negative on a screen left of the primary one, and
    // contextMenu looks for -1, -1.
    case WM_CONTEXTMENU: contextMenu(window, short(LOWORD(lParam)), short(HIWORD(lParam))); return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDM_FA_COPY_LIST) findallpane::copyList(*p.editor);
        if (LOWORD(wParam) == IDM_FA_CLOSE) findallpane::close(*p.editor);
        return 0;
    case WM_DESTROY:
        // With the frame: the document outlives its windows, its listener goes now.
        if (p.listener && p.document) p.document->removeListener(p.listener);
        // The listener is removed above while document still points to its owner. With the handles
        // nulled, the next show builds a new pane.
        p.listener = 0;
        p.document = nullptr;
        p.window = p.caption = p.list = nullptr;
        p.hits.reset(1);
        return 0;
    default:
        return DefWindowProcA(window, msg, wParam, lParam);
    }
}

bool makePane(EditorAccess& e) {
    Pane& p = pane();
    p.editor = &e;
    // Registered once per run. After a failure the flag stays false and the next show tries again.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = paneProc;
        wc.hInstance = theInstance;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kClassName;
        registered = RegisterClassA(&wc) != 0;
        if (!registered) return false;
    }
    // Created hidden and without a size; show makes it visible and then docks it.
    p.window = CreateWindowExA(0, kClassName, "", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, e.owner(), nullptr,
                               theInstance, nullptr);
    if (!p.window) return false;
    p.caption = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, 0, 0, 0, 0, p.window,
                                reinterpret_cast<HMENU>(IDC_FA_CAPTION), theInstance, nullptr);
    p.list = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL |
                                 LVS_SHOWSELALWAYS,
                             0, 0, 0, 0, p.window, reinterpret_cast<HMENU>(IDC_FA_LIST), theInstance, nullptr);
    if (!p.caption || !p.list) {
        // WM_DESTROY runs inside this call and nulls the handles. No listener is registered yet,
        // so there is none to remove.
        DestroyWindow(p.window);
        return false;
    }
    HFONT font = reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SendMessageA(p.caption, WM_SETFONT, WPARAM(font), 0);
    SendMessageA(p.list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    const struct {
        const char* title;
        int width;
    } columns[] = {{"Offset (hex)", 100}, {"Offset", 100}, {"Context", 320}};
    for (int i = 0; i < 3; ++i) {
        LVCOLUMNA c = {};
        c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        c.pszText = const_cast<char*>(columns[i].title);
        c.cx = scaled(columns[i].width);
        c.iSubItem = i;
        SendMessageA(p.list, LVM_INSERTCOLUMNA, WPARAM(i), LPARAM(&c));
    }
    p.document = &e.document();
    // Registered last, because a change refreshes the controls at once and they must exist by
    // then. The callback goes through pane() and captures nothing.
    p.listener = p.document->addListener([](const DocumentChange& change) {
        pane().hits.apply(change.pos, change.removed, change.inserted);
        refreshList();
    });
    return true;
}

}  // namespace

namespace findallpane {

// A pane that already exists is reused and only its hits and pattern are replaced. If none can be
// made, the caller's hits have not been moved from.
void show(EditorAccess& e, CHitList&& hits, const char* patternText) {
    Pane& p = pane();
    if (!p.window && !makePane(e)) {
        showErrorBox(e.owner(), "Could not create the list of hits!");
        return;
    }
    p.hits = std::move(hits);
    p.pattern = patternText;
    refreshList();
    if (!IsWindowVisible(p.window)) {
        ShowWindow(p.window, SW_SHOWNA);
        e.dockBelow(p.window, scaled(170));
    }
    // Marks the first hit in the list but leaves the caret and the selection in the document
    // alone.
    showRow(0);
}

void focusList() {
    if (pane().list) SetFocus(pane().list);
}

void close(EditorAccess& e) {
    Pane& p = pane();
    if (!p.window) return;
    // Must be asked before DestroyWindow, which takes the focus away and nulls p.list.
    const bool hadFocus = GetFocus() == p.list;
    DestroyWindow(p.window);  // WM_DESTROY lets go of the list and the listener
    e.dockBelow(nullptr, 0);
    if (hadFocus) SetFocus(e.owner());
}

bool shown() { return pane().window && IsWindowVisible(pane().window); }
// Points into the pane itself: the contents change with the document and are dropped when the pane
// closes, so callers should not hold on to positions in it.
const CHitList* hits() { return pane().window ? &pane().hits : nullptr; }
HWND listWindow() { return pane().list; }
HWND captionWindow() { return pane().caption; }

void selectRow(EditorAccess& e, size_t index) {
    const CHitList& h = pane().hits;
    // Compared with the stored hits, not the rows shown: a hit beyond the last row is still
    // selected in the document, while showRow leaves the list as it is.
    if (index >= h.stored()) return;
    selectBytes(e, h.at(index), h.patternLength());
    showRow(index);
}

void copyList(EditorAccess& e) {
    const CHitList& h = pane().hits;
    // Built first, because putClipboardText needs the size before the callback can fill the block.
    const std::string text = h.copyListText();
    putClipboardText(e.owner(), text.size(), [&](char* block) { std::memcpy(block, text.data(), text.size()); });
}

}  // namespace findallpane

// Returns whether the list took the command. That is true even when no hit is left, so that
// findNextCommand does not go on to search the document itself.
bool walkFoundHits(EditorAccess& e, bool forward) {
    if (!findallpane::shown()) return false;
    const CHitList& h = pane().hits;
    uint64_t low, high;
    selectedEnds(e, &low, &high);
    // Both directions count from the low end, which is where a hit selected by selectRow begins.
    const size_t index = forward ? h.next(low) : h.previous(low);
    if (index == CHitList::kNone) {
        showErrorBox(e.owner(), kNotFoundText);
        return true;
    }
    findallpane::selectRow(e, index);
    return true;
}
