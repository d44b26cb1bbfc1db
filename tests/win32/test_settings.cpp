// The option dialogs through their keys (each changes the view at once,
// refuses bad fields with a box and the focus on the field, and its values
// reach the registry at exit), and the file commands on real files.
#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "harness/Capture.h"
#include "harness/FileTest.h"
#include "harness/Harness.h"
#include "resources/resource.h"
#include "settings/OptionsKey.h"

using namespace harness;

namespace {

using Bytes = std::vector<uint8_t>;

class Settings : public FileTest {
protected:
    CHexWindow& ed() { return *theEditor; }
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
    Dialog& box = answer.next(IDOK);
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
    ASSERT_GT(ed().topOffset, 0u);
    const uint16_t smallHeight = ed().lineHeight;

    Dialog& dlg = answer.next([](Dialog& d) {
        EXPECT_EQ(d.get(IDC_CS_POINTS), "10");
        EXPECT_TRUE(d.checked(IDC_CS_ANSI));
        d.set(IDC_CS_POINTS, "-1");
        d.press(IDC_OK);
    });
    const char* refusal = "The font size must be between 1 and 72 points (0 for the default size)!";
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
    ASSERT_EQ(ed().backgroundColor, white);
    Dialog& colors = answer.next([](Dialog& d) { d.press(IDC_COL_BACKGROUND_PICK); });
    Dialog& chooser = answer.next([](Dialog& d) {
        // The colour dialog starts from black, whatever the colour is now.
        EXPECT_EQ(d.get(706), "0");
        EXPECT_EQ(d.get(707), "0");
        EXPECT_EQ(d.get(708), "0");
        d.set(706, "10");
        d.set(707, "200");
        d.set(708, "30");
        d.press(IDOK);
    });
    int liveBackground = 0, swatch = 0;
    answer.next([&](Dialog& d) {
        // Still inside Color Options: the view and the swatch already show it.
        Image view = captureBackBuffer();
        liveBackground = view.count(picked, 0, 0, view.width, view.height);
        HWND control = GetDlgItem(d.hwnd, IDC_COL_BACKGROUND);
        RECT r;
        GetClientRect(control, &r);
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
    EXPECT_EQ(ed().bookmarkColor, RGB(1, 2, 3));

    // Defaults, then a cancelled colour dialog changes nothing.
    answer.next([](Dialog& d) {
        d.press(IDC_COL_DEFAULTS);
        d.press(IDC_COL_FONT_PICK);
    });
    answer.next(IDCANCEL);
    answer.next(IDC_OK);
    keyCtrlShift('O');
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
    const uint16_t derived = ed().bytesPerLine;
    ASSERT_EQ(ed().autoAdjustBpl, 1u);

    Dialog& dlg = answer.next([](Dialog& d) {
        EXPECT_TRUE(d.checked(IDC_VS_AUTO));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d.hwnd, IDC_VS_BPL)));
        EXPECT_TRUE(d.checked(IDC_VS_ONE_PAGE));
        EXPECT_EQ(d.get(IDC_VS_LINES), "3");
        SendMessageA(GetDlgItem(d.hwnd, IDC_VS_AUTO), BM_CLICK, 0, 0);  // unchecks, enables the field
        d.set(IDC_VS_BPL, "0");
        d.press(IDC_OK);
    });
    const char* refusal = "Bytes per line must be between 1 and 85!";
    const char* bad[] = {"0", "", "86", "99"};
    auto enter = [](const char* text) {
        return [text](Dialog& d) {
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d.hwnd, IDC_VS_BPL)));
            d.set(IDC_VS_BPL, text);
            d.press(IDC_OK);
        };
    };
    for (int i = 0; i < 3; ++i) expectRefusal(answer, IDC_VS_BPL, refusal, bad[i], enter(bad[i + 1]));
    expectRefusal(answer, IDC_VS_BPL, refusal, bad[3], [](Dialog& d) {
        d.set(IDC_VS_BPL, "8");
        d.check(IDC_VS_LINES_RADIO);
        d.set(IDC_VS_LINES, "");
        d.press(IDC_OK);
    });
    PostMessageA(frame(), WM_COMMAND, IDM_VIEW_SETTINGS, 0);  // the menu item
    pump();
    EXPECT_EQ(dlg.title, "View Settings");
    EXPECT_EQ(ed().autoAdjustBpl, 0u);
    EXPECT_EQ(ed().bytesPerLine, 8);  // laid out at once
    EXPECT_EQ(ed().scrollOnePage, 0u);
    EXPECT_EQ(ed().scrollLines, 0);
    // A wheel step of 0 lines does not scroll.
    ed().topOffset = 0;
    SendMessageA(frame(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
    EXPECT_EQ(ed().topOffset, 0u);

    // A bad number of lines is refused too; One Page keeps the number.
    answer.next([](Dialog& d) {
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
    for (const Expected& w : written) EXPECT_EQ(registryNumber(w.name), w.value) << w.name;

    // The next start reads them back.
    std::unique_ptr<CHexWindow> next(new CHexWindow());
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
