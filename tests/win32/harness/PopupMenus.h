// Pop-up menus (#32768) tracked by this thread: seen from inside their
// modal loop, recorded and dismissed; and a log of what reached a window.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace harness {

// A pop-up menu as it was shown.
struct PopupMenuRecord {
    HMENU menu = nullptr;
    HWND window = nullptr;      // the #32768 window
    std::vector<UINT> ids;      // in menu order; 0 for a separator
    std::vector<UINT> states;   // GetMenuState by position
    bool seen = false;

    bool has(UINT id) const;
    bool enabled(UINT id) const;  // present and neither grey nor disabled
};

// Answers the next pop-up menus of this thread, in order, from a thread
// timer that fires in the menu's loop. The default answer dismisses it.
class PopupMenuWatcher {
public:
    using Action = std::function<void(PopupMenuRecord&)>;
    PopupMenuWatcher();
    ~PopupMenuWatcher();
    PopupMenuWatcher(const PopupMenuWatcher&) = delete;
    PopupMenuWatcher& operator=(const PopupMenuWatcher&) = delete;

    PopupMenuRecord& next(Action action = dismiss);
    size_t pending() const { return queue.size(); }
    size_t count() const { return all.size(); }
    // Ends the menu (EndMenu): nothing is chosen.
    static void dismiss(PopupMenuRecord&);
    // Chooses an item through its mnemonic, as a key typed in the menu.
    static Action choose(char mnemonic);

    void tick();

private:
    struct Queued {
        std::shared_ptr<PopupMenuRecord> record;
        Action action;
    };
    std::deque<Queued> queue;
    std::vector<std::shared_ptr<PopupMenuRecord>> all;
    HWND handled = nullptr;
    UINT_PTR timer = 0;
};

// Counts the menu loops entered by a window (WM_ENTERMENULOOP, sent) and the
// command ids it took from its queue (WM_COMMAND, posted by a menu).
class WindowMessageLog {
public:
    explicit WindowMessageLog(HWND target);
    ~WindowMessageLog();
    WindowMessageLog(const WindowMessageLog&) = delete;
    WindowMessageLog& operator=(const WindowMessageLog&) = delete;

    unsigned menuLoops = 0;
    std::vector<UINT> commands;

private:
    static LRESULT CALLBACK sent(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK taken(int code, WPARAM wParam, LPARAM lParam);
    HWND target;
    HHOOK sentHook = nullptr;
    HHOOK takenHook = nullptr;
};

}  // namespace harness
