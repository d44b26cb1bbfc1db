// The base of every modal dialog: the static procedure keeps the object in
// DWLP_USER and hands each message to a virtual handler. A dialog's OK
// validates through the window-free parsers; refuse() shows one error box,
// gives the field the focus and keeps the dialog open.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>

#include "base/Owners.h"

class CDialog {
public:
    CDialog() = default;
    virtual ~CDialog() = default;
    VELMOR_NO_COPY(CDialog);

    // Runs the dialog of the template modally; the result of end(), or -1
    // when the dialog could not be created.
    INT_PTR run(HWND owner, int templateId);

protected:
    // WM_INITDIALOG; return FALSE after setting the focus yourself.
    virtual BOOL onInit() { return TRUE; }
    // OK (IDOK or the templates' 1001); the default closes with 0.
    virtual void onOk() { end(0); }
    // Cancel, Escape and the close box; the default closes with -1.
    virtual void onCancel() { end(-1); }
    // Any other WM_COMMAND; true when handled.
    virtual bool onCommand(unsigned id, unsigned code) { return false; }
    // Every message before the handlers above; true (with *result set) when
    // handled, e.g. clipboard-viewer messages.
    virtual bool onMessage(UINT msg, WPARAM wParam, LPARAM lParam, INT_PTR* result) { return false; }

    void end(INT_PTR result) { EndDialog(dlg, result); }
    // Shows text in an error box owned by the dialog and closes it with -1.
    void fail(const char* text);
    HWND item(int field) const { return GetDlgItem(dlg, field); }
    // Shows text in an error box owned by the dialog and focuses the field.
    void refuse(int field, const char* text);
    // The field read by parseNumber (its own error boxes); on failure the
    // field gets the focus and kInvalidNumber comes back.
    uint32_t number(int field);
    // The same for an offset in a document of documentSize bytes (see
    // parsePosition); false after the box, with the field focused.
    bool position(int field, uint64_t documentSize, uint64_t* value);
    // The field's whole text, however long.
    std::string text(int field) const;
    void setText(int field, const char* value);
    bool checked(int button) const { return IsDlgButtonChecked(dlg, button) == BST_CHECKED; }
    void check(int button, bool on) { CheckDlgButton(dlg, button, on ? BST_CHECKED : BST_UNCHECKED); }
    void limitText(int field, unsigned characters) {
        SendDlgItemMessageA(dlg, field, EM_LIMITTEXT, characters, 0);
    }
    void focus(int field) { SetFocus(item(field)); }

    HWND dlg = nullptr;

private:
    static INT_PTR CALLBACK procedure(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
};

// Builds a T from args and runs it modally on the template; the result of
// CDialog::run. The one launcher of every dialog.
template <class T, class... Args>
INT_PTR runDialog(HWND owner, int templateId, Args&&... args) {
    T dialog(std::forward<Args>(args)...);
    return dialog.run(owner, templateId);
}
