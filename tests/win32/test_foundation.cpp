// Start-up, the frame and its children, the About box, closing.
#include <windows.h>
#include <commctrl.h>

#include "harness/Harness.h"
#include "resources/resource.h"
#include "shell/Startup.h"

using namespace harness;

class Foundation : public EditorTest {};

TEST_F(Foundation, FrameStartsUntitledWithItsThreeChildren) {
    EXPECT_EQ(title(), "Velmor - [Untitled]");
    char cls[64];
    GetClassNameA(frame(), cls, sizeof(cls));
    EXPECT_STREQ(cls, "CWindow Class");
    EXPECT_TRUE(IsWindowVisible(theEditor->toolbar.hwnd));
    EXPECT_TRUE(IsWindowVisible(theEditor->statusbar.hwnd));
    EXPECT_TRUE(IsWindowVisible(theEditor->scrollbar.hwnd));
    // TB_BUTTONCOUNT counts separators as well as buttons.
    EXPECT_EQ(SendMessageA(theEditor->toolbar.hwnd, TB_BUTTONCOUNT, 0, 0), 16);
    EXPECT_EQ(theEditor->document.getSize(), 1u);
    EXPECT_EQ(theEditor->hwnd, frame());
    EXPECT_TRUE(GetWindowLongA(frame(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES) << "the frame takes dropped files";
}

TEST_F(Foundation, AboutClosesWithOkAndWithEscape) {
    for (int button : {IDC_OK, IDCANCEL}) {
        // The answer is queued before the command is sent, because SendMessageA does not return
        // until the modal box has closed. That is also why the lambda can hold the loop's button
        // by reference.
        Dialog& about = answer.next([&](Dialog& d) {
            EXPECT_NE(d.get(IDC_ABOUT_EMAIL), "");
            d.press(button);
        });
        SendMessageA(frame(), WM_COMMAND, IDM_ABOUT, 0);
        EXPECT_TRUE(about.seen);
        EXPECT_EQ(about.title, "About");
    }
}

TEST_F(Foundation, ToolTipsComeFromTheStringTable) {
    char text[80] = {};
    NMTBGETINFOTIPA tip = {};
    tip.hdr.hwndFrom = theEditor->toolbar.hwnd;
    tip.hdr.code = TBN_GETINFOTIPA;
    // The notice is built by hand, without a hovering mouse. The text is checked in this buffer,
    // so the handler has to fill it rather than only point pszText elsewhere.
    tip.pszText = text;
    tip.cchTextMax = sizeof(text);
    tip.iItem = IDM_GOTO_OFFSET;
    SendMessageA(frame(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
    EXPECT_STREQ(text, "Goto Offset");
}

TEST(CommandLine, QuotesAreRemovedAndOverlongPathsRefused) {
    char path[kPathSize];
    // Quotes inside the path go too, not just the outer pair.
    ASSERT_TRUE(commandLinePath("\"C:\\my files\\a \"b\".bin\"", path));
    EXPECT_STREQ(path, "C:\\my files\\a b.bin");
    // With its quotes this is 1025 characters long, yet it is accepted: the limit counts what is
    // left after the quotes are removed. 1023 characters fit, 1024 do not.
    std::string quoted = "\"" + std::string(1023, 'a') + "\"";
    ASSERT_TRUE(commandLinePath(quoted.c_str(), path));
    EXPECT_EQ(strlen(path), 1023u);
    std::string tooLong(1024, 'a');
    EXPECT_FALSE(commandLinePath(tooLong.c_str(), path));
    // The buffer still held the 1023 characters of the call before, so a refusal must empty it.
    EXPECT_STREQ(path, "");
}

TEST_F(Foundation, ClosingMaximisedKeepsTheRestoredRectangleAndStartsMaximised) {
    // Gives the frame a known restored rectangle before it is maximised; these are the numbers
    // expected after closing, not the maximised size.
    SetWindowPos(frame(), nullptr, 120, 80, 700, 500, SWP_NOZORDER);
    pump();
    ShowWindow(frame(), SW_MAXIMIZE);
    pump();
    ASSERT_TRUE(IsZoomed(frame()));

    SendMessageA(frame(), WM_CLOSE, 0, 0);
    pump();
    EXPECT_TRUE(quitPosted);
    EXPECT_EQ(theEditor->windowState, UINT(SW_SHOWMAXIMIZED));
    EXPECT_EQ(theEditor->windowX, 120);
    EXPECT_EQ(theEditor->windowY, 80);
    EXPECT_EQ(theEditor->windowWidth, 700);
    EXPECT_EQ(theEditor->windowHeight, 500);

    // The next start reads the placement back and shows the frame maximised,
    // whatever show command the program itself was given.
    stopEditor();
    ASSERT_TRUE(startEditor(GetModuleHandleA(nullptr)));
    // The state is already known before the frame is created, since startEditor has read it back.
    EXPECT_EQ(theEditor->windowState, UINT(SW_SHOWMAXIMIZED));
    EXPECT_EQ(theEditor->windowWidth, 700);
    ASSERT_TRUE(createFrameWindow());
    showFrame();
    pump();
    EXPECT_TRUE(IsZoomed(frame()));
    WINDOWPLACEMENT placement = {sizeof(placement)};
    ASSERT_TRUE(GetWindowPlacement(frame(), &placement));
    // While the window is maximised, rcNormalPosition still holds the rectangle it would be
    // restored to.
    EXPECT_EQ(placement.rcNormalPosition.left, 120);
    EXPECT_EQ(placement.rcNormalPosition.right - placement.rcNormalPosition.left, 700);
}

TEST_F(Foundation, ExitAndTheCloseBoxBehaveAlike) {
    for (bool viaMenu : {true, false}) {
        // Both values are reset on each round, otherwise the second way of closing would pass on
        // what the first one left behind. 0 differs from SW_SHOWNORMAL, so the close itself must
        // set the state.
        quitPosted = false;
        theEditor->windowState = 0;
        if (viaMenu) SendMessageA(frame(), WM_COMMAND, IDM_EXIT, 0);
        else SendMessageA(frame(), WM_CLOSE, 0, 0);
        pump();
        EXPECT_TRUE(quitPosted) << viaMenu;
        EXPECT_EQ(theEditor->windowState, UINT(SW_SHOWNORMAL)) << viaMenu;
        // The second round depends on this as well, as it closes the same frame again.
        EXPECT_TRUE(IsWindow(frame())) << "the frame goes only after the message loop";
    }
}

TEST_F(Foundation, HiddenStatusbarFromTheOptionsLetsTheViewReachTheBottom) {
    // Written as the program writes it, then a fresh start.
    theEditor->statusbarVisible = 0;
    // Saved before the editor is stopped, so that the next startEditor finds the hidden state.
    theEditor->saveOptions();
    stopEditor();
    ASSERT_TRUE(startEditor(GetModuleHandleA(nullptr)));
    ASSERT_TRUE(createFrameWindow());
    showFrame();
    pump();
    // The status bar is still created, only hidden, and reports a height of 0 so that layout sums
    // can use it unchanged.
    ASSERT_NE(theEditor->statusbar.hwnd, nullptr);
    EXPECT_FALSE(IsWindowVisible(theEditor->statusbar.hwnd));
    EXPECT_EQ(theEditor->statusbar.statusBarHeight(), 0);
    RECT client, bar;
    GetClientRect(frame(), &client);
    GetWindowRect(theEditor->scrollbar.hwnd, &bar);
    // Converts both corners of the rectangle from screen to client coordinates, to compare with
    // the client area.
    MapWindowPoints(nullptr, frame(), reinterpret_cast<POINT*>(&bar), 2);
    EXPECT_EQ(bar.bottom, client.bottom);  // the scroll bar, like the view, ends at the bottom edge
    // No status bar height is taken off here, and the integer division drops a partly visible last
    // line.
    EXPECT_EQ(theEditor->visibleLines(),
              (client.bottom - theEditor->toolbar.toolbarHeight() - 4) / theEditor->lineHeight);
}
