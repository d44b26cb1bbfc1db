#include "tools/InspectorPane.h"

#include <commctrl.h>
#include <windowsx.h>

#include "base/Clipboard.h"
#include "base/MessageBoxes.h"
#include "base/Module.h"
#include "base/WideFiles.h"
#include "resources/resource.h"
#include "tools/EditorAccess.h"
#include "tools/InspectorCodePages.h"
#include "tools/ToolTexts.h"

namespace {

constexpr wchar_t kClassName[] = L"VelmorInspectorPane";
constexpr int kSplitter = 5;      // the pane's left edge that resizes it
constexpr int kSwitchHeight = 24;  // the Intel/Motorola switch above the list
constexpr int kNameWidth = 130;
// The list repaints this long after the last change it follows: while keys
// come faster, a keystroke costs the pane only a mark (a repaint of the
// list costs about a keystroke's paint of the view under Wine).
constexpr UINT_PTR kFollowTimer = 1;
constexpr UINT kFollowDelay = 40;  // milliseconds

bool registerClass(WNDPROC proc) {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSEXW wc = {sizeof(wc)};
    wc.lpfnWndProc = proc;
    wc.hInstance = theInstance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    registered = RegisterClassExW(&wc) != 0;
    return registered;
}

void setFont(HWND w) { SendMessageW(w, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), FALSE); }

bool down(int vk) { return GetKeyState(vk) < 0; }

}  // namespace

CInspectorPane::CInspectorPane(EditorAccess& e, HWND parent, std::function<void()> onChanged,
                               std::function<void(int)> onResized)
    : editor(e), changed(std::move(onChanged)), resized(std::move(onResized)) {
    settings.ansi = inspector::systemCodePage(false);
    settings.oem = inspector::systemCodePage(true);
    if (!registerClass(procedure)) return;
    pane = CreateWindowExW(0, kClassName, L"Data Inspector", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0,
                           0, parent, HMENU(INT_PTR(IDC_INSPECTOR_PANE)), theInstance, this);
    if (!pane) return;
    intel = CreateWindowExW(0, L"BUTTON", L"Intel", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 0, 0, 0, 0,
                            pane, HMENU(INT_PTR(IDC_INSPECTOR_INTEL)), theInstance, nullptr);
    motorola = CreateWindowExW(0, L"BUTTON", L"Motorola", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 0, 0, 0,
                               pane, HMENU(INT_PTR(IDC_INSPECTOR_MOTOROLA)), theInstance, nullptr);
    listView = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | LVS_REPORT | LVS_SINGLESEL |
                                   LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | LVS_OWNERDATA,
                               0, 0, 0, 0, pane, HMENU(INT_PTR(IDC_INSPECTOR_LIST)), theInstance, nullptr);
    for (HWND w : {intel, motorola, listView}) setFont(w);
    if (!listView) return;
    ListView_SetExtendedListViewStyle(listView, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = kNameWidth;
    column.pszText = const_cast<wchar_t*>(L"Name");
    SendMessageW(listView, LVM_INSERTCOLUMNW, 0, LPARAM(&column));
    column.cx = 200;
    column.pszText = const_cast<wchar_t*>(L"Value");
    SendMessageW(listView, LVM_INSERTCOLUMNW, 1, LPARAM(&column));
    for (size_t i = 0; i < inspector::kRowCount; ++i) names.push_back(wide::text(inspector::rowName(inspector::Row(i))));
    ListView_SetItemCountEx(listView, int(inspector::kRowCount), LVSICF_NOINVALIDATEALL);
    ListView_SetItemState(listView, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    listener = editor.document().addListener([this](const DocumentChange&) { stale = true; });
    follow();
}

CInspectorPane::~CInspectorPane() {
    if (listener) editor.document().removeListener(listener);
    if (pane) {
        SetWindowLongPtrW(pane, GWLP_USERDATA, 0);
        DestroyWindow(pane);
    }
}

void CInspectorPane::place(int x, int y, int width, int height) {
    if (!pane) return;
    RECT now;
    GetWindowRect(pane, &now);
    MapWindowPoints(nullptr, GetParent(pane), reinterpret_cast<POINT*>(&now), 2);
    if (now.left != x || now.top != y || now.right - now.left != width || now.bottom - now.top != height)
        MoveWindow(pane, x, y, width, height, TRUE);
    if (!IsWindowVisible(pane)) ShowWindow(pane, SW_SHOWNA);
}

void CInspectorPane::layout() {
    RECT r;
    GetClientRect(pane, &r);
    const int left = kSplitter, width = r.right - left;
    MoveWindow(intel, left + 4, 2, 70, kSwitchHeight - 4, TRUE);
    MoveWindow(motorola, left + 80, 2, 90, kSwitchHeight - 4, TRUE);
    MoveWindow(listView, left, kSwitchHeight, width > 0 ? width : 0,
               r.bottom > kSwitchHeight ? r.bottom - kSwitchHeight : 0, TRUE);
    RECT inner;
    GetClientRect(listView, &inner);
    const int nameWidth = int(SendMessageW(listView, LVM_GETCOLUMNWIDTH, 0, 0));
    const int valueWidth = inner.right - nameWidth;
    SendMessageW(listView, LVM_SETCOLUMNWIDTH, 1, valueWidth > 60 ? valueWidth : 60);
    if (editing()) endEdit(false);
}

void CInspectorPane::follow() {
    if (!created()) return;
    const int mode = editor.options().bigEndian ? 1 : 0;
    if (mode != modeSeen) {
        modeSeen = mode;
        setOrder(mode ? inspector::ByteOrder::Motorola : inspector::ByteOrder::Intel);
    }
    const uint64_t caret = editor.caret();
    if (!stale && caret == shownCaret && settings.order == shownOrder) return;
    if (editing() && caret != shownCaret) endEdit(false);
    // The rows are read when the list paints them (LVN_GETDISPINFO), once
    // per pause in the changes however many keys came before it.
    shownCaret = caret;
    shownOrder = settings.order;
    stale = true;
    SetTimer(pane, kFollowTimer, kFollowDelay, nullptr);
}

void CInspectorPane::refreshRows() {
    if (!stale && rows.size() == inspector::kRowCount) return;
    rows = inspector::readRows(editor.document(), shownCaret, settings);
    values.clear();
    for (const inspector::Value& v : rows) values.push_back(wide::text(v.text));
    stale = false;
}

void CInspectorPane::setOrder(inspector::ByteOrder order) {
    settings.order = order;
    Button_SetCheck(intel, order == inspector::ByteOrder::Intel ? BST_CHECKED : BST_UNCHECKED);
    Button_SetCheck(motorola, order == inspector::ByteOrder::Motorola ? BST_CHECKED : BST_UNCHECKED);
    if (editing()) endEdit(false);
    stale = true;
    follow();
}

void CInspectorPane::focus() {
    if (listView) SetFocus(listView);
}

bool CInspectorPane::contains(HWND w) const { return pane && w && (w == pane || IsChild(pane, w)); }

std::string CInspectorPane::value(inspector::Row row) {
    refreshRows();
    const size_t i = size_t(row);
    return i < rows.size() ? rows[i].text : std::string();
}

std::string CInspectorPane::copyAllText() {
    refreshRows();
    std::vector<std::pair<std::string, std::string>> lines;
    for (size_t i = 0; i < rows.size(); ++i) lines.emplace_back(inspector::rowName(inspector::Row(i)), rows[i].text);
    return tooltexts::tabbedLines(lines);
}

void CInspectorPane::copyAll() {
    follow();
    copyTextToClipboard(copyAllText().c_str(), editor.owner(), 1);
}

bool CInspectorPane::write(inspector::Row row, const std::string& text) {
    HWND owner = editor.owner();
    if (editor.readOnly()) {
        showErrorBox(owner, "Readonly Mode is on: the value cannot be written.");
        return false;
    }
    CDocument& doc = editor.document();
    const uint64_t caret = editor.caret();
    const uint64_t room = caret < doc.size() ? doc.size() - caret : 0;
    const inspector::Encoded encoded = inspector::encodeRow(row, text, settings, room);
    if (!encoded.ok) {
        showErrorBox(owner, encoded.message.c_str());
        return false;
    }
    int done;
    {
        CDocumentStep step(doc);
        done = doc.write(caret, encoded.bytes.size(), encoded.bytes.data());
    }
    if (!done) {
        showErrorBox(owner, "Could not allocate enough memory!");
        return false;
    }
    follow();
    if (changed) changed();
    return true;
}

void CInspectorPane::beginEdit(int row) {
    if (row < 0 || row >= int(inspector::kRowCount) || !listView) return;
    if (editing()) endEdit(false);
    if (editor.readOnly()) {
        showErrorBox(editor.owner(), "Readonly Mode is on: the value cannot be written.");
        return;
    }
    ListView_EnsureVisible(listView, row, FALSE);
    RECT cell = {};
    cell.top = 1;
    cell.left = LVIR_LABEL;
    if (!SendMessageW(listView, LVM_GETSUBITEMRECT, WPARAM(row), LPARAM(&cell))) return;
    MapWindowPoints(listView, pane, reinterpret_cast<POINT*>(&cell), 2);
    refreshRows();
    const std::string shown = size_t(row) < rows.size() && rows[size_t(row)].available ? rows[size_t(row)].text : "";
    editor_ = CreateWindowExW(0, L"EDIT", wide::text(shown).c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                              cell.left, cell.top - 1, cell.right - cell.left, cell.bottom - cell.top + 2, pane,
                              HMENU(INT_PTR(IDC_INSPECTOR_EDIT)), theInstance, nullptr);
    if (!editor_) return;
    editRow = row;
    setFont(editor_);
    SetWindowPos(editor_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SendMessageW(editor_, EM_SETSEL, 0, -1);
    SetFocus(editor_);
}

void CInspectorPane::endEdit(bool commit) {
    if (!editor_) return;
    if (commit) {
        const int length = GetWindowTextLengthW(editor_);
        std::wstring typed(size_t(length) + 1, L'\0');
        GetWindowTextW(editor_, &typed[0], length + 1);
        typed.resize(size_t(length));
        refusing = true;
        const bool written = write(inspector::Row(editRow), wide::utf8(typed));
        refusing = false;
        if (!written) {
            // Refused: the typed text stays for another try.
            SetFocus(editor_);
            SendMessageW(editor_, EM_SETSEL, 0, -1);
            return;
        }
    }
    HWND closing = editor_;
    const bool hadFocus = GetFocus() == closing;
    editor_ = nullptr;
    editRow = -1;
    DestroyWindow(closing);
    if (hadFocus) SetFocus(listView);
}

CInspectorPane::Key CInspectorPane::takeKey(const MSG& msg) {
    if (!contains(msg.hwnd)) return Key::Frame;
    const bool keyDown = msg.message == WM_KEYDOWN;
    const unsigned vk = unsigned(msg.wParam);
    const bool ctrl = down(VK_CONTROL), shift = down(VK_SHIFT);
    if (msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSKEYUP || msg.message == WM_SYSCHAR) return Key::Frame;
    if (keyDown && vk == VK_F6 && !ctrl) {
        if (editing()) endEdit(false);
        SetFocus(GetParent(pane));
        return Key::Handled;
    }
    if (editing() && msg.hwnd == editor_) {
        if (keyDown && vk == VK_RETURN) return endEdit(true), Key::Handled;
        if (keyDown && vk == VK_ESCAPE) return endEdit(false), Key::Handled;
        if (msg.message == WM_CHAR && (msg.wParam == '\r' || msg.wParam == 27)) return Key::Handled;
        return Key::Own;  // the editor's: typing, caret keys, Ctrl+C/V/Z of its text
    }
    if (!keyDown) return Key::Own;
    if (ctrl && !shift && vk == 'C') return copyAll(), Key::Handled;
    if (!ctrl && (vk == VK_RETURN || vk == VK_F2)) {
        beginEdit(ListView_GetNextItem(listView, -1, LVNI_FOCUSED));
        return Key::Handled;
    }
    switch (vk) {
    case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END:
    case VK_LEFT: case VK_RIGHT: case VK_TAB: case VK_SPACE: case VK_DELETE: case VK_BACK:
        if (!ctrl) return Key::Own;
        break;
    default:
        break;
    }
    return Key::Frame;
}

void CInspectorPane::showContextMenu(int x, int y, bool fromKeyboard) {
    if (fromKeyboard) {
        RECT r;
        GetWindowRect(listView, &r);
        x = r.left + 8;
        y = r.top + 8;
    }
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    AppendMenuW(menu, MF_STRING, IDM_INSPECTOR_COPY_ALL, L"Copy &All\tCtrl+C");
    CPopupMenu popup(menu);
    popup.track(x, y, TPM_RIGHTBUTTON, pane);
    DestroyMenu(menu);
}

LRESULT CALLBACK CInspectorPane::procedure(HWND w, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<CInspectorPane*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(w, GWLP_USERDATA, LONG_PTR(self));
        self->pane = w;
    }
    auto* self = reinterpret_cast<CInspectorPane*>(GetWindowLongPtrW(w, GWLP_USERDATA));
    return self ? self->handle(msg, wParam, lParam) : DefWindowProcW(w, msg, wParam, lParam);
}

LRESULT CInspectorPane::handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SIZE:
        if (listView) layout();
        return 0;
    case WM_TIMER:
        if (wParam == kFollowTimer) {
            KillTimer(pane, kFollowTimer);
            InvalidateRect(listView, nullptr, FALSE);
        }
        return 0;
    case WM_SETFOCUS:
        focus();
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_INSPECTOR_INTEL && HIWORD(wParam) == BN_CLICKED)
            setOrder(inspector::ByteOrder::Intel);
        else if (LOWORD(wParam) == IDC_INSPECTOR_MOTOROLA && HIWORD(wParam) == BN_CLICKED)
            setOrder(inspector::ByteOrder::Motorola);
        else if (LOWORD(wParam) == IDM_INSPECTOR_COPY_ALL)
            copyAll();
        else if (LOWORD(wParam) == IDC_INSPECTOR_EDIT && HIWORD(wParam) == EN_KILLFOCUS && !refusing)
            endEdit(false);
        return 0;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom == listView && header->code == LVN_GETDISPINFOW) {
            LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(lParam)->item;
            const size_t row = size_t(item.iItem);
            if ((item.mask & LVIF_TEXT) && row < inspector::kRowCount) {
                refreshRows();
                const std::wstring& text = item.iSubItem == 0 ? names[row] : values[row];
                lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
            }
            return 0;
        }
        if (header->hwndFrom == listView && header->code == NM_DBLCLK) {
            const int row = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem;
            if (row >= 0) beginEdit(row);
            return 0;
        }
        break;
    }
    case WM_CONTEXTMENU:
        showContextMenu(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), DWORD(lParam) == 0xFFFFFFFFu);
        return 0;
    case WM_SETCURSOR:
        if (HWND(wParam) == pane && LOWORD(lParam) == HTCLIENT) {
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(pane, &p);
            if (p.x < kSplitter) {
                SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
                return TRUE;
            }
        }
        break;
    case WM_LBUTTONDOWN:
        if (GET_X_LPARAM(lParam) < kSplitter) {
            POINT p;
            GetCursorPos(&p);
            RECT r;
            GetWindowRect(pane, &r);
            dragging = true;
            dragStartX = p.x;
            dragStartWidth = r.right - r.left;
            SetCapture(pane);
        }
        return 0;
    case WM_MOUSEMOVE:
        if (dragging && resized) {
            POINT p;
            GetCursorPos(&p);
            resized(dragStartWidth - (p.x - dragStartX));
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (dragging) {
            dragging = false;
            if (msg == WM_LBUTTONUP) ReleaseCapture();
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcW(pane, msg, wParam, lParam);
}
