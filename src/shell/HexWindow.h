// The editor object: the one place that holds the document, the caret and
// selection, the view's geometry, the child windows, the options, the
// bookmarks and the recent-file list. Every handler works on its fields.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "document/Document.h"
#include "base/Constants.h"
#include "settings/OptionTable.h"
#include "base/Module.h"
#include "base/Owners.h"
#include "base/Progress.h"
#include "shell/StatusTips.h"
#include "shell/FileWatch.h"
#include "shell/ToolAccess.h"
#include "tools/BookmarkList.h"
#include "tools/SearchChoices.h"
#include "view/ViewMath.h"

class CInspectorPane;

class CWindow {
public:
    CWindow() = default;
    ~CWindow();
    VELMOR_NO_COPY(CWindow);
    // Registers the frame class and creates the frame window (sends WM_CREATE),
    // hidden, at x, y with the outer size cx, cy (as setPlacement places it).
    int create(int iconId, WNDPROC proc, int menuId, int x, int y, int cx, int cy);
    void destroy();
    // Places the frame at x, y with the outer size cx, cy; nothing moves
    // when it is there already.
    void setPlacement(int x, int y, int cx, int cy);
    RECT clientRect() const;

    HWND hwnd = nullptr;
};

class CHexWindow : public OptionFields {
public:
    CHexWindow();
    ~CHexWindow();
    VELMOR_NO_COPY(CHexWindow);

    // Message routing (shell/HexWindow.cpp).
    LRESULT handleMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // Frame (shell/Frame.cpp).
    void onCreate(HWND frame);
    void onClose();
    void fatalError(const char* text);
    void showAbout();

    // Commands and menus (shell/Commands.cpp).
    void onCommand(WPARAM wParam);
    void executeCommand(unsigned id);
    void onInitMenuPopup(HMENU menu, LPARAM position);
    // Opens the clipboard and counts its formats (a round trip to the
    // system, under Wine one to the X server); remembers what it saw.
    int isClipboardEmpty();
    // The same answer without opening the clipboard again while its
    // sequence number is still the one of the last successful look.
    int isClipboardEmptyAsLastSeen();
    void gotoBookmark(unsigned index);
    void showHelp();

    // Status bar, title, toolbar (shell/Statusbar.cpp, shell/Title.cpp).
    // Composes the three parts and gives the bar those that changed.
    void updateStatusbar();
    void onNotify(NMHDR* header);
    void onStatusbarClick(int left);
    void setTitle(const char* path);
    void markModified();
    void clearModified();
    // reuseClipboardLook: Paste follows isClipboardEmptyAsLastSeen (for a
    // typed character, which cannot change the clipboard).
    void updateToolbarButtons(bool reuseClipboardLook = false);

    // Context menu and dropped files (shell/ContextMenu.cpp).
    // The screen point of WM_CONTEXTMENU; fromKeyboard for its position -1.
    void onContextMenu(int x, int y, bool fromKeyboard);
    void onDropFiles(HDROP drop);

    // Loading (document/Loading.cpp).
    // Loads the file (or with partial the block of length bytes at offset)
    // as the document; name is copied first, so any buffer will do.
    void loadFile(const char* name, uint64_t offset, uint64_t length, int partial);
    void addRecentFile();
    int askOpenLinkTarget(HWND owner, char* name);
    void reopenRecentFile(unsigned index);
    void openFileCommand();
    void openPartiallyCommand();

    // Saving and the document's life (document/Saving.cpp).
    void saveFile(const char* name);
    int saveFileAs();
    int askSaveChanges();
    void resetDocument();
    void clearDocument();  // resetDocument without the refresh of the view
    int writeWholeFile(const char* target);
    int writeBlockBack(const char* target);

    // Layout and scrolling (view/Layout.cpp).
    // Measures the view font: after the font size or the character set changed.
    void measureFont();
    // Bytes per line, the character column and the bars for the client size:
    // after the frame's size or the bars' visibility changed.
    void layoutColumns();
    // The scroll bar's range and page, and the top row: after the document's
    // length changed.
    void updateScrollRange();
    // Columns and scroll range, then the caret and the status bar (no font
    // measuring): after loading, clearing or resizing.
    void updateLayout();
    // Call after changing any view option (fontPointSize, characterSet,
    // colours, bytesPerLine, autoAdjustBpl, toolbarVisible, statusbarVisible,
    // ...): shows or hides the bars, measures the font, lays the view out,
    // makes the caret again (when the view has the focus; otherwise the
    // focus's return makes it) and marks the view for one repaint, which the
    // caller's redraw or paintPending gives, or the focus's return. The
    // option dialogs call this at their OK, before they end, so that the
    // paint on the focus's return already shows the new settings.
    void applyViewOptions();
    unsigned short visibleLines();
    // The rows on the scroll bar, and the top row set through them (clamped
    // to the last top row; the bar shows it).
    view::ScrollMap scrollMap();
    void setTopRow(int64_t row);
    // Hex digits of the offset column for the last offset shown.
    unsigned offsetColumnDigits() const;
    void scrollView(unsigned code);
    void onMouseWheel(WPARAM wParam);
    void onAutoScrollTimer();

    // Painting (view/Paint.cpp).
    void onPaint();
    // One row into dc, which holds the view font and its colour; the brushes
    // are made once per paint (null when there is no selection or no bookmark).
    int drawRow(HDC dc, unsigned row, HBRUSH selectionBrush, HBRUSH bookmarkBrush);
    // The whole view painted now.
    void redraw();
    // The whole view painted at the next chance: the next redraw or
    // paintPending, the focus's return, or the message loop.
    void invalidate();
    // Paints now what is waiting to be painted, and nothing when nothing is
    // (a repaint on the focus's return has done it already).
    void paintPending();

    // Caret, selection, mouse (view/Caret.cpp).
    // The caret made again (at the cell size, when there is no selection)
    // and the view repainted: on the focus's return, or a selection dropped.
    void restoreCaret();
    // Only the caret part of restoreCaret.
    void makeCaret();
    void placeCaret(int scrollIntoView);
    void setSelection(uint64_t anchor, uint64_t end);
    void clearSelection();
    void onLButtonDown(unsigned x, unsigned y);
    void onMouseMove(WPARAM keys, unsigned x, unsigned y);
    void onLButtonUp();

    // Keyboard (view/Keyboard.cpp).
    void onChar(unsigned ch);
    bool typeCharacter(unsigned ch, int digit);
    void moveCaret(unsigned id);
    void moveSelection(unsigned id);
    void backspace();

    // The tools' view of the editor (tools/EditorAccess.h).
    EditorAccess& tools() { return toolAccess; }

    // Following the document (shell/DocumentChanges.cpp): every change marks
    // the title modified, lays the offset column and the scroll bar out
    // again when the size changed, and marks the view (with its status bar)
    // and the toolbar stale. No handler does any of this by hand.
    void onDocumentChange(const DocumentChange& change);
    // What the changes left stale, given once at the end of the input that
    // made them (a command, a typed character, a status bar click): the
    // toolbar's states and one repaint of the view and the status bar.
    // reuseClipboardLook as for updateToolbarButtons.
    void showDocumentChanges(bool reuseClipboardLook = true);
    // While one exists the document's changes are not followed: a load or a
    // new document replaces the bytes whole and refreshes the view once.
    class QuietDocument {
    public:
        explicit QuietDocument(CHexWindow& e) : editor(e) { ++editor.documentQuiet; }
        ~QuietDocument() { --editor.documentQuiet; }
        VELMOR_NO_COPY(QuietDocument);

    private:
        CHexWindow& editor;
    };

    // Undo and redo (shell/UndoCommands.cpp).
    void undoLastChange(bool redo);
    void reportUnrecordedChange();
    // Bounds the history by the address space left now (at start, after a
    // load, New and Close): see CPieceHistory::limitFor.
    void fitHistoryLimit();

    // A new DPI for the window (shell/DpiChange.cpp): fonts, bars and the
    // view follow it; the frame takes the suggested rectangle when given.
    void onDpiChanged(unsigned newDpi, const RECT* suggested);

    // Options (settings/Options.cpp).
    void loadOptions();
    void saveOptions();

    // Convenience predicates used by guards and menus.
    bool documentEmpty() const { return document.getSize() <= 1; }
    bool caretOnByte() const { return uint64_t(caretOffset) < document.getSize() - 1; }
    bool untitled() const;
    // A selection with both ends set (not just the button held down in the view).
    bool hasSelectionEnds() const {
        return selectionActive && selectionAnchor != kNoAnchor && selectionEnd != kNoOffset;
    }

    // ---- fields (the persisted options are in OptionFields) ----
    uint32_t backBufferStale;
    CGdiObject<HBITMAP> backBitmap;  // the view painted off screen, kept selected into backDC
    CMemoryDC backDC;                // holds backBitmap and viewFont: goes before them
    CViewFont viewFont;
    unsigned dpi;                    // the window's DPI: the view font, the bars' pictures and font
    CGdiObject<HFONT> statusbarFont;  // the status bar's font at a DPI other than the system's
    HWND hwnd;
    CToolbar toolbar;
    CScrollbar scrollbar;
    CStatusbar statusbar;
    CStatusTips statusTips;  // the parts' whole texts, its window made at the first hover
    uint8_t caretInCharColumn;
    uint16_t charWidth;
    uint16_t lineHeight;
    uint16_t hexColumnX;
    uint16_t hexCellWidth;
    uint16_t charColumnX;
    uint64_t topOffset;  // the first byte of the top row
    uint16_t autoScrollY;
    uint32_t autoScrollTimerOn;
    uint32_t readOnly;
    char recentFiles[kRecentMax][kPathSize];
    uint32_t fontStale;
    uint32_t caretLowNibble;
    uint32_t selectionActive;
    uint32_t showFileOffsets;
    int64_t caretOffset;
    CDocument document;
    uint64_t selectionAnchor;
    int64_t selectionEnd;
    uint32_t overwriteMode;
    Bookmark bookmarks[kBookmarkMax];
    uint16_t bookmarkCount;
    // The remembered choices of Find, Replace and Goto Offset.
    SearchChoices searchChoices;

    // What the status bar's parts show now (set only by updateStatusbar and
    // at the bar's creation), so that unchanged parts are not given again.
    std::string statusTexts[3];
    // The full texts those were fitted from, and the bar's width then: the
    // parts are fitted again only when one of them changes.
    std::string statusFullTexts[3];
    int statusFitWidth = -1;

    // The long operation running (loading, a move, an export, ...): the
    // frame takes no input while it is busy; Cancel is requested here.
    OperationState operation;
    // The watch over the document's file for changes made outside Velmor.
    COutsideWatch outsideWatch;
    // Where the last typed character left the history and the caret: typing
    // on from there joins that undo step (view/Keyboard.cpp).
    uint32_t typingRunSerial = 0;
    uint64_t typingRunCaret = 0;
    // The clipboard's sequence number at the last look that could open it
    // (0: none yet) and whether it was empty then.
    DWORD clipboardSeenSequence = 0;
    int clipboardSeenEmpty = 1;
    // QuietDocument scopes open now.
    uint32_t documentQuiet = 0;
    // A change since the toolbar's states were last given.
    bool toolbarStale = false;
    CToolAccess toolAccess{*this};
    // The data inspector pane at the view's right while it is shown
    // (shell/Panes.h).
    std::unique_ptr<CInspectorPane> inspector;

    // Find All's pane docked below the view and Compare's second view beside
    // it: child windows of the frame, placed by view/Layout.cpp (null when
    // not shown).
    HWND paneBelow = nullptr;
    int paneBelowHeight = 0;
    HWND paneBeside = nullptr;
    // The other file's bytes while a Compare is open: the view colours the
    // bytes that differ from them.
    const CSpanReader* compareWith = nullptr;
    // Makes Compare's second view (view/CompareWindow.cpp); nullptr when it
    // could not be made. Destroyed, it clears paneBeside and compareWith.
    HWND makeCompareView();
    // The view's part of the client area: below the toolbar, above the
    // status bar and the pane below, left of the second view (Layout.cpp).
    RECT viewArea() const;
};

extern CHexWindow* theEditor;
extern CWindow* theFrame;

LRESULT CALLBACK windowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
