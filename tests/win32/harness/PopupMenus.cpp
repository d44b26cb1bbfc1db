/*
 * A thread timer looks for a visible menu window while a menu's own loop is running, records its
 * items and hands the record to the next queued action; with nothing queued it fails the test and
 * ends the menu. Separately, two thread hooks count menu loops and collect command ids for one
 * window. Timer and hook callbacks carry no object, so they find theirs through a file-level
 * pointer, which serves the object constructed last.
 */
#include "harness/PopupMenus.h"

#include <gtest/gtest.h>

#include <cstring>

namespace harness {
namespace {

PopupMenuWatcher* activeWatcher = nullptr;
WindowMessageLog* activeLog = nullptr;

// Returning FALSE stops the enumeration at the first match; the caller's HWND stays null when no
// menu is visible.
BOOL CALLBACK findMenuWindow(HWND w, LPARAM lp) {
    char cls[16];
    GetClassNameA(w, cls, sizeof(cls));
    if (std::strcmp(cls, "#32768") != 0 || !IsWindowVisible(w)) return TRUE;
    *reinterpret_cast<HWND*>(lp) = w;
    return FALSE;
}

void CALLBACK watcherTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (activeWatcher) activeWatcher->tick();
}

}  // namespace

bool PopupMenuRecord::has(UINT id) const {
    for (UINT i : ids)
        if (i == id) return true;
    return false;
}

bool PopupMenuRecord::enabled(UINT id) const {
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) return (states[i] & (MF_GRAYED | MF_DISABLED)) == 0;
    return false;
}

PopupMenuWatcher::PopupMenuWatcher() {
    activeWatcher = this;
    // Without a window SetTimer ignores the id passed in and returns a new one, which KillTimer
    // needs later.
    timer = SetTimer(nullptr, 0, 15, watcherTimer);
}

PopupMenuWatcher::~PopupMenuWatcher() {
    if (timer) KillTimer(nullptr, timer);
    if (activeWatcher == this) activeWatcher = nullptr;
}

PopupMenuRecord& PopupMenuWatcher::next(Action action) {
    auto record = std::make_shared<PopupMenuRecord>();
    queue.push_back({record, std::move(action)});
    return *record;
}

void PopupMenuWatcher::dismiss(PopupMenuRecord&) { EndMenu(); }

PopupMenuWatcher::Action PopupMenuWatcher::choose(char mnemonic) {
    return [mnemonic](PopupMenuRecord& menu) {
        // The menu's loop reads the keys of the thread's queue.
        PostMessageA(GetWindow(menu.window, GW_OWNER) ? GetWindow(menu.window, GW_OWNER) : menu.window,
                     WM_CHAR, WPARAM(uint8_t(mnemonic)), 1);
    };
}

void PopupMenuWatcher::tick() {
    HWND window = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findMenuWindow, reinterpret_cast<LPARAM>(&window));
    if (!window || window == handled) return;
    handled = window;

    std::shared_ptr<PopupMenuRecord> record;
    Action action;
    if (!queue.empty()) {
        record = queue.front().record;
        action = std::move(queue.front().action);
        // The entry leaves the queue before its action runs, so a tick from a loop nested in the
        // action takes the next entry.
        queue.pop_front();
    } else {
        record = std::make_shared<PopupMenuRecord>();
    }
    record->window = window;
    record->menu = reinterpret_cast<HMENU>(SendMessageA(window, MN_GETHMENU, 0, 0));
    int count = record->menu ? GetMenuItemCount(record->menu) : 0;
    for (int i = 0; i < count; ++i) {
        // An item that opens a submenu has no id and is recorded as UINT(-1). Both vectors grow
        // together, so one index serves both.
        record->ids.push_back(GetMenuItemID(record->menu, i));
        record->states.push_back(GetMenuState(record->menu, UINT(i), MF_BYPOSITION));
    }
    record->seen = true;
    all.push_back(record);
    if (action) {
        action(*record);
        return;
    }
    ADD_FAILURE() << "unexpected pop-up menu with " << count << " items";
    EndMenu();
}

WindowMessageLog::WindowMessageLog(HWND t) : target(t) {
    activeLog = this;
    sentHook = SetWindowsHookExA(WH_CALLWNDPROC, sent, nullptr, GetCurrentThreadId());
    takenHook = SetWindowsHookExA(WH_GETMESSAGE, taken, nullptr, GetCurrentThreadId());
}

WindowMessageLog::~WindowMessageLog() {
    if (sentHook) UnhookWindowsHookEx(sentHook);
    if (takenHook) UnhookWindowsHookEx(takenHook);
    if (activeLog == this) activeLog = nullptr;
}

LRESULT CALLBACK WindowMessageLog::sent(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && activeLog) {
        auto* m = reinterpret_cast<CWPSTRUCT*>(lParam);
        if (m->hwnd == activeLog->target && m->message == WM_ENTERMENULOOP) ++activeLog->menuLoops;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK WindowMessageLog::taken(int code, WPARAM wParam, LPARAM lParam) {
    // A peek that leaves the message in the queue reaches this hook too; without the PM_REMOVE
    // test a command could be logged twice.
    if (code == HC_ACTION && wParam == PM_REMOVE && activeLog) {
        auto* m = reinterpret_cast<MSG*>(lParam);
        if (m->hwnd == activeLog->target && m->message == WM_COMMAND)
            activeLog->commands.push_back(LOWORD(m->wParam));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace harness
