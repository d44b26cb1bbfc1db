// The inspector under the Win32 runtime: the pane in the real frame (its
// cells against the reference table in both byte orders, at the end of the
// document and in read-only mode; following typing and undo; editing each
// row through its value editor; refusals; Copy All; F6; its place beside
// the view and its option); the character rows with the
// system's code pages (every byte a code page defines reads as its character
// and the character typed goes back to that byte), and the native tests'
// reference rows.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <commctrl.h>

#include "../reference/InspectorReference.h"
#include "base/Spans.h"
#include "harness/Clipboard.h"
#include "harness/Harness.h"
#include "harness/PopupMenus.h"
#include "shell/CommandTable.h"
#include "tools/InspectorCodePages.h"
#include "tools/InspectorPane.h"
#include "tools/InspectorValues.h"

using namespace inspector;

TEST(InspectorCodePages, BytesAndCharactersBothWays) {
    for (bool oem : {false, true}) {
        SCOPED_TRACE(oem ? "OEM" : "ANSI");
        Settings s;
        s.ansi = systemCodePage(false);
        s.oem = systemCodePage(true);
        const CodePage& page = oem ? s.oem : s.ansi;
        const Row row = oem ? Row::Oem : Row::Ansi;
        int defined = 0;
        for (unsigned b = 0; b < 256; ++b) {
            const uint32_t c = page(uint8_t(b));
            if (b < 0x80) {
                EXPECT_EQ(c, b);  // both pages hold ASCII
            }
            if (c == kNoCharacter) continue;
            ++defined;
            // The first byte of the page for the character: a page may give
            // one character to two bytes.
            unsigned first = 0;
            while (page(uint8_t(first)) != c) ++first;
            uint8_t byte = uint8_t(b);
            Value v = decodeRow(row, &byte, 1, s);
            char typed[16];
            std::snprintf(typed, sizeof typed, "U+%04X", unsigned(c));
            EXPECT_EQ(v.text.compare(0, std::strlen(typed), typed), 0) << v.text;
            Encoded e = encodeRow(row, v.text, s);
            ASSERT_TRUE(e.ok) << e.message;
            EXPECT_EQ(e.bytes, std::vector<uint8_t>{uint8_t(first)});
        }
        EXPECT_GE(defined, 128);
        std::printf("%s code page %u: %d bytes defined\n", oem ? "OEM" : "ANSI", oem ? GetOEMCP() : GetACP(), defined);
        if ((oem ? GetOEMCP() : GetACP()) == 1252) {
            EXPECT_EQ(page(0x80), 0x20ACu);
            EXPECT_EQ(page(0xE9), 0xE9u);
        }
        if (oem && GetOEMCP() == 437) {
            EXPECT_EQ(page(0x82), 0xE9u);
            EXPECT_EQ(page(0xDB), 0x2588u);
        }
    }
}

// The reference table of the native tests under the Win32 runtime, whose
// printf and strtod make the float and date texts here.
TEST(InspectorCodePages, ReferenceRowsUnderWin32) {
    int checked = 0;
    for (const auto& c : inspector_reference::kCases) {
        CMemorySpans spans(c.document, 16, 5);
        Settings s;
        s.order = c.order;
        Value v = readRows(spans, c.offset, s)[size_t(c.row)];
        EXPECT_EQ(v.text, c.text) << rowName(c.row) << " at " << c.offset;
        if (v.available && v.text != "invalid" && v.text != "out of range" && v.text != "NaN") {
            Encoded e = encodeRow(c.row, v.text, s);
            ASSERT_TRUE(e.ok) << v.text << ": " << e.message;
            EXPECT_EQ(e.bytes, std::vector<uint8_t>(c.document + c.offset, c.document + c.offset + v.length));
        }
        ++checked;
    }
    EXPECT_GT(checked, 200);
    Settings s;
    EXPECT_FALSE(encodeRow(Row::Float32, "1e39", s).ok);
    EXPECT_FALSE(encodeRow(Row::Float32, "1e-50", s).ok);
    EXPECT_TRUE(encodeRow(Row::Float32, "1e-45", s).ok);
    EXPECT_FALSE(encodeRow(Row::Float64, "1e400", s).ok);
}

// ---- the pane in the real frame ----

namespace {

using harness::Ctrl;
using harness::Shift;

class InspectorPane : public harness::EditorTest {
protected:
    void SetUp() override {
        harness::EditorTest::SetUp();
        if (!theEditor->inspector) key('E', Ctrl | Shift);
        ASSERT_TRUE(theEditor->inspector);
    }
    CInspectorPane& pane() { return *theEditor->inspector; }
    // The text the list shows in a row's value cell.
    std::string cell(Row row) {
        wchar_t text[256] = {};
        LVITEMW item = {};
        item.iSubItem = 1;
        item.pszText = text;
        item.cchTextMax = 256;
        SendMessageW(pane().list(), LVM_GETITEMTEXTW, WPARAM(row), LPARAM(&item));
        char utf8[768] = {};
        WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof(utf8), nullptr, nullptr);
        return utf8;
    }
    void caretTo(uint64_t pos) {
        theEditor->tools().setCaret(pos, false);
        theEditor->redraw();  // the pane follows after the view's paint
        pump();
    }
    void clickOrder(ByteOrder order) {
        HWND button = GetDlgItem(pane().window(),
                                 order == ByteOrder::Intel ? IDC_INSPECTOR_INTEL : IDC_INSPECTOR_MOTOROLA);
        SendMessageA(button, BM_CLICK, 0, 0);
        pump();
    }
    void selectRow(Row row) {
        ListView_SetItemState(pane().list(), int(row), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // Edits a row as a user does: F6 into the pane, the row chosen, F2, the
    // text typed into the editor, Enter.
    void editRow(Row row, const std::string& text) {
        key(VK_F6);
        ASSERT_EQ(GetFocus(), pane().list());
        selectRow(row);
        keyTo(pane().list(), VK_F2);
        ASSERT_TRUE(pane().editing());
        ASSERT_EQ(GetFocus(), pane().valueEditor());
        SetWindowTextW(pane().valueEditor(), wide(text).c_str());
        keyTo(pane().valueEditor(), VK_RETURN);
    }
    static std::wstring wide(const std::string& utf8) {
        wchar_t out[256] = {};
        MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, out, 256);
        return out;
    }
};

TEST_F(InspectorPane, CellsShowTheReferenceRowsInBothOrdersAtTheEndAndReadOnly) {
    int checked = 0;
    for (bool readOnly : {false, true}) {
        for (const auto& c : inspector_reference::kCases) {
            setBytes(std::vector<uint8_t>(c.document, c.document + 16));
            theEditor->readOnly = readOnly ? 1 : 0;
            clickOrder(c.order);
            caretTo(c.offset);
            ASSERT_EQ(pane().order(), c.order);
            EXPECT_EQ(cell(c.row), c.text) << rowName(c.row) << " at " << c.offset << (readOnly ? " read-only" : "");
            ++checked;
        }
    }
    EXPECT_GT(checked, 400);
    // On the end slot every row is past the end.
    caretTo(16);
    for (size_t r = 0; r < kRowCount; ++r) EXPECT_EQ(cell(Row(r)), kPastTheEnd) << rowName(Row(r));
    theEditor->readOnly = 0;
}

TEST_F(InspectorPane, FollowsTheBinaryModeTypingAndUndo) {
    setBytes({0x01, 0x02, 0x03, 0x04});
    caretTo(0);
    theEditor->binaryMode = 1;  // Intel
    theEditor->redraw();
    pump();
    EXPECT_EQ(cell(Row::UInt16), "513");
    theEditor->binaryMode = 0;  // Motorola
    theEditor->redraw();
    pump();
    EXPECT_EQ(pane().order(), ByteOrder::Motorola);
    EXPECT_EQ(cell(Row::UInt16), "258");
    clickOrder(ByteOrder::Intel);  // the pane's own switch, the mode kept
    EXPECT_EQ(theEditor->binaryMode, 0u);
    EXPECT_EQ(cell(Row::UInt16), "513");
    theEditor->binaryMode = 1;

    // Typing (overwrite, hex column) changes the byte and moves the caret.
    theEditor->overwriteMode = 1;
    theEditor->caretInCharColumn = 0;
    focus();
    type("ff");
    EXPECT_EQ(bytes()[0], 0xFF);
    caretTo(0);
    EXPECT_EQ(cell(Row::UInt8), "255");
    key('Z', Ctrl);
    EXPECT_EQ(bytes()[0], 0x01);
    EXPECT_EQ(cell(Row::UInt8), "1");  // the change notice, the caret unmoved
}

// A value typed for each editable row, the bytes it writes (Intel order)
// and the row's text afterwards.
struct EditCase {
    Row row;
    const char* typed;
    std::vector<uint8_t> bytes;
};

TEST_F(InspectorPane, EachRowWritesAtTheCaretAsOneUndoStep) {
    const EditCase cases[] = {
        {Row::Int8, "-2", {0xFE}},
        {Row::UInt8, "200", {0xC8}},
        {Row::Int16, "-2", {0xFE, 0xFF}},
        {Row::UInt16, "0x1234", {0x34, 0x12}},
        {Row::Int32, "-1", {0xFF, 0xFF, 0xFF, 0xFF}},
        {Row::UInt32, "305419896", {0x78, 0x56, 0x34, 0x12}},
        {Row::Int64, "-2", {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {Row::UInt64, "0x0102030405060708", {8, 7, 6, 5, 4, 3, 2, 1}},
        {Row::Float32, "1.5", {0x00, 0x00, 0xC0, 0x3F}},
        {Row::Float64, "-2", {0, 0, 0, 0, 0, 0, 0x00, 0xC0}},
        {Row::Bits, "10100101", {0xA5}},
        {Row::Ansi, "A", {0x41}},
        {Row::Oem, "z", {0x7A}},
        {Row::Utf8, "U+20AC", {0xE2, 0x82, 0xAC}},
        {Row::Utf16, "U+1F600", {0x3D, 0xD8, 0x00, 0xDE}},
        {Row::DosDateTime, "2020-01-02 03:04:06", {0x83, 0x18, 0x22, 0x50}},
        {Row::UnixTime32, "2001-09-09 01:46:40", {0x00, 0xCA, 0x9A, 0x3B}},
        {Row::UnixTime64, "1970-01-01 00:00:01", {1, 0, 0, 0, 0, 0, 0, 0}},
        {Row::FileTime, "1601-01-01 00:00:00.0000001", {1, 0, 0, 0, 0, 0, 0, 0}},
        {Row::Guid, "{00112233-4455-6677-8899-AABBCCDDEEFF}",
         {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}},
    };
    ASSERT_EQ(sizeof(cases) / sizeof(cases[0]), kRowCount);
    const std::vector<uint8_t> start = harness::pattern(24, 7);
    for (bool insertMode : {false, true}) {
        for (const EditCase& c : cases) {
            SCOPED_TRACE(rowName(c.row));
            setBytes(start);
            theEditor->overwriteMode = insertMode ? 0 : 1;  // the pane overwrites in either mode
            clickOrder(ByteOrder::Intel);
            caretTo(3);
            ASSERT_NO_FATAL_FAILURE(editRow(c.row, c.typed));
            EXPECT_FALSE(pane().editing());
            std::vector<uint8_t> expected = start;
            std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + 3);
            EXPECT_EQ(bytes(), expected);
            EXPECT_TRUE(theEditor->document.modified);
            EXPECT_EQ(theEditor->caretOffset, 3);
            key(VK_F6);  // back to the view, where Ctrl+Z undoes the whole value
            key('Z', Ctrl);
            EXPECT_EQ(bytes(), start);
        }
    }
    theEditor->overwriteMode = 1;
}

TEST_F(InspectorPane, RefusalsChangeNothing) {
    const std::vector<uint8_t> start = {0x10, 0x20, 0x30};
    struct Refused {
        Row row;
        const char* typed;
        uint64_t caret;
    };
    const Refused cases[] = {
        {Row::UInt8, "256", 0},  {Row::Int8, "-129", 0},   {Row::UInt16, "-1", 0},
        {Row::Int32, "12", 0},   {Row::Float64, "1", 0},   {Row::Bits, "1010", 0},
        {Row::UInt16, "x", 0},   {Row::Guid, "{0}", 0},    {Row::UInt8, "1", 3},
        {Row::DosDateTime, "2020-01-02 03:04:05", 0},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(std::string(rowName(c.row)) + " " + c.typed);
        setBytes(start);
        caretTo(c.caret);
        harness::Dialog& box = answer.next(IDOK);
        ASSERT_NO_FATAL_FAILURE(editRow(c.row, c.typed));
        EXPECT_TRUE(box.seen);
        EXPECT_EQ(box.icon, "error");
        EXPECT_FALSE(box.text.empty());
        EXPECT_EQ(bytes(), start);
        EXPECT_FALSE(theEditor->document.modified);
        EXPECT_FALSE(theEditor->document.canUndo());
        // The value editor stays open with the text for another try.
        EXPECT_TRUE(pane().editing());
        keyTo(pane().valueEditor(), VK_ESCAPE);
        EXPECT_FALSE(pane().editing());
    }
    // Read-only mode refuses before anything is typed, and writes nothing.
    setBytes(start);
    caretTo(0);
    theEditor->readOnly = 1;
    harness::Dialog& box = answer.next(IDOK);
    key(VK_F6);
    keyTo(pane().list(), VK_F2);
    EXPECT_TRUE(box.seen);
    EXPECT_NE(box.text.find("Readonly"), std::string::npos) << box.text;
    EXPECT_FALSE(pane().editing());
    harness::Dialog& again = answer.next(IDOK);
    EXPECT_FALSE(pane().write(Row::UInt8, "1"));
    EXPECT_TRUE(again.seen);
    EXPECT_EQ(bytes(), start);
    theEditor->readOnly = 0;
}

TEST_F(InspectorPane, CopyAllByCtrlCAndTheContextMenu) {
    setBytes({0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48});
    caretTo(0);
    key(VK_F6);
    ASSERT_TRUE(harness::emptyClipboard(frame()));
    keyTo(pane().list(), 'C', Ctrl);
    std::string text = harness::clipboardText(frame());
    std::string expected;
    for (size_t r = 0; r < kRowCount; ++r) expected += std::string(rowName(Row(r))) + "\t" + cell(Row(r)) + "\r\n";
    EXPECT_EQ(text, expected);
    EXPECT_NE(text.find("uint32\t1145258561\r\n"), std::string::npos);
    // The view's bytes stayed where they were: Ctrl+C in the pane is no Copy.
    EXPECT_EQ(bytes().size(), 8u);

    ASSERT_TRUE(harness::emptyClipboard(frame()));
    harness::PopupMenuWatcher menus;
    harness::PopupMenuRecord& menu = menus.next(harness::PopupMenuWatcher::choose('A'));
    SendMessageA(pane().list(), WM_CONTEXTMENU, WPARAM(pane().list()), LPARAM(-1));
    pump();
    EXPECT_TRUE(menu.seen);
    EXPECT_TRUE(menu.enabled(IDM_INSPECTOR_COPY_ALL));
    EXPECT_EQ(harness::clipboardText(frame()), expected);
}

TEST_F(InspectorPane, F6MovesTheFocusAndTheViewMakesRoom) {
    setClientSize(900, 500);
    focus();
    key(VK_F6);
    EXPECT_EQ(GetFocus(), pane().list());
    keyTo(pane().list(), VK_F6);
    EXPECT_EQ(GetFocus(), frame());

    // The pane is at the client's right edge, the scroll bar left of it.
    RECT client, paneRect, bar;
    GetClientRect(frame(), &client);
    GetWindowRect(pane().window(), &paneRect);
    GetWindowRect(theEditor->scrollbar.hwnd, &bar);
    MapWindowPoints(nullptr, frame(), reinterpret_cast<POINT*>(&paneRect), 2);
    MapWindowPoints(nullptr, frame(), reinterpret_cast<POINT*>(&bar), 2);
    EXPECT_EQ(paneRect.right, client.right);
    EXPECT_GT(paneRect.right - paneRect.left, 100);
    EXPECT_EQ(bar.right, paneRect.left);
    EXPECT_TRUE(IsWindowVisible(pane().window()));

    // Ctrl+Shift+E hides it (remembered); the view has the whole width again.
    key('E', Ctrl | Shift);
    EXPECT_FALSE(theEditor->inspector);
    EXPECT_EQ(theEditor->inspectorVisible, 0u);
    GetWindowRect(theEditor->scrollbar.hwnd, &bar);
    MapWindowPoints(nullptr, frame(), reinterpret_cast<POINT*>(&bar), 2);
    EXPECT_EQ(bar.right, client.right);
    key('E', Ctrl | Shift);
    EXPECT_TRUE(theEditor->inspector);
    EXPECT_EQ(theEditor->inspectorVisible, 1u);
}

}  // namespace
