// The status bar as shown (SB_GETTEXT) and its clicks, sent as real button
// messages to the status bar so that it notifies the frame itself.
#include <windows.h>

#include "harness/Capture.h"
#include "harness/Clipboard.h"
#include "harness/Harness.h"
#include "harness/ViewInput.h"
#include "resources/resource.h"

#include <commctrl.h>

#include <functional>
#include <tuple>
#include <vector>

using namespace harness;

namespace {

// Drives the editor's status bar, toolbar and title through the real windows and compares what
// they show with exact texts and states. Many tests write fields of theEditor directly, so they
// must call refresh() or updateToolbarButtons() before reading the controls. The click helpers
// turn a character index into a point: they read the part's current text, measure the characters
// before the index and aim at the middle of the character itself. send() clicks there and pumps
// messages, so the effect can be read as soon as a helper returns.
class Statusbar : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        setClientSize(900, 400);
    }
    void refresh() {
        theEditor->redraw();
        pump();
    }
    // Clicks part 0's left text at the middle of character `index`.
    void clickLeftText(size_t index, bool left = true) {
        // The text is read afresh for each click, because an earlier click may have changed its
        // length and so the position of the characters.
        const std::string text = statusText(0);
        const std::string leftText = text.substr(0, text.find("\t\t"));
        RECT r = statusPartRect(0);
        int x = r.left + statusTextWidth(leftText.substr(0, index)) +
                statusTextWidth(leftText.substr(index, 1)) / 2;
        send(x, r, left);
    }
    // Clicks part 0's right text at the middle of character `index`.
    void clickRightText(size_t index, bool left = true) {
        const std::string text = statusText(0);
        // The two tabs separate the left text from the right-aligned one. They must be present, so
        // this helper is for a document without a selection: the selection text has no tabs.
        const std::string rightText = text.substr(text.find("\t\t") + 2);
        RECT r = statusPartRect(0);
        // The right text ends at the part's right edge, so its start is found by going back by its
        // whole width.
        int start = r.right - statusTextWidth(rightText);
        int x = start + statusTextWidth(rightText.substr(0, index)) + statusTextWidth(rightText.substr(index, 1)) / 2;
        send(x, r, left);
    }
    // Clicks part 2's centred text at the middle of character `index`.
    void clickModeText(size_t index, bool left = true) {
        // The text keeps its leading tab, so index 0 is the tab and index 1 the first letter: in
        // "\tLITTLE", index 3 is the first T.
        const std::string text = statusText(2);
        RECT r = statusPartRect(2);
        int start = (r.left - statusTextWidth(text) + r.right) / 2;
        int x = start + statusTextWidth(text.substr(0, index)) + statusTextWidth(text.substr(index, 1)) / 2;
        send(x, r, left);
    }
    void send(int x, const RECT& r, bool left) {
        // A failed ASSERT leaves send() alone, not the calling test, which goes on with its own
        // checks.
        ASSERT_TRUE(clickStatus(x, (r.top + r.bottom) / 2, left));
        pump();
    }
};

}  // namespace

TEST_F(Statusbar, CaretTextsInBothOrdersAndModes) {
    // Five bytes give each value size a place where it no longer fits. In little order the word at
    // 0 is 0x4241 = 16961, in big order 0x4142 = 16706. At caret 2 three bytes are left, so L is
    // dropped; at 4 a single byte is left; 5 is the slot after the last byte.
    setBytes({0x41, 0x42, 0x43, 0x44, 0x45});
    CHexWindow& e = *theEditor;
    struct Case {
        int32_t caret;
        uint32_t dataMode, binaryMode;
        const char* text;
    } cases[] = {
        {0, 1, 1, "Offset: 0=0x0    Bits: 01000001\t\tUnsigned  B:65, W:16961, L:1145258561"},
        {0, 1, 0, "Offset: 0=0x0    Bits: 01000001\t\tUnsigned  B:65, W:16706, L:1094861636"},
        {0, 0, 0, "Offset: 0=0x0    Bits: 01000001\t\tSigned  B:65, W:16706, L:1094861636"},
        {2, 1, 1, "Offset: 2=0x2    Bits: 01000011\t\tUnsigned  B:67, W:17475"},
        {4, 1, 1, "Offset: 4=0x4    Bits: 01000101\t\tUnsigned  B:69"},
        {5, 1, 1, "Offset: 5=0x5\t\tEND"},
    };
    for (const Case& k : cases) {
        e.caretOffset = k.caret;
        e.dataMode = k.dataMode;
        e.binaryMode = k.binaryMode;
        refresh();
        EXPECT_EQ(statusText(0), k.text);
    }
    // Equal bytes read the same in either byte order, so this case depends on the sign alone:
    // 0xFF, 0xFFFF and 0xFFFFFFFF are each -1 when signed.
    setBytes(std::vector<uint8_t>(5, 0xFF));
    e.dataMode = 0;
    refresh();
    EXPECT_EQ(statusText(0), "Offset: 0=0x0    Bits: 11111111\t\tSigned  B:-1, W:-1, L:-1");
    e.setSelection(3, 3);
    pump();
    EXPECT_EQ(statusText(0), "Start Offset: 3=0x3   End Offset: 3=0x3   Size: 1 Byte");
    // A selection made backwards is shown with the smaller offset first, and both ends count: 4 -
    // 1 + 1 = 4 bytes.
    e.setSelection(4, 1);
    pump();
    EXPECT_EQ(statusText(0), "Start Offset: 1=0x1   End Offset: 4=0x4   Size: 4 Bytes");
}

TEST_F(Statusbar, SizesAndModes) {
    setBytes({});
    EXPECT_EQ(statusText(1), "\tFile Size: 0 Byte");
    EXPECT_EQ(statusText(2), "\tLITTLE / ANSI / OVR");
    setBytes({7});
    EXPECT_EQ(statusText(1), "\tFile Size: 1 Byte");
    setBytes(std::vector<uint8_t>(1048576, 1));
    EXPECT_EQ(statusText(1), "\tFile Size: 1.048.576 Bytes; M = 0");
    CHexWindow& e = *theEditor;
    e.binaryMode = 0;
    e.characterSet = OEM_CHARSET;
    e.overwriteMode = 0;
    refresh();
    EXPECT_EQ(statusText(2), "\tBIG / OEM / INS");
    // overwriteMode is still 0 here, so READ must take the place of INS.
    e.readOnly = 1;
    refresh();
    EXPECT_EQ(statusText(2), "\tBIG / OEM / READ");
}

TEST_F(Statusbar, EachBitDigitTogglesItsBit) {
    setBytes({0x41, 0x42});
    const size_t digits = std::string("Offset: 0=0x0    Bits: ").size();
    uint8_t expected = 0x41;
    for (int l = 0; l < 8; ++l) {
        clickLeftText(digits + size_t(l), l % 2 == 0);  // either button
        expected ^= uint8_t(0x80 >> l);
        EXPECT_EQ(bytes()[0], expected) << "digit " << l;
    }
    EXPECT_EQ(bytes()[1], 0x42);
    EXPECT_EQ(theEditor->document.modified, 1u);
    EXPECT_EQ(title(), "Velmor - [Untitled]*");
    theEditor->readOnly = 1;
    refresh();
    clickLeftText(digits + 7);
    EXPECT_EQ(bytes()[0], expected);  // read-only: nothing
}

TEST_F(Statusbar, ValueClicksToggleSignednessAndOpenNothingWhenReadOnly) {
    setBytes({1, 2, 3, 4, 5});
    CHexWindow& e = *theEditor;
    // This click also shortens the text from "Unsigned" to "Signed", so the next one uses an index
    // that falls inside the new word.
    clickRightText(2);  // "Unsigned"
    EXPECT_EQ(e.dataMode, 0u);
    EXPECT_EQ(statusText(0).substr(statusText(0).find("\t\t")), "\t\tSigned  B:1, W:513, L:67305985");
    clickRightText(1, false);  // "Signed", right button
    EXPECT_EQ(e.dataMode, 1u);

    // Which size a click chooses in Enter Decimal: ValueClickOpensEnterDecimalWithItsSize.
    // Read-only: the click opens nothing.
    const std::string right = "Unsigned  B:1, W:513, L:67305985";
    e.readOnly = 1;
    refresh();
    // Counted before the click, so that a dialog opened by it would show as a difference.
    const size_t dialogs = answer.seen().size();
    // Two past the letter is the first digit of the value: in "W:513" it is the 5.
    clickRightText(right.find('W') + 2);
    pump();
    EXPECT_EQ(answer.seen().size(), dialogs);  // read-only: no dialog
}

TEST_F(Statusbar, ModeFieldClicks) {
    setBytes({1, 2, 3});
    CHexWindow& e = *theEditor;
    clickModeText(3);  // "LITTLE"
    EXPECT_EQ(e.binaryMode, 0u);
    EXPECT_EQ(statusText(2), "\tBIG / ANSI / OVR");
    clickModeText(2);
    EXPECT_EQ(e.binaryMode, 1u);

    // The left button steps OVR, INS, READ and back to OVR; the right button goes the other way
    // round. Both loops end at OVR, so the document is writable again for the clicks below.
    const char* forward[] = {"\tLITTLE / ANSI / INS", "\tLITTLE / ANSI / READ", "\tLITTLE / ANSI / OVR"};
    for (const char* next : forward) {
        // The last character lies within the last word whatever its length, so one index rule
        // serves OVR, INS and READ.
        clickModeText(statusText(2).size() - 1);
        EXPECT_EQ(statusText(2), next);
    }
    const char* backward[] = {"\tLITTLE / ANSI / READ", "\tLITTLE / ANSI / INS", "\tLITTLE / ANSI / OVR"};
    for (const char* next : backward) {
        clickModeText(statusText(2).size() - 1, false);
        EXPECT_EQ(statusText(2), next);
    }

    // Moved away from 0 so that the check below proves that switching the character set puts the
    // caret back at the start.
    e.caretOffset = 2;
    // The length of the prefix is the index of the character after it: 11, the N of "ANSI".
    clickModeText(std::string("\tLITTLE / A").size());  // "ANSI"
    EXPECT_EQ(e.characterSet, unsigned(OEM_CHARSET));
    EXPECT_EQ(e.caretOffset, 0);
    EXPECT_EQ(statusText(2), "\tLITTLE / OEM / OVR");
    clickModeText(std::string("\tLITTLE / O").size());
    EXPECT_EQ(e.characterSet, unsigned(ANSI_CHARSET));
    e.setSelection(0, 1);
    pump();
    clickModeText(std::string("\tLITTLE / A").size());  // with a selection: nothing
    EXPECT_EQ(e.characterSet, unsigned(ANSI_CHARSET));
}

TEST_F(Statusbar, ToolbarButtonsFollowTheDocument) {
    HWND bar = theEditor->toolbar.hwnd;
    auto enabled = [bar](int id) { return SendMessageA(bar, TB_ISBUTTONENABLED, WPARAM(id), 0) != 0; };
    setBytes({});
    theEditor->updateToolbarButtons();
    // Paste is left out of both lists because its state also depends on the clipboard, which this
    // test has not set yet.
    for (int id : {IDM_CUT, IDM_DELETE, IDM_COPY, IDM_FIND, IDM_GOTO_OFFSET}) EXPECT_FALSE(enabled(id)) << id;
    for (int id : {IDM_NEW, IDM_OPEN, IDM_SAVE, IDM_HELP}) EXPECT_TRUE(enabled(id)) << id;
    setBytes({1, 2});
    theEditor->updateToolbarButtons();
    for (int id : {IDM_CUT, IDM_DELETE, IDM_COPY, IDM_FIND, IDM_GOTO_OFFSET}) EXPECT_TRUE(enabled(id)) << id;
    theEditor->readOnly = 1;
    theEditor->updateToolbarButtons();
    EXPECT_FALSE(enabled(IDM_CUT));
    EXPECT_FALSE(enabled(IDM_DELETE));
    // Read-only disables Paste whatever the clipboard holds.
    EXPECT_FALSE(enabled(IDM_PASTE));
    EXPECT_TRUE(enabled(IDM_COPY));
    theEditor->readOnly = 0;
    ASSERT_TRUE(setClipboardText(frame(), "x"));
    theEditor->updateToolbarButtons();
    EXPECT_TRUE(enabled(IDM_PASTE));
    // The clipboard still holds text and the document is writable, so the selection alone accounts
    // for Paste being disabled.
    theEditor->setSelection(0, 1);
    theEditor->updateToolbarButtons();
    EXPECT_FALSE(enabled(IDM_PASTE));
}

// A typed character looks at the clipboard again only when it changed since
// the last look; a change made by anyone in between must still reach Paste.
TEST_F(Statusbar, TypingKeepsPasteWithTheClipboard) {
    HWND bar = theEditor->toolbar.hwnd;
    auto pasteEnabled = [bar] { return SendMessageA(bar, TB_ISBUTTONENABLED, WPARAM(IDM_PASTE), 0) != 0; };
    setBytes({1, 2, 3, 4});
    // Outside the character column, the typed "5" is entered as a hex digit.
    theEditor->caretInCharColumn = 0;
    ASSERT_TRUE(emptyClipboard(frame()));
    // Sets the known starting state. After this the test never updates the toolbar itself, so a
    // change in Paste must come from typing.
    theEditor->updateToolbarButtons();
    ASSERT_FALSE(pasteEnabled());
    const struct {
        const char* what;
        bool fill;
    } steps[] = {{"filled", true}, {"filled, typed on", true}, {"emptied", false}, {"emptied, typed on", false},
                 {"filled again", true}};
    bool filled = false;
    for (const auto& step : steps) {
        // The clipboard is touched just when the wanted state differs. The "typed on" steps
        // therefore type with an unchanged clipboard and check that Paste keeps its state.
        if (step.fill != filled) {
            ASSERT_TRUE(step.fill ? setClipboardText(frame(), "41") : emptyClipboard(frame())) << step.what;
            filled = step.fill;
        }
        type("5");
        EXPECT_EQ(pasteEnabled(), step.fill) << step.what;
    }
    // Leaves no text on the shared clipboard for whatever runs next.
    ASSERT_TRUE(emptyClipboard(frame()));
}

TEST_F(Statusbar, TitleMarkIsAddedOnceAndRemoved) {
    CHexWindow& e = *theEditor;
    e.setTitle("C:\\data\\a.bin");
    EXPECT_EQ(title(), "Velmor - [C:\\data\\a.bin]");
    e.markModified();
    e.markModified();
    EXPECT_EQ(title(), "Velmor - [C:\\data\\a.bin]*");
    e.clearModified();
    EXPECT_EQ(title(), "Velmor - [C:\\data\\a.bin]");
    EXPECT_EQ(e.document.modified, 0u);
    e.document.partialOpen = 1;
    e.setTitle("C:\\b.bin");
    EXPECT_EQ(title(), "Velmor - [C:\\b.bin] - #P");
    e.document.partialOpen = 0;
    // A path near the 1023-character limit: the title is longer than 511
    // characters and keeps its whole text with the mark at its end.
    std::string longPath = "C:\\" + std::string(1000, 'p');
    e.setTitle(longPath.c_str());
    e.markModified();
    EXPECT_EQ(title(), "Velmor - [" + longPath + "]*");
    e.clearModified();
    EXPECT_EQ(title(), "Velmor - [" + longPath + "]");
    e.setTitle(nullptr);
    EXPECT_EQ(title(), "Velmor - [Untitled]");
    EXPECT_STREQ(e.document.fileName, "Untitled");
}

TEST_F(Statusbar, ValueClickOpensEnterDecimalWithItsSize) {
    // In little order the word is 0x0100 and the long 0x00000100, both 256. The value cannot tell
    // W from L, so the checked size button has to.
    setBytes({0x00, 0x01, 0x00, 0x00, 0x05});
    const std::string right = "Unsigned  B:0, W:256, L:256";
    // The click positions below are computed from this string, so the test stops here if the bar
    // shows anything else.
    ASSERT_EQ(statusText(0).substr(statusText(0).find("\t\t") + 2), right);
    for (auto pick : {std::tuple<char, int, const char*>{'W', 1072, "256"}, {'L', 1073, "256"}, {'B', 1071, "0"}}) {
        bool word = false, dword = false, byte = false;
        std::string value;
        LRESULT limit = 0;
        // Queued before the click, because the dialog is answered while the click is being
        // handled. The answer writes into this pass's locals by reference, and the pending() check
        // confirms that it ran.
        answer.next([&](Dialog& d) {
            byte = d.checked(1071);
            word = d.checked(1072);
            dword = d.checked(1073);
            value = d.get(1017);
            limit = SendDlgItemMessageA(d.hwnd, 1017, EM_GETLIMITTEXT, 0, 0);
            // Cancel leaves the bytes as they are, so the next pass finds the same text and
            // values.
            d.press(IDCANCEL);
        });
        clickRightText(right.find(std::get<0>(pick)) + 2);
        EXPECT_EQ(answer.pending(), 0u) << std::get<0>(pick);
        EXPECT_EQ(byte, std::get<1>(pick) == 1071) << std::get<0>(pick);
        EXPECT_EQ(word, std::get<1>(pick) == 1072) << std::get<0>(pick);
        EXPECT_EQ(dword, std::get<1>(pick) == 1073) << std::get<0>(pick);
        EXPECT_EQ(value, std::get<2>(pick)) << std::get<0>(pick);
        // As many digits as the chosen size's largest value has.
        EXPECT_EQ(limit, std::get<1>(pick) == 1073 ? 10 : std::get<1>(pick) == 1072 ? 5 : 3) << std::get<0>(pick);
    }
}

namespace {
// Columns of part 0 of the status bar that hold ink, as the bar draws text.
std::vector<int> inkColumns(const RECT& part) {
    // Two pixels are cut off at each side so that the part's border is not taken for ink.
    RECT inner = {part.left + 2, part.top + 2, part.right - 2, part.bottom - 2};
    Image shot = captureClient(theEditor->statusbar.hwnd, inner);
    std::vector<int> columns;
    for (int x = 0; x < shot.width; ++x)
        if (shot.countDark(x, 0, x + 1, shot.height) > 0) columns.push_back(inner.left + x);
    // Columns are in the bar's client coordinates and in rising order, so front() is the leftmost
    // ink and back() the rightmost.
    return columns;
}
std::vector<int> inkOfText(const std::string& text, const RECT& part) {
    // Replaces what part 0 shows, so a caller that needs the editor's own text must read it first.
    SendMessageA(theEditor->statusbar.hwnd, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // Paints at once; otherwise the capture could still hold the previous text.
    UpdateWindow(theEditor->statusbar.hwnd);
    return inkColumns(part);
}
}  // namespace

TEST_F(Statusbar, AtTheDefaultWidthPartZerosTwoTextsDoNotOverlap) {
    SetWindowPos(frame(), nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER);
    pump();
    // The longest texts: a six-digit offset and the largest unsigned values.
    std::vector<uint8_t> data(0x110000, 0xFF);
    setBytes(data);
    // Sixteen bytes remain from this offset, so B, W and L are all shown, L as 4294967295 when
    // unsigned.
    theEditor->caretOffset = 0x10FFF0;
    theEditor->placeCaret(1);
    refresh();
    const std::string text = statusText(0);
    const size_t tabs = text.find("\t\t");
    ASSERT_NE(tabs, std::string::npos) << text;
    const RECT part = statusPartRect(0);
    // Each text is drawn alone, since ink from both at once could not be told apart where they
    // met.
    const std::vector<int> left = inkOfText(text.substr(0, tabs), part);
    // The tabs stay in this piece because they make the status bar align it to the right, where it
    // stands in the full text.
    const std::vector<int> right = inkOfText(text.substr(tabs), part);
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(right.empty());
    // Asks for at least three empty columns between the texts: with the left ink ending at 200,
    // the right may start at 204 but not at 203.
    EXPECT_LT(left.back() + 3, right.front()) << "part 0 is " << part.right - part.left << " px wide for \"" << text
                                              << "\"";
    // Measured with the font the bar draws with, the left text ends where
    // its ink ends.
    EXPECT_NEAR(part.left + statusTextWidth(text.substr(0, tabs)), left.back(), 6);
}

namespace {
// The text part `part` was given, without the tabs that align it; part 0's
// two texts with the four blanks the bar keeps between them at least.
std::string drawnText(std::string text) {
    const size_t tabs = text.find("\t\t");
    if (tabs != std::string::npos) text.replace(tabs, 2, "    ");
    text.erase(0, text.find_first_not_of('\t') == std::string::npos ? text.size() : text.find_first_not_of('\t'));
    return text;
}
// The mouse coming over the status bar, as Windows tells the frame (the
// bar's default handling of WM_SETCURSOR asks its parent first).
void hoverStatusbar() {
    SendMessageA(theFrame->hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(theEditor->statusbar.hwnd),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}
TTTOOLINFOA partTool(int part, char* text) {
    TTTOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = theEditor->statusbar.hwnd;
    tool.uId = UINT_PTR(part);
    tool.lpszText = text;
    return tool;
}
// What part's tool tip shows, read from the tool tip window (made by the
// hover if it is not there yet).
std::string tipText(int part) {
    hoverStatusbar();
    HWND tip = theEditor->statusTips.window();
    if (!tip) return "(no tool tip window)";
    char text[512] = {};
    TTTOOLINFOA tool = partTool(part, text);
    SendMessageA(tip, TTM_GETTEXTA, sizeof(text), reinterpret_cast<LPARAM>(&tool));
    return text;
}
}  // namespace

// At 640 and 800 pixels and at the default width (the frame's 640 of the
// options), in the states with the longest texts, each part's text as the
// bar draws it fits its rectangle (measured with the bar's own font), and
// the part's tool tip holds the whole text.
TEST_F(Statusbar, EveryPartReadsWholeAt640And800AndTheDefaultWidth) {
    const int defaultWidth = int(CHexWindow().windowWidth);
    std::vector<uint8_t> data(0x110000, 0xFF);
    setBytes(data);
    struct State {
        const char* what;
        std::function<void()> apply;
    };
    const State states[] = {
        {"the caret on a byte of a 1 MiB file", [] { theEditor->caretOffset = 0x10FFF0; theEditor->placeCaret(1); }},
        {"a selection", [] { theEditor->setSelection(0x0FFFF0, 0x10FFEF); }},
        {"the caret at the end",
         [] {
             theEditor->selectionActive = 0;
             theEditor->caretOffset = 0x110000;
             theEditor->placeCaret(1);
         }},
    };
    for (int width : {640, 800, defaultWidth}) {
        SetWindowPos(frame(), nullptr, 0, 0, width, 480, SWP_NOMOVE | SWP_NOZORDER);
        pump();
        for (const State& state : states) {
            state.apply();
            refresh();
            for (int part = 0; part < 3; ++part) {
                const RECT r = statusPartRect(part);
                const std::string text = drawnText(statusText(part));
                int room = r.right - r.left - 6;  // the part's own borders
                if (part == 2) room -= GetSystemMetrics(SM_CXVSCROLL);  // the size grip
                EXPECT_LE(statusTextWidth(text), room)
                    << "width " << width << ", " << state.what << ": part " << part << " \"" << text << "\"";
                // The tool tip holds the whole text, also where the part shortened it.
                const std::string tip = tipText(part);
                EXPECT_GE(tip.size(), text.size()) << "tip \"" << tip << "\" for \"" << text << "\"";
            }
        }
    }
    EXPECT_EQ(tipText(1), "File Size: 1.114.112 Bytes; M = 0");
}

// The parts' tool tips are made when the mouse first comes over the bar, not
// with the bar; then there is one tool per part over the part's rectangle,
// holding its whole text, and the tools follow the parts when the frame
// changes its width and the texts when they change.
TEST_F(Statusbar, ToolTipsAreMadeAtTheFirstHoverOverEachPart) {
    setBytes(std::vector<uint8_t>(5, 0x41));
    refresh();
    EXPECT_EQ(theEditor->statusTips.window(), nullptr) << "made with the bar";
    hoverStatusbar();
    HWND tip = theEditor->statusTips.window();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(GetWindow(tip, GW_OWNER), frame()) << "owned by the bar's frame, gone with it";
    ASSERT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 3);
    hoverStatusbar();
    EXPECT_EQ(theEditor->statusTips.window(), tip) << "made once";
    auto toolRectsMatchParts = [&](const char* when) {
        for (int part = 0; part < 3; ++part) {
            char text[512] = {};
            TTTOOLINFOA tool = partTool(part, text);
            ASSERT_TRUE(SendMessageA(tip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool))) << when << part;
            const RECT want = statusPartRect(part);
            EXPECT_TRUE(EqualRect(&tool.rect, &want)) << when << ": part " << part << " tool " << tool.rect.left << "-"
                                                      << tool.rect.right << ", part " << want.left << "-" << want.right;
        }
    };
    toolRectsMatchParts("at the hover");
    EXPECT_EQ(tipText(1), "File Size: 5 Bytes; M = 0");
    SetWindowPos(frame(), nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER);
    pump();
    refresh();
    toolRectsMatchParts("at 640 pixels");
    setBytes(std::vector<uint8_t>(1000, 0x41));
    refresh();
    EXPECT_EQ(tipText(1), "File Size: 1.000 Bytes; M = 0");
}
