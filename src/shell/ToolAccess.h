// The editor as its tools see it (tools/EditorAccess.h): a thin adapter
// over the editor's fields and view calls, made once with the editor.
#pragma once

#include "tools/EditorAccess.h"

// Lets tools work on the editor through the EditorAccess interface, without knowing the window
// class. The adapter stores nothing but a reference to its editor, so a forward declaration is
// enough here and tools share the editor's live state.
class CHexWindow;

class CToolAccess final : public EditorAccess {
public:
    explicit CToolAccess(CHexWindow& e) : editor(e) {}
    CToolAccess(const CToolAccess&) = delete;
    CToolAccess& operator=(const CToolAccess&) = delete;

    CDocument& document() override;
    HWND owner() const override;
    bool readOnly() const override;
    ToolOptions options() const override;
    OperationState& operation() override;

    uint64_t caret() const override;
    bool caretOnLowDigit() const override;
    void setCaret(uint64_t pos, bool lowNibble) override;
    void showCaret() override;
    bool selectionEnds(SelectionEnds* ends) const override;
    void select(uint64_t anchor, uint64_t end) override;
    void clearSelection() override;

    void refresh() override;
    void markModified() override;
    unsigned bookmarkCount() const override;
    const Bookmark& bookmark(unsigned index) const override;
    BookmarkError addBookmark(uint64_t offset, const char* name) override;
    bool removeBookmark(long index) override;

    unsigned dpi() const override;
    void dockBelow(HWND pane, int height) override;
    // Null closes the view. False comes back only when a view was needed and could not be made.
    bool showBeside(const CSpanReader* other) override;

    SearchChoices& searchChoices() override;
    void runCommand(unsigned id) override;

private:
    // Bound once in the constructor and not owned: the editor must outlive this adapter.
    CHexWindow& editor;
};
