/*
 * Shows, hides and sizes the data inspector beside the view and offers it keystrokes first. The
 * editor owns the pane, and its pointer decides whether the pane counts as shown; inspectorVisible
 * is copied from it after each switch. Showing, hiding or resizing ends in a fresh layout and
 * repaint.
 */
#include "shell/Panes.h"

#include <algorithm>

#include "base/Dpi.h"
#include "shell/HexWindow.h"
#include "tools/InspectorPane.h"

namespace {

constexpr int kDefaultWidth = 300;  // pixels at 96 DPI
constexpr int kMinWidth = 120;
constexpr int kMinViewWidth = 160;  // what the view keeps at least beside the pane

int scaled(const CHexWindow& e, int pixels) { return MulDiv(pixels, int(e.dpi), int(kBaseDpi)); }

void relayout(CHexWindow& e) {
    e.updateLayout();
    e.redraw();
}

void showInspector(CHexWindow& e, bool show) {
    if (show && !e.inspector) {
        e.inspector = std::make_unique<CInspectorPane>(
            e.tools(), e.hwnd,
            [&e] {
                // The pane wrote bytes: the view and the bars show them at once.
                e.paintPending();
                e.updateToolbarButtons();
            },
            [&e](int width) {
                // Kept at 96 DPI so the width survives a DPI change: 450 pixels at 144 DPI are
                // stored as 300, and 150 become 100, raised to 120.
                e.inspectorWidth = uint32_t(std::max(kMinWidth, MulDiv(width, int(kBaseDpi), int(e.dpi))));
                relayout(e);
            });
        if (!e.inspector->created()) e.inspector.reset();
    } else if (!show && e.inspector) {
        // Asked before the reset, since a destroyed window no longer holds the focus.
        const bool hadFocus = e.inspector->contains(GetFocus());
        e.inspector.reset();
        if (hadFocus) SetFocus(e.hwnd);
    }
    e.inspectorVisible = e.inspector ? 1 : 0;
    relayout(e);
}

}  // namespace

void dataInspectorCommand(CHexWindow& e, unsigned) { showInspector(e, !e.inspector); }

void switchPaneCommand(CHexWindow& e, unsigned) {
    if (e.inspector) e.inspector->focus();
}

void openRememberedPanes(CHexWindow& e) {
    if (e.inspectorVisible == 1) showInspector(e, true);
}

int rightPaneWidth(const CHexWindow& e) {
    if (!e.inspector || !e.hwnd) return 0;
    RECT client;
    GetClientRect(e.hwnd, &client);
    const int want = scaled(e, e.inspectorWidth ? int(e.inspectorWidth) : kDefaultWidth);
    const int most = client.right - scaled(e, kMinViewWidth);
    // The view's share wins over the wanted width: at 96 DPI a 400-pixel client leaves 240 of 300,
    // and one under 160 gives 0, not a negative width.
    return std::max(0, std::min(want, most));
}

void placePanes(CHexWindow& e, const RECT& area) {
    if (!e.inspector) return;
    e.inspector->place(area.left, area.top, area.right - area.left, std::max(0, int(area.bottom - area.top)));
}

void followInPanes(CHexWindow& e) {
    if (e.inspector) e.inspector->follow();
}

bool translateFrameMessage(HWND frame, HACCEL accelerators, MSG* msg) {
    if (theEditor && theEditor->inspector && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
        switch (theEditor->inspector->takeKey(*msg)) {
        case CInspectorPane::Key::Handled: return true;
        // The pane keeps this key, so no accelerator may turn it into a command.
        case CInspectorPane::Key::Own: return false;
        case CInspectorPane::Key::Frame: break;
        }
    }
    return frame && TranslateAcceleratorA(frame, accelerators, msg);
}
