#include "base/Dialog.h"

#include "base/HiddenOwner.h"
#include "base/LateLibraries.h"
#include "base/MessageBoxes.h"
#include "base/Module.h"
#include "base/NumberEntry.h"
#include "resources/resource.h"

INT_PTR CDialog::run(HWND owner, int templateId) {
    if (!late::loadRichEdit()) {
        showErrorBox(owner, "Could not load riched20.dll!");
        return -1;
    }
    showOwnerFirst(owner);
    return DialogBoxParamA(theInstance, MAKEINTRESOURCEA(templateId), owner, procedure,
                           reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CDialog::procedure(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    CDialog* self = nullptr;
    if (msg == WM_INITDIALOG) {
        self = reinterpret_cast<CDialog*>(lParam);
        SetWindowLongPtrA(dlg, DWLP_USER, lParam);
        self->dlg = dlg;
    } else {
        self = reinterpret_cast<CDialog*>(GetWindowLongPtrA(dlg, DWLP_USER));
    }
    if (!self) return FALSE;
    INT_PTR result = 0;
    if (self->onMessage(msg, wParam, lParam, &result)) return result;
    switch (msg) {
    case WM_INITDIALOG:
        return self->onInit();
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
        case IDC_OK:
            self->onOk();
            return TRUE;
        case IDCANCEL:
            self->onCancel();
            return TRUE;
        default:
            return self->onCommand(LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
        }
    default:
        return FALSE;
    }
}

void CDialog::fail(const char* text) {
    showErrorBox(dlg, text);
    end(-1);
}

void CDialog::refuse(int field, const char* text) {
    showErrorBox(dlg, text);
    focus(field);
}

uint32_t CDialog::number(int field) {
    std::string value = text(field);
    uint32_t n = parseNumber(value.c_str(), dlg);
    if (n == kInvalidNumber) focus(field);
    return n;
}

bool CDialog::position(int field, uint64_t documentSize, uint64_t* value) {
    if (parsePosition(text(field).c_str(), dlg, documentSize, value)) return true;
    focus(field);
    return false;
}

std::string CDialog::text(int field) const {
    HWND control = item(field);
    int length = control ? GetWindowTextLengthA(control) : 0;
    std::string value(size_t(length > 0 ? length : 0) + 1, '\0');
    if (length > 0) {
        int got = GetWindowTextA(control, &value[0], length + 1);
        value.resize(size_t(got > 0 ? got : 0));
    } else {
        value.clear();
    }
    return value;
}

void CDialog::setText(int field, const char* value) { SetDlgItemTextA(dlg, field, value); }
