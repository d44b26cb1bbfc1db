// The data inspector pane: a child window docked at the right of the view,
// with an Intel/Motorola switch above a report list of the bytes at the
// caret read as each inspector row (InspectorValues.h). It follows the
// caret (follow(), after each paint of the view) and every change of the
// document (its change notice). A value cell is edited over the list (F2,
// Enter or a double click; Enter writes, Escape leaves it): the value's
// bytes overwrite those at the caret as one undo step. Its context menu and
// Ctrl+C put every row on the clipboard as "name<TAB>value" lines.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Owners.h"
#include "tools/InspectorValues.h"

class EditorAccess;

class CInspectorPane {
public:
    // changed: called after the pane wrote bytes (the shell repaints what
    // follows from it); resized(width): the splitter at the pane's left
    // edge asks for this width.
    CInspectorPane(EditorAccess& editor, HWND parent, std::function<void()> changed,
                   std::function<void(int)> resized);
    ~CInspectorPane();
    VELMOR_NO_COPY(CInspectorPane);

    HWND window() const { return pane; }
    HWND list() const { return listView; }
    bool created() const { return pane && listView; }
    void place(int x, int y, int width, int height);
    // Marks the rows for the list's next paint when the caret, the byte
    // order or the document changed since they were read.
    void follow();
    // The focus into the list.
    void focus();
    // True when w is the pane or one of its windows.
    bool contains(HWND w) const;
    // A key message for a window of the pane, before the frame's accelerator
    // table sees it. handled: the pane acted on it (F6, Ctrl+C, Enter, F2,
    // Escape); own: the key is the list's or the value editor's (navigation,
    // typing) and goes to it without the accelerators. Neither: the frame's
    // accelerators may take it (Ctrl+Z, Ctrl+S, F1, ...).
    enum class Key { Handled, Own, Frame };
    Key takeKey(const MSG& msg);

    inspector::ByteOrder order() const { return settings.order; }
    void setOrder(inspector::ByteOrder order);
    // The value shown for a row now, and every row as Copy All gives them.
    std::string value(inspector::Row row);
    std::string copyAllText();
    // Writes the value typed for row at the caret: false after a refusal
    // (its message shown; nothing changed).
    bool write(inspector::Row row, const std::string& text);
    // The value editor: opened over a row's value cell, and closed with
    // (commit) or without writing. Open while editing() holds.
    void beginEdit(int row);
    void endEdit(bool commit);
    bool editing() const { return editor_ != nullptr; }
    HWND valueEditor() const { return editor_; }

private:
    static LRESULT CALLBACK procedure(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam);
    void layout();
    // The rows read again for the caret when they are stale.
    void refreshRows();
    void copyAll();
    void showContextMenu(int x, int y, bool fromKeyboard);

    EditorAccess& editor;
    std::function<void()> changed;
    std::function<void(int)> resized;
    HWND pane = nullptr;
    HWND listView = nullptr;
    HWND intel = nullptr;
    HWND motorola = nullptr;
    HWND editor_ = nullptr;
    int editRow = -1;
    bool refusing = false;  // an error box of the value editor is up
    int listener = 0;

    inspector::Settings settings;
    int modeSeen = -1;          // the Binary Mode seen last (1 big endian); the order follows its changes
    bool stale = true;          // the document changed since the rows were shown
    uint64_t shownCaret = ~0ull;
    inspector::ByteOrder shownOrder = inspector::ByteOrder::Intel;
    std::vector<inspector::Value> rows;
    std::vector<std::wstring> names, values;  // what the list is given to show

    bool dragging = false;
    int dragStartX = 0, dragStartWidth = 0;
};
