// Status bar texts and clicks, toolbar button states and tool tips.
#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <string>
#include <vector>

#include "resources/resource.h"
#include "shell/CommandTable.h"
#include "shell/EditorState.h"
#include "shell/HexWindow.h"
#include "shell/MenuRules.h"
#include "shell/StatusParts.h"
#include "shell/StatusText.h"
#include "tools/CompareView.h"
#include "tools/EnterDecimal.h"

namespace {

status::State statusStateOf(const CHexWindow& e) {
    status::State s;
    s.bytes = &e.document;
    s.size = e.document.slotCount();
    s.caretOffset = uint64_t(e.caretOffset);
    s.selectionActive = e.selectionActive == 1;
    s.selectionAnchor = e.selectionAnchor;
    s.selectionEnd = uint64_t(e.selectionEnd);
    s.unsignedMode = e.dataMode == 1;
    s.littleEndian = e.binaryMode == 1;
    s.oemCharset = e.characterSet != 0;
    s.readOnly = e.readOnly == 1;
    s.overwrite = e.overwriteMode == 1;
    // 1 while the document reads a large file held open, not read whole.
    s.storageKind = e.document.heldOpen() ? 1 : 0;
    return s;
}

// The font the bar draws its texts with: its own, or the system's status
// font when it was given none (held by owned then).
HFONT statusbarFont(HWND bar, CGdiObject<HFONT>& owned) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(bar, WM_GETFONT, 0, 0));
    if (font) return font;
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        owned.reset(CreateFontIndirectA(&metrics.lfStatusFont));
    return owned.get();
}

// Measures texts with the bar's own font while it lives.
class CStatusMeasure {
public:
    explicit CStatusMeasure(HWND bar) : dc(bar) {
        HFONT font = statusbarFont(bar, owned);
        kept = font ? SelectObject(dc, font) : nullptr;
    }
    ~CStatusMeasure() {
        if (kept) SelectObject(dc, kept);
    }
    VELMOR_NO_COPY(CStatusMeasure);
    int width(const char* text, size_t n) const {
        SIZE size = {0, 0};
        GetTextExtentPoint32A(dc, text, int(n), &size);
        return int(size.cx);
    }

private:
    CWindowDC dc;
    CGdiObject<HFONT> owned;
    HGDIOBJ kept = nullptr;
};

// The width of a part's text as the bar draws it: without the tabs that
// centre or right-align it, with the part's own borders.
int partTextWidth(const CStatusMeasure& measure, const std::string& text) {
    const size_t start = text.find_first_not_of('\t');
    if (start == std::string::npos) return 0;
    const int borders = 8;
    return measure.width(text.c_str() + start, text.size() - start) + borders;
}

// The room a part needs to show its text whole, as the bar draws it: part 0
// holds a left and a right-aligned text with four blanks at least between
// them, parts 1 and 2 one text each (the tabs only align it); part 2 also
// holds the size grip.
int partNeed(const CStatusMeasure& measure, int part, const std::string& text, int grip) {
    const int borders = 8;
    if (part == 0) {
        const size_t tabs = text.find("\t\t");
        if (tabs != std::string::npos)
            return measure.width(text.c_str(), tabs) + measure.width("    ", 4) +
                   measure.width(text.c_str() + tabs + 2, text.size() - tabs - 2) + borders;
    }
    return partTextWidth(measure, text) + (part == 2 ? grip : 0);
}

}  // namespace

void CHexWindow::updateStatusbar() {
    if (!statusbar.hwnd) return;
    const status::State s = statusStateOf(*this);
    std::string full[3] = {status::caretText(s), status::sizeText(s), status::modeText(s)};
    if (paneBeside) full[1] += "  |  " + comparison::statusText();  // Compare's counts
    RECT client = {0, 0, 0, 0};
    GetClientRect(statusbar.hwnd, &client);
    const int width = client.right - client.left;
    // Every paint lands here: measuring and fitting happen only when a text or
    // the width changed, and the status bar repaints itself on each text it is
    // given, so a part is only given a text that differs from what it shows.
    if (width == statusFitWidth && full[0] == statusFullTexts[0] && full[1] == statusFullTexts[1] &&
        full[2] == statusFullTexts[2])
        return;
    CStatusMeasure measure(statusbar.hwnd);
    const int grip = (GetWindowLongA(statusbar.hwnd, GWL_STYLE) & SBARS_SIZEGRIP) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    const StatusFit fit = fitStatusParts(full, width, [&](int part, const std::string& text) {
        return partNeed(measure, part, text, grip);
    });
    // Under Wine the bar repaints itself at once on every text and every set
    // of parts it is given (some milliseconds each): they go in with its
    // drawing off, then what changed is painted in one go.
    const bool drawn = IsWindowVisible(statusbar.hwnd) != FALSE;
    if (drawn) SendMessageA(statusbar.hwnd, WM_SETREDRAW, FALSE, 0);
    RECT changed = {0, 0, 0, 0};
    int edges[3] = {0, 0, 0};
    if (SendMessageA(statusbar.hwnd, SB_GETPARTS, 3, reinterpret_cast<LPARAM>(edges)) != 3 ||
        edges[0] != fit.edges[0] || edges[1] != fit.edges[1] || (edges[2] != fit.edges[2] && edges[2] != -1)) {
        int set[3] = {fit.edges[0], fit.edges[1], -1};  // the last part to the bar's end
        SendMessageA(statusbar.hwnd, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(set));
        GetClientRect(statusbar.hwnd, &changed);
    }
    for (int part = 2; part >= 0; --part) {
        // The whole text as the part's tool tip, also where it is shortened.
        if (full[part] != statusFullTexts[part]) {
            const size_t start = full[part].find_first_not_of('\t');
            std::string tip = start == std::string::npos ? std::string() : full[part].substr(start);
            const size_t tabs = tip.find("\t\t");
            if (tabs != std::string::npos) tip.replace(tabs, 2, "    ");
            statusTips.setText(part, tip);
        }
        if (statusTexts[part] == fit.shown[part]) continue;
        statusbar.setText(part, "%s", fit.shown[part].c_str());
        statusTexts[part] = fit.shown[part];
        RECT r;
        if (SendMessageA(statusbar.hwnd, SB_GETRECT, WPARAM(part), reinterpret_cast<LPARAM>(&r)))
            UnionRect(&changed, &changed, &r);
    }
    if (drawn) {
        SendMessageA(statusbar.hwnd, WM_SETREDRAW, TRUE, 0);
        if (!IsRectEmpty(&changed)) {
            InvalidateRect(statusbar.hwnd, &changed, FALSE);
            UpdateWindow(statusbar.hwnd);
        }
    }
    statusTips.follow(statusbar.hwnd);
    for (int part = 0; part < 3; ++part) statusFullTexts[part] = std::move(full[part]);
    statusFitWidth = width;
}

void CHexWindow::onNotify(NMHDR* header) {
    if (!header) return;
    if (statusbar.hwnd && header->hwndFrom == statusbar.hwnd) {
        if (header->code == NM_CLICK) onStatusbarClick(1);
        else if (header->code == NM_RCLICK) onStatusbarClick(0);
        return;
    }
    if (toolbar.hwnd && (header->code == TBN_GETINFOTIPA || header->code == TBN_GETINFOTIPW)) {
        if (header->code == TBN_GETINFOTIPA) {
            auto* tip = reinterpret_cast<NMTBGETINFOTIPA*>(header);
            LoadStringA(theInstance, UINT(tip->iItem), tip->pszText, tip->cchTextMax);
        } else {
            auto* tip = reinterpret_cast<NMTBGETINFOTIPW*>(header);
            LoadStringW(theInstance, UINT(tip->iItem), tip->pszText, tip->cchTextMax);
        }
    }
}

void CHexWindow::onStatusbarClick(int left) {
    HWND bar = statusbar.hwnd;
    if (!bar) return;
    const DWORD where = GetMessagePos();
    POINT pt = {GET_X_LPARAM(where), GET_Y_LPARAM(where)};
    ScreenToClient(bar, &pt);

    status::Click click;
    click.x = pt.x;
    click.left = left == 1;
    const int parts = int(SendMessageA(bar, SB_GETPARTS, 0, 0));
    for (int part = 0; part < parts && part < 3; ++part) {
        RECT r;
        if (SendMessageA(bar, SB_GETRECT, WPARAM(part), reinterpret_cast<LPARAM>(&r)) && PtInRect(&r, pt)) {
            click.part = part;
            click.partLeft = r.left;
            click.partRight = r.right;
            break;
        }
    }
    status::Target target;
    if (click.part >= 0) {
        click.selectionActive = selectionActive == 1;
        click.documentEmpty = documentEmpty();
        click.caretOnEndSlot = !caretOnByte();
        click.readOnly = readOnly == 1;
        if (click.part != 1) click.text = statusTexts[click.part];
        CStatusMeasure measure(bar);
        target = status::clickTarget(click, [&measure](const char* text, size_t n) { return measure.width(text, n); });
    }

    using status::Action;
    switch (target.action) {
    case Action::SelectBlock: executeCommand(cmd::kSelectBlock); break;
    case Action::SelectAll: executeCommand(cmd::kSelectAll); break;
    case Action::AppendBytes: executeCommand(cmd::kAppendBytes); break;
    case Action::GotoOffset: executeCommand(cmd::kGotoOffset); break;
    case Action::ModifyBits: executeCommand(cmd::kModifyBits); break;
    case Action::FileProperties: executeCommand(cmd::kProperties); break;
    case Action::BinaryModeDialog: executeCommand(cmd::kBinaryMode); break;
    case Action::CharacterSetDialog: executeCommand(cmd::kCharacterSet); break;
    case Action::ToggleBit:
        if (caretOnByte()) {
            const uint64_t at = uint64_t(caretOffset);
            {
                CDocumentStep step(document);  // each click one undo step
                document.writeByte(at, status::toggleBitDigit(document.byteAt(at), target.arg));
            }
            reportUnrecordedChange();
        }
        break;
    case Action::ToggleDataMode: dataMode = dataMode == 1 ? 0 : 1; break;
    case Action::ToggleByteOrder: binaryMode = binaryMode == 1 ? 0 : 1; break;
    case Action::EnterDecimal:
        // As the command does: one undo step, Undo's state and a change too
        // large to keep reported at once.
        {
            CDocumentStep step(document);
            showEnterDecimal(tools(), unsigned(target.arg));
        }
        reportUnrecordedChange();
        break;
    case Action::ToggleCharset:
        caretOffset = 0;
        characterSet = characterSet == OEM_CHARSET ? ANSI_CHARSET : OEM_CHARSET;
        applyViewOptions();
        break;
    case Action::TypingModeForward: status::stepTypingMode(readOnly, overwriteMode, true); break;
    case Action::TypingModeBackward: status::stepTypingMode(readOnly, overwriteMode, false); break;
    case Action::None: break;
    }
    // A mode the click changed, or the byte it changed.
    invalidate();
    showDocumentChanges(false);
}

void CHexWindow::updateToolbarButtons(bool reuseClipboardLook) {
    toolbarStale = false;
    HWND bar = toolbar.hwnd;
    if (!bar) return;
    EditorState state = snapshotOf(*this, !reuseClipboardLook);
    if (reuseClipboardLook) state.clipboardEmpty = isClipboardEmptyAsLastSeen() != 0;
    menus::ItemRule rules[menus::kMaxRules];
    const unsigned n = menus::toolbarRules(state, rules);
    for (unsigned i = 0; i < n; ++i)
        SendMessageA(bar, TB_ENABLEBUTTON, WPARAM(rules[i].item),
                     MAKELPARAM(rules[i].state == menus::kEnable ? TRUE : FALSE, 0));
}
