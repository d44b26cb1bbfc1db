#include "base/HiddenOwner.h"

namespace {
HWND hiddenWindow = nullptr;
void (*showHidden)() = nullptr;
}  // namespace

CHiddenOwner::CHiddenOwner(HWND window, void (*show)()) {
    hiddenWindow = window;
    showHidden = show;
}

CHiddenOwner::~CHiddenOwner() {
    hiddenWindow = nullptr;
    showHidden = nullptr;
}

void showOwnerFirst(HWND owner) {
    if (!owner || owner != hiddenWindow || !showHidden) return;
    void (*show)() = showHidden;
    hiddenWindow = nullptr;  // once: showing it may itself lead here again
    showHidden = nullptr;
    show();
}
