#include "harness/Harness.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <cstdio>
#include <cstring>

#include "integration/ShellLocations.h"
#include "resources/resource.h"
#include "settings/OptionsKey.h"
#include "shell/Panes.h"
#include "shell/Startup.h"
#include "base/Progress.h"

namespace harness {
namespace {

// A timer callback gets no user pointer, so timerProc finds the answerer here. The one constructed
// last is in charge.
ModalAnswerer* activeAnswerer = nullptr;

std::string windowText(HWND w) {
    char buffer[4096];
    int n = GetWindowTextA(w, buffer, sizeof(buffer));
    return std::string(buffer, n > 0 ? size_t(n) : 0);
}

std::string iconName(HWND dlg) {
    HWND iconControl = GetDlgItem(dlg, 0x440);  // the message box's icon
    if (!iconControl) return "";
    HICON icon = reinterpret_cast<HICON>(SendMessageA(iconControl, STM_GETICON, 0, 0));
    if (!icon) return "";
    // Handles can be compared because LoadIcon returns the same shared handle for a system icon
    // every time.
    if (icon == LoadIcon(nullptr, IDI_HAND)) return "error";
    if (icon == LoadIcon(nullptr, IDI_QUESTION)) return "question";
    if (icon == LoadIcon(nullptr, IDI_EXCLAMATION)) return "warning";
    if (icon == LoadIcon(nullptr, IDI_ASTERISK)) return "information";
    return "other";
}

struct FindState {
    HWND found;
    HWND skip;
};

// Returning TRUE continues the enumeration and FALSE ends it at the first match. "#32770" is the
// window class of dialogs and message boxes.
BOOL CALLBACK findModal(HWND w, LPARAM lp) {
    auto* state = reinterpret_cast<FindState*>(lp);
    char cls[64];
    GetClassNameA(w, cls, sizeof(cls));
    if (std::strcmp(cls, "#32770") != 0 || !IsWindowVisible(w) || !IsWindowEnabled(w)) return TRUE;
    // A modal dialog disables its owner; a box without owner counts too.
    HWND owner = GetWindow(w, GW_OWNER);
    if (owner && IsWindowEnabled(owner)) return TRUE;
    if (w == state->skip) return TRUE;
    state->found = w;
    return FALSE;
}

void CALLBACK timerProc(HWND, UINT, UINT_PTR, DWORD) {
    if (activeAnswerer) activeAnswerer->tick();
}

}  // namespace

std::string Dialog::get(int id) const {
    HWND control = GetDlgItem(hwnd, id);
    return control ? windowText(control) : std::string();
}

void Dialog::set(int id, const std::string& value) const { SetDlgItemTextA(hwnd, id, value.c_str()); }

bool Dialog::checked(int id) const { return IsDlgButtonChecked(hwnd, id) == BST_CHECKED; }

void Dialog::check(int id, bool on) const {
    HWND control = GetDlgItem(hwnd, id);
    if (!control) return;
    // BM_CLICK behaves like the user's click, so the dialog is notified as well. BM_SETCHECK in
    // the other branch changes the mark without any notice to the dialog.
    if (on && (GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
        SendMessageA(control, BM_CLICK, 0, 0);  // unchecks the others of the group
    } else {
        SendMessageA(control, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

// Posted rather than sent, so the action that calls it finishes before the dialog handles the
// button and perhaps closes.
void Dialog::press(int id) const {
    PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(hwnd, id)));
}

bool Dialog::hasControl(int id) const { return GetDlgItem(hwnd, id) != nullptr; }

bool Dialog::enabled(int id) const {
    HWND control = GetDlgItem(hwnd, id);
    return control && IsWindowEnabled(control);
}

std::vector<std::string> Dialog::items(int id) const {
    std::vector<std::string> lines;
    HWND list = GetDlgItem(hwnd, id);
    // A missing list gives 0 and LB_ERR is -1, so both yield an empty result.
    int count = list ? int(SendMessageA(list, LB_GETCOUNT, 0, 0)) : 0;
    for (int i = 0; i < count; ++i) {
        int length = int(SendMessageA(list, LB_GETTEXTLEN, i, 0));
        // LB_GETTEXT writes a terminating zero that LB_GETTEXTLEN does not count, hence the extra
        // character, trimmed again below.
        std::string line(size_t(length > 0 ? length : 0) + 1, '\0');
        int got = int(SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&line[0])));
        line.resize(size_t(got > 0 ? got : 0));
        lines.push_back(line);
    }
    return lines;
}

// Without a selection LB_GETCURSEL gives LB_ERR, which is -1, the same answer as for a missing
// list.
int Dialog::selection(int id) const {
    HWND list = GetDlgItem(hwnd, id);
    return list ? int(SendMessageA(list, LB_GETCURSEL, 0, 0)) : -1;
}

void Dialog::select(int id, int index) const {
    HWND list = GetDlgItem(hwnd, id);
    if (!list) return;
    SendMessageA(list, LB_SETCURSEL, WPARAM(index), 0);
    // LB_SETCURSEL sends no notification, so the one a user's choice would cause is sent by hand.
    SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

ModalAnswerer::ModalAnswerer() {
    activeAnswerer = this;
    timer = SetTimer(nullptr, 0, 15, timerProc);
}

ModalAnswerer::~ModalAnswerer() {
    if (timer) KillTimer(nullptr, timer);
    if (activeAnswerer == this) activeAnswerer = nullptr;
}

// The returned record is filled in when the dialog appears. It is shared between the queue, later
// the list of all dialogs, and the caller's reference, which stays valid until clear() or the
// answerer's end.
Dialog& ModalAnswerer::next(Action action) {
    auto record = std::make_shared<Dialog>();
    queue.push_back({record, std::move(action)});
    return *record;
}

Dialog& ModalAnswerer::next(int buttonId) {
    return next([buttonId](Dialog& d) { d.press(buttonId); });
}

void ModalAnswerer::clear() {
    queue.clear();
    all.clear();
    busy = nullptr;
}

// Handles at most one dialog per timer tick. The oldest queued entry takes whichever dialog comes
// up, so tests must queue answers in the order of appearance.
void ModalAnswerer::tick() {
    // The dialog answered last is skipped while it is still closing; once it
    // is gone, hidden or disabled (by a box of its own) it may come again.
    if (busy && (!IsWindow(busy) || !IsWindowVisible(busy) || !IsWindowEnabled(busy))) busy = nullptr;
    FindState state = {nullptr, busy};
    EnumThreadWindows(GetCurrentThreadId(), findModal, reinterpret_cast<LPARAM>(&state));
    if (!state.found) return;
    HWND dlg = state.found;
    // busy is set and the entry is taken off the queue before the action runs, because an action
    // that dispatches messages can lead back into tick().
    busy = dlg;

    std::shared_ptr<Dialog> record;
    Action action;
    if (!queue.empty()) {
        record = queue.front().record;
        action = std::move(queue.front().action);
        queue.pop_front();
    } else {
        record = std::make_shared<Dialog>();
    }
    record->hwnd = dlg;
    record->title = windowText(dlg);
    // A message box keeps its text in the control with this id; a dialog without one gets an empty
    // text.
    HWND textControl = GetDlgItem(dlg, 0xFFFF);
    record->text = textControl ? windowText(textControl) : "";
    record->icon = iconName(dlg);
    record->seen = true;
    all.push_back(record);

    if (action) {
        action(*record);
        return;
    }
    ADD_FAILURE() << "unexpected dialog \"" << record->title << "\": " << record->text;
    // An unexpected dialog is dismissed so that the test fails instead of hanging. The most
    // cautious button present is taken: a Yes/No box has no Cancel, so it gets No.
    int id = GetDlgItem(dlg, IDCANCEL) ? IDCANCEL : GetDlgItem(dlg, IDNO) ? IDNO : IDOK;
    record->press(id);
}

void useTestOptionsKey(bool createEmpty) {
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof(exe));
    char* name = PathFindFileNameA(exe);
    char* dot = std::strrchr(name, '.');
    if (dot) *dot = 0;
    char base[200];
    std::snprintf(base, sizeof(base), "Software\\VelmorTests\\%s-%lu", name, GetCurrentProcessId());
    optionsLocation.root = HKEY_CURRENT_USER;
    std::snprintf(optionsLocation.path, sizeof(optionsLocation.path), "%s\\Options", base);
    // What an older version kept for the machine is looked for here, never
    // under HKEY_LOCAL_MACHINE; the shortcut list it is taken into too.
    machineOptionsLocation.root = HKEY_CURRENT_USER;
    std::snprintf(machineOptionsLocation.path, sizeof(machineOptionsLocation.path), "%s\\Machine\\Options", base);
    machineShortcutsLocation.root = HKEY_CURRENT_USER;
    std::snprintf(machineShortcutsLocation.path, sizeof(machineShortcutsLocation.path), "%s\\Machine\\Shortcuts",
                  base);
    shortcutsLocation.root = HKEY_CURRENT_USER;
    std::snprintf(shortcutsLocation.path, sizeof(shortcutsLocation.path), "%s\\Shortcuts", base);
    SHDeleteKeyA(HKEY_CURRENT_USER, base);
    if (createEmpty) {
        HKEY key;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, optionsLocation.path, 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr) == ERROR_SUCCESS)
            RegCloseKey(key);
    }
}

// A xorshift generator: equal seeds give equal bytes, so failures can be repeated. Its state must
// never be 0, and adding a seed of at most 255 to the start value cannot wrap round to that.
std::vector<uint8_t> pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> v(size);
    uint32_t x = 2463534242u + seed;
    for (auto& b : v) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = uint8_t(x);
    }
    return v;
}

void EditorTest::SetUp() {
    useTestOptionsKey();
    // Every operation's progress dialog shows, however quick the operation
    // is here (tests of the delay itself set it back).
    CProgressDialog::showDelayMs = 0;
    ASSERT_TRUE(startEditor(GetModuleHandleA(nullptr)));
    ASSERT_TRUE(createFrameWindow());
    showFrame();
    accelerators = LoadAcceleratorsA(theInstance, MAKEINTRESOURCEA(IDR_ACCELERATORS));
    ASSERT_NE(accelerators, nullptr);
    pump();
}

void EditorTest::TearDown() {
    // The document's file went with the test's folder: the document lets
    // go of it first, so that its removal is no change to ask about.
    if (theEditor) theEditor->clearDocument();
    pump();
    stopEditor();
    if (accelerators) DestroyAcceleratorTable(accelerators);
    accelerators = nullptr;
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    EXPECT_EQ(answer.pending(), 0u) << "dialogs were expected but never appeared";
    answer.clear();
}

void EditorTest::pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            quitPosted = true;
            continue;
        }
        if (!translateFrameMessage(frame(), accelerators, &m)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
}

void EditorTest::keyTo(HWND target, UINT vk, unsigned mods) {
    BYTE saved[256], state[256];
    GetKeyboardState(saved);
    std::memcpy(state, saved, sizeof(state));
    if (mods & Shift) state[VK_SHIFT] = state[VK_LSHIFT] = 0x80;
    if (mods & Ctrl) state[VK_CONTROL] = state[VK_LCONTROL] = 0x80;
    if (mods & Alt) state[VK_MENU] = state[VK_LMENU] = 0x80;
    SetKeyboardState(state);
    UINT down = (mods & Alt) ? WM_SYSKEYDOWN : WM_KEYDOWN;
    UINT up = (mods & Alt) ? WM_SYSKEYUP : WM_KEYUP;
    LPARAM scan = LPARAM(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)) << 16;
    LPARAM altBit = (mods & Alt) ? (LPARAM(1) << 29) : 0;
    PostMessageA(target, down, vk, 1 | scan | altBit);
    pump();
    PostMessageA(target, up, vk, 1 | scan | altBit | (LPARAM(3) << 30));
    pump();
    SetKeyboardState(saved);
    pump();
}

void EditorTest::type(const std::string& text) {
    for (char c : text) {
        // The low byte is the virtual key and bit 8 means Shift: on a US layout 'A' gives 0x0141,
        // so key 0x41 with Shift. A character the layout cannot type gives -1 and is posted as
        // WM_CHAR.
        SHORT code = VkKeyScanA(c);
        if (code == -1) {
            PostMessageA(frame(), WM_CHAR, WPARAM(uint8_t(c)), 1);
            pump();
            continue;
        }
        unsigned mods = ((code >> 8) & 1) ? Shift : None;
        key(UINT(code & 0xFF), mods);
    }
}

void EditorTest::setBytes(const std::vector<uint8_t>& data) {
    CHexWindow& e = *theEditor;
    {
        // A document set up by the test starts with no history and no
        // modified mark, as a loaded one: its bytes in memory, as a file
        // read whole.
        CHexWindow::QuietDocument quiet(e);
        e.document.open(std::make_shared<CMemorySource>(data));
    }
    e.caretOffset = 0;
    e.caretLowNibble = 0;
    e.topOffset = 0;
    e.updateLayout();
    e.redraw();
    pump();
}

std::vector<uint8_t> EditorTest::bytes() const {
    const CDocument& d = theEditor->document;
    std::vector<uint8_t> out(size_t(d.size()));
    d.read(0, out.size(), out.data());
    return out;
}

void EditorTest::setClientSize(int width, int height) {
    RECT r = {0, 0, width, height};
    AdjustWindowRectEx(&r, GetWindowLongA(frame(), GWL_STYLE), TRUE, GetWindowLongA(frame(), GWL_EXSTYLE));
    SetWindowPos(frame(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
    pump();
    // A menu bar that wraps changes the non-client height: correct once more.
    RECT client;
    GetClientRect(frame(), &client);
    if (client.bottom != height || client.right != width) {
        RECT w;
        GetWindowRect(frame(), &w);
        // The shortfall is added to the window size: if 600 was wanted and the client area is 580
        // high, the window grows by 20.
        SetWindowPos(frame(), nullptr, 0, 0, (w.right - w.left) + (width - client.right),
                     (w.bottom - w.top) + (height - client.bottom), SWP_NOMOVE | SWP_NOZORDER);
        pump();
    }
}

std::string EditorTest::title() const { return windowText(frame()); }

std::string EditorTest::statusText(int part) const {
    HWND bar = theEditor->statusbar.hwnd;
    if (!bar) return "";
    char buffer[2048] = {};
    LRESULT info = SendMessageA(bar, SB_GETTEXTLENGTHA, WPARAM(part), 0);
    // SB_GETTEXTA takes no buffer size, so text that would not fit with its zero is refused
    // beforehand.
    if (LOWORD(info) >= sizeof(buffer)) return "";
    SendMessageA(bar, SB_GETTEXTA, WPARAM(part), reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

void EditorTest::focus() {
    SetForegroundWindow(frame());
    // Focus is taken away first, so that the frame gets a new WM_SETFOCUS even if it had the focus
    // already.
    SetFocus(nullptr);
    SetFocus(frame());
    pump();
}

TempDir::TempDir() {
    char base[MAX_PATH];
    GetTempPathA(sizeof(base), base);
    char dir[MAX_PATH];
    static unsigned counter = 0;
    // The process id separates test programs running at once and the counter separates folders
    // within one. GetTempPathA ends its result with a backslash, so none is added.
    std::snprintf(dir, sizeof(dir), "%svelmor-test-%lu-%u", base, GetCurrentProcessId(), ++counter);
    CreateDirectoryA(dir, nullptr);
    root = dir;
}

TempDir::~TempDir() {
    // Double-zero-terminated list for SHFileOperation.
    std::string from = root;
    // Together with the zero from c_str() this makes the double zero that ends the list.
    from.push_back('\0');
    SHFILEOPSTRUCTA op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    // The flags suppress prompts and error boxes, which would otherwise hold up the test run.
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationA(&op);
}

std::string TempDir::path(const std::string& name) const { return root + "\\" + name; }

// Replaces an existing file. The path is returned in any case, so a failure shows when the file is
// used.
std::string TempDir::write(const std::string& name, const std::vector<uint8_t>& data) const {
    std::string p = path(name);
    HANDLE f = CreateFileA(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        if (!data.empty()) WriteFile(f, data.data(), DWORD(data.size()), &written, nullptr);
        CloseHandle(f);
    }
    return p;
}

// A file that cannot be opened gives the same empty result as an empty one.
std::vector<uint8_t> TempDir::read(const std::string& p) {
    std::vector<uint8_t> out;
    HANDLE f = CreateFileA(p.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return out;
    DWORD size = GetFileSize(f, nullptr);
    out.resize(size);
    DWORD got = 0;
    if (size) ReadFile(f, out.data(), size, &got, nullptr);
    // Cut to the number of bytes really read, so a short or failed read leaves no zero padding.
    out.resize(got);
    CloseHandle(f);
    return out;
}

}  // namespace harness
