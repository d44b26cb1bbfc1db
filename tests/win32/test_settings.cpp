// The option dialogs through their keys (each changes the view at once,
// refuses bad fields with a box and the focus on the field, and its values
// reach the registry at exit), and the file commands on real files.
#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "document/FileCommands.h"
#include "harness/Capture.h"
#include "harness/Clipboard.h"
#include "harness/FileTest.h"
#include "harness/Harness.h"
#include "harness/ViewInput.h"
#include "resources/resource.h"
#include "settings/OptionRules.h"
#include "settings/OptionsKey.h"

using namespace harness;

namespace {

using Bytes = std::vector<uint8_t>;

class Settings : public FileTest {
protected:
    CHexWindow& ed() { return *theEditor; }
    // The command's dialogs are over when key() returns; pump() then handles the messages left in
    // the queue, so view and status bar can be read straight away.
    void keyCtrlShift(UINT vk) {
        key(vk, Ctrl | Shift);
        pump();
    }
};

// A Character Set or View Settings field that must be refused: the box,
// then the focus on the field with the dialog still open; then goes on
// with the dialog.
void expectRefusal(ModalAnswerer& answer, int field, const std::string& text, const char* what,
                   ModalAnswerer::Action then) {
    // The box gets a plain OK and is checked in the following answer, when the dialog is active
    // again. The queue order, box and then dialog, has to match the order in which they appear.
    Dialog& box = answer.next(IDOK);
    // The box entry is captured by reference because it is filled in only when the box appears.
    // The label is captured as a pointer and has to outlive the answer; the callers pass literals.
    answer.next([field, text, what, &box, then](Dialog& d) {
        EXPECT_TRUE(box.seen) << what;
        EXPECT_EQ(box.title, "Error") << what;
        EXPECT_EQ(box.icon, "error") << what;
        EXPECT_EQ(box.text, text) << what;
        EXPECT_EQ(GetFocus(), GetDlgItem(d.hwnd, field)) << what;
        EXPECT_TRUE(IsWindowVisible(d.hwnd)) << what;
        then(d);
    });
}

DWORD registryNumber(const char* name) {
    // The odd start value is what the caller gets when the key or the value does not exist, so a
    // value never written can be told from a stored 0.
    DWORD value = 0xDEADBEEF, size = sizeof(value);
    HKEY key = nullptr;
    if (RegOpenKeyExA(optionsLocation.root, optionsLocation.path, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
    }
    return value;
}

}  // namespace

// ---- option dialogs ----

TEST_F(Settings, BinaryAndDataModeShowTheFlagAndCancelKeepsIt) {
    setBytes({0x01, 0x02, 0x03, 0x04});
    ed().binaryMode = 0;
    Dialog& shown = answer.next([](Dialog& d) {
        EXPECT_TRUE(d.checked(IDC_BM_BIG));
        EXPECT_FALSE(d.checked(IDC_BM_LITTLE));
        // The choice is changed before Cancel, so the flag that stays 0 shows that Cancel drops
        // the choice and not merely that nothing was chosen.
        d.check(IDC_BM_LITTLE);
        d.press(IDCANCEL);
    });
    keyCtrlShift('B');
    EXPECT_EQ(shown.title, "Binary Mode");
    EXPECT_EQ(ed().binaryMode, 0u);
    EXPECT_NE(statusText(2).find("BIG"), std::string::npos);

    answer.next([](Dialog& d) {
        d.check(IDC_BM_LITTLE);
        d.press(IDC_OK);
    });
    keyCtrlShift('B');
    EXPECT_EQ(ed().binaryMode, 1u);
    EXPECT_NE(statusText(2).find("LITTLE"), std::string::npos);  // repainted at once

    Dialog& data = answer.next([](Dialog& d) {
        // Unsigned is preselected at first. Signed is stored as 0, the opposite of what the name
        // of the flag may suggest.
        EXPECT_TRUE(d.checked(IDC_DM_UNSIGNED));
        d.check(IDC_DM_SIGNED);
        d.press(IDC_OK);
    });
    keyCtrlShift('D');
    EXPECT_EQ(data.title, "Data Mode");
    EXPECT_EQ(ed().dataMode, 0u);
    answer.next([](Dialog& d) {
        EXPECT_TRUE(d.checked(IDC_DM_SIGNED));
        d.check(IDC_DM_UNSIGNED);
        d.press(IDCANCEL);
    });
    keyCtrlShift('D');
    EXPECT_EQ(ed().dataMode, 0u);
}

TEST_F(Settings, CharacterSetSizeMovesTheCaretToTheTopAndRefusesSizesThatWrap) {
    setBytes(pattern(64 * 1024));
    ed().caretOffset = 40000;
    ed().placeCaret(1);
    ed().redraw();
    pump();
    // The view has to be scrolled down beforehand, otherwise the later check for a top offset of 0
    // would prove nothing.
    ASSERT_GT(ed().topOffset, 0u);
    const uint16_t smallHeight = ed().lineHeight;

    Dialog& dlg = answer.next([](Dialog& d) {
        // The dialog is expected to open with the defaults, 10 points and ANSI.
        EXPECT_EQ(d.get(IDC_CS_POINTS), "10");
        EXPECT_TRUE(d.checked(IDC_CS_ANSI));
        d.set(IDC_CS_POINTS, "-1");
        d.press(IDC_OK);
    });
    const char* refusal = "The font size must be between 1 and 72 points (0 for the default size)!";
    // The refusals are chained: -1 is entered above, and each callback enters the next text once
    // the box for the previous one is checked. The third entry, 20, lies within 1 to 72 and ends
    // the dialog.
    expectRefusal(answer, IDC_CS_POINTS, refusal, "-1", [](Dialog& d) {
        d.set(IDC_CS_POINTS, "100000");
        d.press(IDC_OK);
    });
    expectRefusal(answer, IDC_CS_POINTS, refusal, "100000", [](Dialog& d) {
        d.set(IDC_CS_POINTS, "20");
        d.press(IDC_OK);
    });
    keyCtrlShift('C');
    EXPECT_EQ(dlg.title, "Character Set");
    EXPECT_EQ(ed().fontPointSize, 20);
    EXPECT_EQ(ed().characterSet, unsigned(ANSI_CHARSET));
    EXPECT_EQ(ed().caretOffset, 0);
    EXPECT_EQ(ed().topOffset, 0u);
    EXPECT_GT(ed().lineHeight, smallHeight);  // measured again at once, without a focus change

    // OEM, and a text that is no number: the system's default height (0).
    answer.next([](Dialog& d) {
        EXPECT_EQ(d.get(IDC_CS_POINTS), "20");
        d.check(IDC_CS_OEM);
        // A text without a number counts as 0, which is allowed here and stands for the default
        // size, so no refusal is queued.
        d.set(IDC_CS_POINTS, "abc");
        d.press(IDC_OK);
    });
    keyCtrlShift('C');
    EXPECT_EQ(ed().fontPointSize, 0);
    EXPECT_EQ(ed().characterSet, unsigned(OEM_CHARSET));
    EXPECT_GT(ed().lineHeight, 0);
    EXPECT_NE(statusText(2).find("OEM"), std::string::npos);
}

TEST_F(Settings, ColourPickedShowsInTheViewAtOnceAndCancelPutsItBack) {
    setBytes(pattern(256));
    const COLORREF white = 0xFFFFFF, picked = RGB(10, 200, 30);
    // The picked green has to differ from the starting colour, and Cancel is checked against this
    // same white at the end.
    ASSERT_EQ(ed().backgroundColor, white);
    // Three answers serve one command: Color Options opens the colour dialog, the colour dialog is
    // confirmed, and Color Options is active again.
    Dialog& colors = answer.next([](Dialog& d) { d.press(IDC_COL_BACKGROUND_PICK); });
    Dialog& chooser = answer.next([](Dialog& d) {
        // The colour dialog starts from black, whatever the colour is now.
        EXPECT_EQ(d.get(706), "0");
        EXPECT_EQ(d.get(707), "0");
        EXPECT_EQ(d.get(708), "0");
        // Fields 706, 707 and 708 take red, green and blue; 10, 200 and 30 make up the picked
        // colour.
        d.set(706, "10");
        d.set(707, "200");
        d.set(708, "30");
        d.press(IDOK);
    });
    // Measured inside the dialog while the colour is live, and checked after the command has
    // returned. The answer holds them by reference, so they are declared out here.
    int liveBackground = 0, swatch = 0;
    answer.next([&](Dialog& d) {
        // Still inside Color Options: the view and the swatch already show it.
        Image view = captureBackBuffer();
        liveBackground = view.count(picked, 0, 0, view.width, view.height);
        HWND control = GetDlgItem(d.hwnd, IDC_COL_BACKGROUND);
        RECT r;
        GetClientRect(control, &r);
        // The swatch is captured from the control itself, apart from the view, because the two are
        // painted separately and either could lag behind.
        Image sw = captureClient(control, r);
        swatch = sw.count(picked, 0, 0, sw.width, sw.height);
        EXPECT_EQ(ed().backgroundColor, picked);
        d.press(IDCANCEL);
    });
    keyCtrlShift('O');
    EXPECT_EQ(colors.title, "Color Options");
    EXPECT_TRUE(chooser.seen);
    EXPECT_GT(liveBackground, 1000);
    EXPECT_GT(swatch, 50);
    EXPECT_EQ(ed().backgroundColor, white);
    // The restored field alone would not show that the view was painted again, so the picture must
    // no longer contain a single pixel of the picked green.
    Image after = captureBackBuffer();
    EXPECT_EQ(after.count(picked, 0, 0, after.width, after.height), 0);

    // The OS scheme leaves the bookmark colour; OK keeps the colours.
    ed().bookmarkColor = RGB(1, 2, 3);
    answer.next([](Dialog& d) {
        d.press(IDC_COL_OS_SCHEME);
        d.press(IDC_OK);
    });
    keyCtrlShift('O');
    EXPECT_EQ(ed().fontColor, GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(ed().selectionFontColor, GetSysColor(COLOR_HIGHLIGHTTEXT));
    EXPECT_EQ(ed().selectionColor, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(ed().separatorColor, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ed().backgroundColor, GetSysColor(COLOR_WINDOW));
    // The scheme sets the five other colours from the system; this one must keep the value given
    // just before the dialog.
    EXPECT_EQ(ed().bookmarkColor, RGB(1, 2, 3));

    // Defaults, then a cancelled colour dialog changes nothing.
    answer.next([](Dialog& d) {
        d.press(IDC_COL_DEFAULTS);
        // Picking a font colour right after the defaults shows that a cancelled colour dialog
        // keeps the values already set in Color Options, here black for the font.
        d.press(IDC_COL_FONT_PICK);
    });
    answer.next(IDCANCEL);
    answer.next(IDC_OK);
    keyCtrlShift('O');
    // A COLORREF has red in its lowest byte, so this is red 0xD4, green 0xD0 and blue 0xC8. For
    // the same reason 0x0000FF below is red and 0x00FFFF is yellow.
    EXPECT_EQ(ed().separatorColor, 0xC8D0D4u);
    EXPECT_EQ(ed().backgroundColor, 0xFFFFFFu);
    EXPECT_EQ(ed().fontColor, 0u);
    EXPECT_EQ(ed().bookmarkColor, 0x0000FFu);
    EXPECT_EQ(ed().selectionColor, 0x00FFFFu);
    EXPECT_EQ(ed().selectionFontColor, 0u);
}

TEST_F(Settings, ViewSettingsBytesPerLineAndWheel) {
    setClientSize(640, 400);
    setBytes(pattern(4096));
    // Kept so that the end of the test can check that switching the automatic width on again gives
    // the same number for the same window.
    const uint16_t derived = ed().bytesPerLine;
    ASSERT_EQ(ed().autoAdjustBpl, 1u);

    Dialog& dlg = answer.next([](Dialog& d) {
        EXPECT_TRUE(d.checked(IDC_VS_AUTO));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d.hwnd, IDC_VS_BPL)));
        EXPECT_TRUE(d.checked(IDC_VS_ONE_PAGE));
        EXPECT_EQ(d.get(IDC_VS_LINES), "3");
        // BM_CLICK acts like a mouse click and sends the dialog its notification, and that is what
        // enables the field.
        SendMessageA(GetDlgItem(d.hwnd, IDC_VS_AUTO), BM_CLICK, 0, 0);  // unchecks, enables the field
        d.set(IDC_VS_BPL, "0");
        d.press(IDC_OK);
    });
    const char* refusal = "Bytes per line must be between 1 and 85!";
    // Both limits are tested from outside, 0 and 86. The empty field is refused too, while an
    // empty number of lines is taken as 0 further down.
    const char* bad[] = {"0", "", "86", "99"};
    // Makes an answer that enters one text and confirms. It also checks that the field is still
    // enabled after the refusal before.
    auto enter = [](const char* text) {
        return [text](Dialog& d) {
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d.hwnd, IDC_VS_BPL)));
            d.set(IDC_VS_BPL, text);
            d.press(IDC_OK);
        };
    };
    // Refusal i checks the box for bad[i] and then enters bad[i + 1]. The first text is entered by
    // the opening answer, and the last one, "99", is handled by the separate call below.
    for (int i = 0; i < 3; ++i) expectRefusal(answer, IDC_VS_BPL, refusal, bad[i], enter(bad[i + 1]));
    expectRefusal(answer, IDC_VS_BPL, refusal, bad[3], [](Dialog& d) {
        d.set(IDC_VS_BPL, "8");
        d.check(IDC_VS_LINES_RADIO);
        d.set(IDC_VS_LINES, "");
        d.press(IDC_OK);
    });
    // Posted, not sent, so the command starts from the message loop as a menu choice does; pump()
    // returns after the dialogs are over.
    PostMessageA(frame(), WM_COMMAND, IDM_VIEW_SETTINGS, 0);  // the menu item
    pump();
    EXPECT_EQ(dlg.title, "View Settings");
    EXPECT_EQ(ed().autoAdjustBpl, 0u);
    EXPECT_EQ(ed().bytesPerLine, 8);  // laid out at once
    EXPECT_EQ(ed().scrollOnePage, 0u);
    EXPECT_EQ(ed().scrollLines, 0);
    // A wheel step of 0 lines does not scroll.
    ed().topOffset = 0;
    // One wheel notch towards the user, which would scroll down. Starting from the top, movement
    // in that direction would show up in the top offset.
    SendMessageA(frame(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
    EXPECT_EQ(ed().topOffset, 0u);

    // A bad number of lines is refused too; One Page keeps the number.
    answer.next([](Dialog& d) {
        // Unlike the empty text, which gives 0, a text with a stray letter is refused.
        d.set(IDC_VS_LINES, "x1");
        d.press(IDC_OK);
    });
    expectRefusal(answer, IDC_VS_LINES, "The number of lines must be between 0 and 99!", "x1", [](Dialog& d) {
        d.set(IDC_VS_LINES, "5");
        d.press(IDC_OK);
    });
    keyCtrlShift('V');
    EXPECT_EQ(ed().scrollLines, 5);
    answer.next([](Dialog& d) {
        d.check(IDC_VS_ONE_PAGE);
        // With One Page chosen the number is not taken over: 77 is within the limits, yet
        // scrollLines has to stay at 5.
        d.set(IDC_VS_LINES, "77");
        d.check(IDC_VS_AUTO, true);
        d.press(IDC_OK);
    });
    keyCtrlShift('V');
    EXPECT_EQ(ed().scrollOnePage, 1u);
    EXPECT_EQ(ed().scrollLines, 5);
    EXPECT_EQ(ed().autoAdjustBpl, 1u);
    EXPECT_EQ(ed().bytesPerLine, derived);  // width-derived again at once
}

TEST_F(Settings, ChangedOptionsAreWrittenAtExitAndReadAtTheNextStart) {
    answer.next([](Dialog& d) {
        d.check(IDC_BM_BIG);
        d.press(IDC_OK);
    });
    keyCtrlShift('B');
    answer.next([](Dialog& d) {
        d.check(IDC_DM_SIGNED);
        d.press(IDC_OK);
    });
    keyCtrlShift('D');
    answer.next([](Dialog& d) {
        d.check(IDC_CS_OEM);
        d.set(IDC_CS_POINTS, "14");
        d.press(IDC_OK);
    });
    keyCtrlShift('C');
    answer.next([](Dialog& d) { d.press(IDC_COL_FONT_PICK); });
    answer.next([](Dialog& d) {
        d.set(706, "1");
        d.set(707, "2");
        d.set(708, "3");
        d.press(IDOK);
    });
    answer.next(IDC_OK);
    keyCtrlShift('O');
    answer.next([](Dialog& d) {
        // Bytes per line can only be stored as 12 with the automatic width off; otherwise the
        // window's width would decide the number.
        d.check(IDC_VS_AUTO, false);
        d.set(IDC_VS_BPL, "12");
        d.check(IDC_VS_LINES_RADIO);
        d.set(IDC_VS_LINES, "7");
        d.press(IDC_OK);
    });
    keyCtrlShift('V');
    EXPECT_EQ(ed().fontColor, RGB(1, 2, 3));
    // Nothing is written while the program runs.
    EXPECT_EQ(registryNumber("Bytes Per Line"), 0xDEADBEEFu);

    // Closing the frame is what triggers the writing. The document is unchanged, so no answer for
    // a save question is queued.
    SendMessageA(frame(), WM_CLOSE, 0, 0);
    pump();
    ASSERT_TRUE(quitPosted);
    struct Expected {
        const char* name;
        DWORD value;
    };
    const Expected written[] = {
        {"Binary Mode", 0},      {"Data Mode", 0},     {"Character Set", OEM_CHARSET},
        {"Font Point Size", 14}, {"Font Color", RGB(1, 2, 3)},
        {"Bytes Per Line", 12},  {"Auto Adjust BPL", 0}, {"Scroll One Page", 0}, {"Scroll Lines", 7},
    };
    // A value that was not written reads as 0xDEADBEEF and fails here, also where 0 is expected.
    for (const Expected& w : written) EXPECT_EQ(registryNumber(w.name), w.value) << w.name;

    // The next start reads them back.
    std::unique_ptr<CHexWindow> next(new CHexWindow());
    // Nothing but the constructor has run on this second window, so the values checked here must
    // have been read from the registry by it.
    EXPECT_EQ(next->binaryMode, 0u);
    EXPECT_EQ(next->dataMode, 0u);
    EXPECT_EQ(next->characterSet, unsigned(OEM_CHARSET));
    EXPECT_EQ(next->fontPointSize, 14);
    EXPECT_EQ(next->fontColor, RGB(1, 2, 3));
    EXPECT_EQ(next->bytesPerLine, 12);
    EXPECT_EQ(next->autoAdjustBpl, 0u);
    EXPECT_EQ(next->scrollOnePage, 0u);
    EXPECT_EQ(next->scrollLines, 7);
}

namespace {

// Watches the frame's WM_PAINT: after each paint, what the view showed (as
// the case describes it) is kept, in order.
class PaintWatch {
public:
    explicit PaintWatch(HWND frame, std::function<std::string()> shows) : wnd(frame), describe(std::move(shows)) {
        // Set before the window procedure is exchanged, because procedure() finds its object only
        // through this pointer.
        active = this;
        original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaintWatch::procedure)));
    }
    // Puts the old procedure back while the window still exists, so a watch must not outlive its
    // frame. With one static pointer, two watches at a time are not possible.
    ~PaintWatch() {
        SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        active = nullptr;
    }
    // A copy would restore the window procedure a second time and clear the pointer while the
    // first object is still in use.
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;

    // Paints from now on are the ones counted.
    void start() {
        // The list is emptied as well, so a second call begins a new count.
        counting = true;
        painted.clear();
    }
    bool counting = false;
    std::vector<std::string> painted;

private:
    static LRESULT CALLBACK procedure(HWND w, UINT msg, WPARAM wParam, LPARAM lParam) {
        PaintWatch* self = active;
        // The original procedure runs first, so the description is taken after the paint is
        // finished and tells what that paint showed.
        LRESULT result = CallWindowProcA(self->original, w, msg, wParam, lParam);
        if (msg == WM_PAINT && self->counting) self->painted.push_back(self->describe());
        return result;
    }

    // A window procedure receives no object of ours, hence the static pointer to the one watch in
    // use.
    static PaintWatch* active;
    HWND wnd;
    WNDPROC original = nullptr;
    std::function<std::string()> describe;
};
PaintWatch* PaintWatch::active = nullptr;

}  // namespace

// Each option command paints the view once, from its OK (or Cancel) until
// nothing is left to do, and that paint already shows the new settings: no
// paint with the old ones when the focus comes back from the dialog.
TEST_F(Settings, EachOptionDialogPaintsTheViewOnceWithItsNewSettings) {
    const COLORREF picked = RGB(10, 200, 30);
    // The same green as above, shared by the two colour cases; captured by value in their answers.
    auto chooseGreen = [](Dialog& d) {
        d.set(706, "10");
        d.set(707, "200");
        d.set(708, "30");
        d.press(IDOK);
    };
    struct Case {
        const char* what;
        UINT key;
        // Only the cancelled colour dialog has false: its settings must end as they began, but a
        // paint is still due because the view showed the green in between.
        bool changes;  // whether the settings after the command differ from those before it
        // Queues the answers; the one that ends the dialog calls start() first.
        std::function<void(ModalAnswerer&, PaintWatch&)> answers;
        // Used three times: before the command, after each counted paint and at the end. Two equal
        // strings mean that settings and display agree.
        std::function<std::string()> shows;
    };
    CHexWindow& e = ed();
    const std::vector<Case> cases = {
        {"Binary Mode", 'B', true,
         [](ModalAnswerer& a, PaintWatch& w) {
             a.next([&w](Dialog& d) {
                 d.check(IDC_BM_BIG);
                 // Counting starts just before the press, so paints caused by opening the dialog
                 // and changing its fields stay out.
                 w.start();
                 d.press(IDC_OK);
             });
         },
         [&] { return "binary " + std::to_string(e.binaryMode) + ", " + statusText(2); }},
        {"Data Mode", 'D', true,
         [](ModalAnswerer& a, PaintWatch& w) {
             a.next([&w](Dialog& d) {
                 d.check(IDC_DM_SIGNED);
                 w.start();
                 d.press(IDC_OK);
             });
         },
         [&] { return "data " + std::to_string(e.dataMode) + ", " + statusText(0); }},
        {"Character Set", 'C', true,
         [](ModalAnswerer& a, PaintWatch& w) {
             a.next([&w](Dialog& d) {
                 d.check(IDC_CS_OEM);
                 d.set(IDC_CS_POINTS, "20");
                 w.start();
                 d.press(IDC_OK);
             });
         },
         [&] {
             // Caret and top offset are included because this command also moves the caret to the
             // start. A paint with the new font but the old position would differ from the final
             // text.
             return "points " + std::to_string(e.fontPointSize) + ", set " + std::to_string(e.characterSet) +
                    ", row height " + std::to_string(e.lineHeight) + ", caret " + std::to_string(e.caretOffset) +
                    ", top " + std::to_string(e.topOffset);
         }},
        {"View Settings", 'V', true,
         [](ModalAnswerer& a, PaintWatch& w) {
             a.next([&w](Dialog& d) {
                 d.check(IDC_VS_AUTO, false);
                 d.set(IDC_VS_BPL, "8");
                 w.start();
                 d.press(IDC_OK);
             });
         },
         [&] {
             return "bytes per line " + std::to_string(e.bytesPerLine) + ", auto " + std::to_string(e.autoAdjustBpl) +
                    ", top " + std::to_string(e.topOffset);
         }},
        {"Color Options OK", 'O', true,
         [chooseGreen](ModalAnswerer& a, PaintWatch& w) {
             a.next([](Dialog& d) { d.press(IDC_COL_BACKGROUND_PICK); });
             a.next(chooseGreen);
             // The live paint in green happened before this answer. Only the paints from OK
             // onwards are counted.
             a.next([&w](Dialog& d) {
                 w.start();
                 d.press(IDC_OK);
             });
         },
         [&, picked] {
             Image view = captureBackBuffer();
             // The comparison turns into 1 or 0 in the text. Setting and painted pixels stand side
             // by side, so a paint that still has the old colour shows up even if the field is
             // already new.
             return "background " + std::to_string(e.backgroundColor) + ", painted green " +
                    std::to_string(view.count(picked, 0, 0, view.width, view.height) > 1000);
         }},
        {"Color Options Cancel", 'O', false,
         [chooseGreen](ModalAnswerer& a, PaintWatch& w) {
             a.next([](Dialog& d) { d.press(IDC_COL_BACKGROUND_PICK); });
             a.next(chooseGreen);
             a.next([&w](Dialog& d) {
                 w.start();
                 d.press(IDCANCEL);
             });
         },
         [&, picked] {
             Image view = captureBackBuffer();
             return "background " + std::to_string(e.backgroundColor) + ", painted green " +
                    std::to_string(view.count(picked, 0, 0, view.width, view.height) > 1000);
         }},
    };
    for (const Case& c : cases) {
        // The frame as a user has it: a document scrolled down, the caret
        // inside it, the keyboard focus in the view, default options.
        e.binaryMode = 1;
        // The options are set back for every case, since the one before has changed them through
        // its dialog.
        e.dataMode = 1;
        e.characterSet = ANSI_CHARSET;
        e.fontPointSize = 10;
        e.autoAdjustBpl = 1;
        options::setDefaultColors(e);
        setClientSize(640, 400);
        Bytes doc = pattern(64 * 1024);
        // The caret is placed on this byte, and the Data Mode case describes status part 0: 0x80
        // is 128 unsigned and -128 signed. A byte below 0x80 would read the same in both modes.
        doc[40000] = 0x80;  // shows differently signed and unsigned
        setBytes(doc);
        e.applyViewOptions();
        e.caretOffset = 40000;
        e.placeCaret(1);
        focus();
        e.redraw();
        // Paints still due from the preparation are done here, before the description is taken and
        // the watch is installed.
        pump();
        const std::string before = c.shows();

        // Lives for one case: it is gone at the end of the loop body, so the next case prepares
        // its view with the original procedure.
        PaintWatch watch(frame(), c.shows);
        c.answers(answer, watch);
        keyCtrlShift(c.key);
        // Late paints (an exposure reported after the dialog went) count too.
        for (int i = 0; i < 5; ++i) {
            // Waits up to 20 ms for messages and returns sooner when some arrive; with five rounds
            // late paints get at most about 100 ms.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            pump();
        }
        // start() is called only by the answer that ends the dialog. Without this check an answer
        // that never ran would look like a command without paints.
        ASSERT_TRUE(watch.counting) << c.what << ": the dialog was not ended";
        const std::string after = c.shows();
        if (c.changes) EXPECT_NE(after, before) << c.what;
        else EXPECT_EQ(after, before) << c.what;
        // No paint would leave the old settings on the screen; a second one would be the flicker
        // this test is there to rule out.
        EXPECT_EQ(watch.painted.size(), 1u) << c.what;
        for (size_t i = 0; i < watch.painted.size(); ++i)
            EXPECT_EQ(watch.painted[i], after) << c.what << ", paint " << i + 1 << " of " << watch.painted.size();
    }
}

// ---- file commands ----

namespace {

// Answers the open or save dialog with a path.
ModalAnswerer::Action choosePath(const std::string& path) {
    return [path](Dialog& d) {
        // Control 1148 takes the file name in the system's open and save dialogs.
        d.set(1148, path);
        d.press(IDOK);
    };
}

// A file of size bytes that takes no room on disk (its bytes read as 0).
bool sparseFile(const std::string& path, uint64_t size) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER end;
    end.QuadPart = LONGLONG(size);
    // Moving the pointer behind the end writes nothing; SetEndOfFile then fixes the size there. It
    // is only called if the move succeeded, and the handle is closed in either case.
    bool ok = SetFilePointerEx(f, end, nullptr, FILE_BEGIN) && SetEndOfFile(f);
    CloseHandle(f);
    return ok;
}

}  // namespace

TEST_F(Settings, InsertFileAtTheCaretThroughTheOpenDialog) {
    Bytes doc = pattern(10, 1), file = {0xA1, 0xA2, 0xA3};
    std::string path = dir.write("three.bin", file);
    std::string empty = dir.write("empty.bin", {});
    setBytes(doc);
    ed().caretOffset = 5;
    Dialog& dlg = answer.next(choosePath(path));
    keyCtrlShift('I');
    EXPECT_TRUE(dlg.seen);
    Bytes want = part(doc, 0, 5);
    want.insert(want.end(), file.begin(), file.end());
    want.insert(want.end(), doc.begin() + 5, doc.end());
    EXPECT_EQ(bytes(), want);
    EXPECT_EQ(ed().caretOffset, 5);
    EXPECT_EQ(ed().document.modified, 1u);
    EXPECT_EQ(title().back(), '*');

    // At the end slot: appended.
    ed().caretOffset = int32_t(want.size());
    answer.next(choosePath(path));
    keyCtrlShift('I');
    want.insert(want.end(), file.begin(), file.end());
    EXPECT_EQ(bytes(), want);

    // An empty file changes no byte but marks the document modified.
    setBytes(doc);
    ed().clearModified();
    answer.next(choosePath(empty));
    keyCtrlShift('I');
    EXPECT_EQ(bytes(), doc);
    EXPECT_EQ(ed().document.modified, 1u);

    // Cancel in the dialog: nothing.
    ed().clearModified();
    answer.next(IDCANCEL);
    keyCtrlShift('I');
    EXPECT_EQ(bytes(), doc);
    EXPECT_EQ(ed().document.modified, 0u);
}

TEST_F(Settings, InsertFileAsksAboutShortcuts) {
    Bytes target = {0x11, 0x22};
    std::string targetPath = dir.write("target.bin", target);
    std::string link = dir.path("target.lnk");
    ASSERT_TRUE(makeShortcut(link, targetPath));
    const Bytes linkBytes = TempDir::read(link);
    setBytes({0xEE});
    const char* question =
        "You are trying to open a link file.\nClick YES if you want to open the file linked to,\nor click NO if "
        "you want to open the link file itself.\nPress CANCEL if you don't want to open anything.";

    answer.next(choosePath(link));
    Dialog& ask = answer.next(IDYES);
    keyCtrlShift('I');
    EXPECT_EQ(ask.text, question);
    EXPECT_EQ(bytes(), (Bytes{0x11, 0x22, 0xEE}));

    setBytes({0xEE});
    answer.next(choosePath(link));
    answer.next(IDNO);
    keyCtrlShift('I');
    Bytes want = linkBytes;
    want.push_back(0xEE);
    EXPECT_EQ(bytes(), want);

    setBytes({0xEE});
    ed().clearModified();
    answer.next(choosePath(link));
    answer.next(IDCANCEL);
    keyCtrlShift('I');
    EXPECT_EQ(bytes(), (Bytes{0xEE}));
    EXPECT_EQ(ed().document.modified, 0u);
}

TEST_F(Settings, InsertFileRefusalsInsertNothing) {
    Bytes doc = pattern(10, 2);
    struct Case {
        const char* what;
        std::string path;
        const char* message;
    };
    std::string twoGiB = dir.path("two GiB.bin"), fourGiB = dir.path("four GiB and 10.bin");
    std::string justTooMuch = dir.path("reaches 2 GiB.bin");
    ASSERT_TRUE(sparseFile(twoGiB, 0x80000000ull));
    ASSERT_TRUE(sparseFile(fourGiB, 0x10000000Aull));
    ASSERT_TRUE(sparseFile(justTooMuch, 0x80000000ull - 10));  // 10 + n = 2^31
    std::vector<Case> cases = {
        {"missing", dir.path("missing.bin"), "Could not open file!"},
        {"a folder", dir.path(""), "Could not open file!"},
        {"2 GiB", twoGiB, "Not enough free memory avaible!"},
        {"4 GiB + 10 (not 10 bytes)", fourGiB, "Not enough free memory avaible!"},
        {"document + file = 2 GiB", justTooMuch, "Not enough free memory avaible!"},
    };
    // A file that ends before its stated size (a kernel file that says 4096
    // bytes and gives a few): the read falls short half-way.
    const std::string shortFile = "Z:\\sys\\kernel\\mm\\transparent_hugepage\\enabled";
    HANDLE probe = CreateFileA(shortFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        char buffer[8192];
        DWORD got = 0, size = GetFileSize(probe, nullptr);
        ReadFile(probe, buffer, sizeof(buffer), &got, nullptr);
        CloseHandle(probe);
        if (got > 0 && got < size) cases.push_back({"short read", shortFile, "Could not open file!"});
    }
    if (cases.size() == 5) std::printf("note: no file that reads short here, that case is left out\n");
    for (const Case& c : cases) {
        setBytes(doc);
        ed().caretOffset = 4;
        ed().clearModified();
        Dialog& box = answer.next(IDOK);
        EXPECT_EQ(insertFileAtCaret(ed(), c.path.c_str()), 0) << c.what;
        pump();
        EXPECT_EQ(box.title, "Error") << c.what;
        EXPECT_EQ(box.text, c.message) << c.what;
        EXPECT_EQ(bytes(), doc) << c.what;
        EXPECT_EQ(ed().document.modified, 0u) << c.what;
        EXPECT_EQ(ed().caretOffset, 4) << c.what;
    }
}

TEST_F(Settings, DeleteFileAsksThenResetsAndDeletes) {
    // Untitled: nothing at all (no question).
    setBytes({1, 2});
    keyCtrlShift('L');
    EXPECT_EQ(bytes(), (Bytes{1, 2}));

    std::string path = dir.write("doomed.bin", {1, 2, 3});
    load(path);
    Dialog& no = answer.next(IDNO);
    keyCtrlShift('L');
    EXPECT_EQ(no.title, "Question");
    EXPECT_EQ(no.icon, "question");
    EXPECT_EQ(no.text, "Do you really want do delete this file?");
    EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(std::string(ed().document.fileName), path);

    answer.next(IDYES);
    Dialog& done = answer.next(IDOK);
    keyCtrlShift('L');
    EXPECT_EQ(done.title, "Information");
    EXPECT_EQ(done.text, "File successfully deleted!");
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(ed().untitled());
    EXPECT_EQ(title(), "Velmor - [Untitled]");

    // A read-only file cannot be deleted: the document is reset all the same.
    std::string kept = dir.write("kept.bin", {4, 5});
    load(kept);
    ASSERT_TRUE(SetFileAttributesA(kept.c_str(), FILE_ATTRIBUTE_READONLY));
    answer.next(IDYES);
    Dialog& failed = answer.next(IDOK);
    keyCtrlShift('L');
    EXPECT_EQ(failed.title, "Error");
    EXPECT_EQ(failed.text, "Could not delete file!");
    EXPECT_EQ(TempDir::read(kept), (Bytes{4, 5}));
    EXPECT_TRUE(ed().untitled());
    SetFileAttributesA(kept.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Settings, DeleteFileKeepsEverythingWhenTheSaveAskedForFails) {
    std::string path = dir.write("busy.bin", {1, 2, 3});
    load(path);
    ed().document.writeByte(0, 0x99);
    ed().markModified();
    // Another program holds the file: the save fails.
    HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    answer.next(IDYES);                      // delete?
    Dialog& save = answer.next(IDYES);       // save changes?
    Dialog& error = answer.next(IDOK);       // the save's own error
    keyCtrlShift('L');
    CloseHandle(holder);
    EXPECT_EQ(save.text, "Do you want to save your changes?");
    EXPECT_EQ(error.title, "Error");
    EXPECT_EQ(TempDir::read(path), (Bytes{1, 2, 3}));
    EXPECT_EQ(std::string(ed().document.fileName), path);
    EXPECT_EQ(bytes(), (Bytes{0x99, 2, 3}));
    EXPECT_EQ(ed().document.modified, 1u);
}

TEST_F(Settings, SaveSelectionWritesTheSelectedBytesAndNothingElseChanges) {
    std::string path = dir.write("document.bin", pattern(40, 4));
    load(path);
    const Bytes doc = bytes();
    std::string target = dir.path("part of it.bin");
    ed().setSelection(20, 10);  // made from right to left
    Dialog& dlg = answer.next([&](Dialog& d) {
        EXPECT_EQ(d.get(1148), "Selection.bin");
        d.set(1148, target);
        d.press(IDOK);
    });
    key('J', Ctrl);
    pump();
    EXPECT_TRUE(dlg.seen);
    EXPECT_EQ(TempDir::read(target), part(doc, 10, 21));
    EXPECT_EQ(std::string(ed().document.fileName), path);
    EXPECT_EQ(title(), "Velmor - [" + path + "]");
    EXPECT_EQ(ed().document.modified, 0u);

    // Over an existing file: the overwrite question, then its new bytes.
    ed().setSelection(0, 3);
    answer.next(choosePath(target));
    Dialog& overwrite = answer.next(IDYES);
    key('J', Ctrl);
    pump();
    EXPECT_TRUE(overwrite.seen);
    EXPECT_EQ(TempDir::read(target), part(doc, 0, 4));
    // Onto the document's own file.
    ed().setSelection(39, 30);
    EXPECT_EQ(saveSelectionTo(ed(), path.c_str()), 1);
    EXPECT_EQ(TempDir::read(path), part(doc, 30, 40));
    EXPECT_EQ(bytes(), doc);
    // No temporary file is left behind.
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(dir.path("*.tmp").c_str(), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE);
    if (search != INVALID_HANDLE_VALUE) FindClose(search);

    // A folder that does not exist: no temporary file can be made there.
    Dialog& box = answer.next(IDOK);
    EXPECT_EQ(saveSelectionTo(ed(), dir.path("no such folder\\x.bin").c_str()), 0);
    pump();
    EXPECT_EQ(box.text, "Could not save file!");
}

TEST_F(Settings, PropertiesTextAndItsCopy) {
    std::string path = dir.write("props.bin", pattern(2048, 5));
    // Times set on the file; the creation time cannot be set everywhere, so
    // only its form is checked.
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    // The third member is the day of the week, which SystemTimeToFileTime ignores, so 0 will do
    // for both dates.
    SYSTEMTIME access = {2021, 3, 0, 4, 5, 6, 7, 0}, write = {2020, 11, 0, 12, 13, 14, 15, 0};
    FILETIME fa, fw;
    SystemTimeToFileTime(&access, &fa);
    SystemTimeToFileTime(&write, &fw);
    // The null pointer leaves the creation time as it is.
    ASSERT_TRUE(SetFileTime(f, nullptr, &fa, &fw));
    CloseHandle(f);
    // Hidden is kept in extended attributes, which not every file system
    // under Wine has; read-only is the file's mode and always sticks.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    const DWORD attributes = GetFileAttributesA(path.c_str());
    const DWORD archive = FILE_ATTRIBUTE_ARCHIVE;
    // The expected names follow from the attributes the file system really kept, in the fixed
    // order Archive, Hidden, Readonly. A combination not listed gives null, and the test is
    // skipped.
    const char* names = attributes == (archive | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY)
                            ? "Archive, Hidden, Readonly"
                        : attributes == (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY) ? "Hidden, Readonly"
                        : attributes == FILE_ATTRIBUTE_READONLY                         ? "Readonly"
                        : attributes == (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY) ? "Archive, Readonly"
                                                                                           : nullptr;
    if (!names) GTEST_SKIP() << "unexpected attributes " << attributes;
    load(path);
    // The width is fixed so that the number of lines can be foretold: 2048 / 16 = 128 full rows
    // and one more for the end slot, 129.
    ed().bytesPerLine = 16;
    ed().autoAdjustBpl = 0;
    ed().updateLayout();

    std::string text;
    // The text is copied out while the box is open and compared after the command. Yes makes the
    // program put it on the clipboard.
    answer.next([&](Dialog& d) {
        text = d.text;
        d.press(IDYES);
    });
    key(VK_RETURN, Alt);
    pump();
    const std::string head = "File Name: " + path +
                             "\nFile Size: 2.048 Bytes = 2 KB\n\nHex Lines: 129\nAttributes: " + names +
                             "\n\nFile Creation: ";
    ASSERT_EQ(text.substr(0, head.size()), head);
    // Reading the file on load may move its access time: only the last
    // write time is known exactly.
    const std::string tail = "Last Write: 13:14:15, 12.11.2020\n\nDo you want to copy the above text to clipboard?\n";
    // Makes sure the text is longer than both fixed parts, so the subtraction below cannot go
    // under zero and the parts cannot overlap.
    ASSERT_GT(text.size(), head.size() + tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    unsigned t[12];
    char end;
    // Twelve numbers and one character must be read. The final character proves that the line ends
    // right after the year, as the next check shows.
    EXPECT_EQ(std::sscanf(text.c_str() + head.size(), "%u:%u:%u, %u.%u.%u\nLast Access: %u:%u:%u, %u.%u.%u%c", &t[0],
                          &t[1], &t[2], &t[3], &t[4], &t[5], &t[6], &t[7], &t[8], &t[9], &t[10], &t[11], &end),
              13)
        << text;
    EXPECT_EQ(end, '\n');
    EXPECT_EQ(answer.seen().back()->title, "File Properties");
    EXPECT_EQ(answer.seen().back()->icon, "information");

    // The copy: everything before the question, CR LF line breaks, no last break.
    std::string copied = clipboardText(frame());
    std::string want = "File Name: " + path + "\r\nFile Size: 2.048 Bytes = 2 KB\r\n\r\nHex Lines: 129\r\n";
    EXPECT_EQ(copied.substr(0, want.size()), want);
    const std::string last = "\r\nLast Write: 13:14:15, 12.11.2020";
    // Needed before the subtraction in the next line, which would wrap on a shorter text.
    ASSERT_GT(copied.size(), last.size());
    EXPECT_EQ(copied.substr(copied.size() - last.size()), last);

    // A right click on the status bar's size part opens the same box.
    Dialog& fromBar = answer.next(IDNO);
    // The part is measured now, after the document is loaded, because the click has to hit its
    // middle.
    RECT part = statusPartRect(1);
    ASSERT_TRUE(clickStatus((part.left + part.right) / 2, (part.top + part.bottom) / 2, false));
    pump();
    EXPECT_EQ(fromBar.title, "File Properties");
    EXPECT_EQ(fromBar.text.substr(0, head.size()), head);
    // Removes hidden and read-only again, so the file can be deleted after the test.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);

    // Untitled: no attribute and time lines; No copies nothing.
    ed().resetDocument();
    // The text copied earlier would still be there, so the clipboard is emptied to show that No
    // puts nothing on it.
    emptyClipboard(frame());
    Dialog& untitled = answer.next(IDNO);
    key(VK_RETURN, Alt);
    pump();
    EXPECT_EQ(untitled.text.find("Attributes"), std::string::npos);
    EXPECT_EQ(untitled.text.find("File Creation"), std::string::npos);
    // An empty document still has one line, the one with the end slot, and its size is given in
    // the singular.
    EXPECT_NE(untitled.text.find("\\Untitled\nFile Size: 0 Byte\n\nHex Lines: 1\n\nDo you"), std::string::npos);
    EXPECT_EQ(clipboardText(frame()), "<no text>");
}

namespace {

// A private file type whose "open" command is the probe, which writes the
// arguments it was started with and its current folder into a marker file.
class TestFileType {
public:
    TestFileType(const std::string& marker) {
        std::string probe = buildPath("tests/velmor_probe.exe");
        // The quotes around %1 keep a path with blanks together as one argument; the marker's path
        // is quoted for the same reason.
        command = "\"" + probe + "\" argdump \"" + marker + "\" \"%1\"";
        set(".vlmtest", "VelmorTest.Probe");
        set("VelmorTest.Probe\\shell\\open\\command", command);
    }
    ~TestFileType() {
        // SHDeleteKeyA removes a key with everything below it, which the nested shell, open and
        // command keys of the second one need.
        SHDeleteKeyA(HKEY_CLASSES_ROOT, ".vlmtest");
        SHDeleteKeyA(HKEY_CLASSES_ROOT, "VelmorTest.Probe");
    }
    // The destructor of a copy would remove the registration while the first object still relies
    // on it.
    TestFileType(const TestFileType&) = delete;
    TestFileType& operator=(const TestFileType&) = delete;
    std::string command;

private:
    static void set(const std::string& key, const std::string& value) {
        // RegSetValueA writes the unnamed value of a key and creates the key if it does not exist,
        // including the levels in between.
        RegSetValueA(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, value.c_str(), DWORD(value.size()));
    }
};

std::string waitForFile(const std::string& path, DWORD ms) {
    // The started program runs on its own, so the file is polled every 50 ms; a limit of 10000
    // allows 200 attempts. An empty file counts as not yet written, and an empty string is
    // returned when time runs out.
    for (DWORD waited = 0; waited < ms; waited += 50) {
        Bytes b = TempDir::read(path);
        if (!b.empty()) return std::string(b.begin(), b.end());
        Sleep(50);
    }
    return "";
}

}  // namespace

TEST_F(Settings, ExecuteOpensTheFileWithItsProgramPathAsOneArgument) {
    // Untitled: nothing.
    key(VK_F9);
    pump();

    std::string marker = dir.path("marker.txt");
    TestFileType type(marker);
    CreateDirectoryA(dir.path("odd folder & co").c_str(), nullptr);
    std::string path = dir.write("odd folder & co\\it's a %1 name; (x) & more.vlmtest", {1});
    ASSERT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
    load(path);
    key(VK_F9);
    pump();
    std::string got = waitForFile(marker, 10000);
    std::string folder = path.substr(0, path.rfind('\\'));
    EXPECT_EQ(got, "arg:" + path + "\ncwd:" + folder + "\n") << type.command;

    // The file is gone: its going is told first, then the shell's error is
    // reported.
    ASSERT_TRUE(DeleteFileA(path.c_str()));
    Dialog& gone = answer.next(IDOK);
    theEditor->outsideWatch.check(*theEditor);
    EXPECT_EQ(gone.title, "Information");
    Dialog& box = answer.next(IDOK);
    key(VK_F9);
    pump();
    EXPECT_EQ(box.title, "Error");
    EXPECT_EQ(box.text, "Could not execute file!");
}
