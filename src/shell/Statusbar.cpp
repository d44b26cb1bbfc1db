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
#include "shell/StatusText.h"
#include "tools/EnterDecimal.h"

namespace {

status::State statusStateOf(const CHexWindow& e) {
    status::State s;
    s.bytes = e.store.data();
    s.size = e.store.slotCount();
    s.caretOffset = uint32_t(e.caretOffset);
    s.selectionActive = e.selectionActive == 1;
    s.selectionAnchor = e.selectionAnchor;
    s.selectionEnd = uint32_t(e.selectionEnd);
    s.unsignedMode = e.dataMode == 1;
    s.littleEndian = e.binaryMode == 1;
    s.oemCharset = e.characterSet != 0;
    s.readOnly = e.readOnly == 1;
    s.overwrite = e.overwriteMode == 1;
    s.storageKind = e.store.getKind() < 0 ? 0 : e.store.getKind();
    return s;
}

}  // namespace

void CHexWindow::updateStatusbar() {
    if (!statusbar.hwnd) return;
    const status::State s = statusStateOf(*this);
    // Every paint lands here; the status bar repaints itself on each text it
    // is given, so a part is only given a text that differs from what it shows.
    std::string texts[3] = {status::caretText(s), status::sizeText(s), status::modeText(s)};
    for (int part = 2; part >= 0; --part) {
        if (statusTexts[part] == texts[part]) continue;
        statusbar.setText(part, "%s", texts[part].c_str());
        statusTexts[part] = std::move(texts[part]);
    }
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
        CWindowDC dc(bar);
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(bar, WM_GETFONT, 0, 0));
        HGDIOBJ kept = font ? SelectObject(dc, font) : nullptr;
        target = status::clickTarget(click, [&dc](const char* text, size_t n) {
            SIZE size = {0, 0};
            GetTextExtentPoint32A(dc, text, int(n), &size);
            return int(size.cx);
        });
        if (kept) SelectObject(dc, kept);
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
            const uint32_t at = uint32_t(caretOffset);
            store.writeByte(at, status::toggleBitDigit(store.byteAt(at), target.arg));
            markModified();
        }
        break;
    case Action::ToggleDataMode: dataMode = dataMode == 1 ? 0 : 1; break;
    case Action::ToggleByteOrder: binaryMode = binaryMode == 1 ? 0 : 1; break;
    case Action::EnterDecimal:
        showEnterDecimal(*this, unsigned(target.arg));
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
    redraw();
}

void CHexWindow::updateToolbarButtons() {
    HWND bar = toolbar.hwnd;
    if (!bar) return;
    menus::ItemRule rules[menus::kMaxRules];
    const unsigned n = menus::toolbarRules(snapshotOf(*this, true), rules);
    for (unsigned i = 0; i < n; ++i)
        SendMessageA(bar, TB_ENABLEBUTTON, WPARAM(rules[i].item),
                     MAKELPARAM(rules[i].state == menus::kEnable ? TRUE : FALSE, 0));
}
