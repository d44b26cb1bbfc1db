/*
 * Keeps the full text of each status bar part and hands it to a tool tip window once there is one.
 * setText stores texts at any time; create later registers one tool per part with the texts stored
 * so far. From then on setText and follow send changes of text and rectangle to that window, and
 * before it they send nothing.
 */
#include "shell/StatusTips.h"

#include <commctrl.h>

#include "base/Module.h"

namespace {

// The tool of one part: the bar's own tools are its part numbers.
TTTOOLINFOA toolOf(HWND bar, int part, const std::string* text) {
    // Window and part number together identify a tool, so later messages must fill in the same
    // pair to reach it.
    TTTOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = bar;
    tool.uId = UINT_PTR(part);
    tool.hinst = theInstance;
    tool.lpszText = text ? const_cast<char*>(text->c_str()) : nullptr;
    // Without a rectangle from the bar the tool gets an empty one, which no mouse position hits.
    if (!SendMessageA(bar, SB_GETRECT, WPARAM(part), reinterpret_cast<LPARAM>(&tool.rect))) SetRectEmpty(&tool.rect);
    return tool;
}

}  // namespace

void CStatusTips::setText(int part, const std::string& text) {
    if (part < 0 || part >= kParts || texts[part] == text) return;
    texts[part] = text;
    if (!tip) return;
    TTTOOLINFOA tool = toolOf(bar, part, &texts[part]);
    SendMessageA(tip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}

void CStatusTips::follow(HWND statusBar) {
    if (!tip || statusBar != bar) return;
    for (int part = 0; part < kParts; ++part) {
        TTTOOLINFOA tool = toolOf(bar, part, nullptr);
        SendMessageA(tip, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void CStatusTips::create(HWND statusBar) {
    if (tip || !statusBar) return;
    // The styles the bar gives the tool tip it makes itself.
    tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, statusBar, nullptr, theInstance, nullptr);
    if (!tip) return;
    bar = statusBar;
    for (int part = 0; part < kParts; ++part) {
        TTTOOLINFOA tool = toolOf(bar, part, &texts[part]);
        SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// Clearing both handles lets create make a new window later; the stored texts stay for it.
void CStatusTips::destroy() {
    if (tip) DestroyWindow(tip);
    tip = nullptr;
    bar = nullptr;
}
