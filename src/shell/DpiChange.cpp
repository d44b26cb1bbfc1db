// Following the window's DPI: the toolbar's pictures, the status bar's font
// and the view's font and geometry (the columns, the caret and the rows are
// laid out in character cells of the view font, so they follow the font).
#include <windows.h>
#include <commctrl.h>

#include "base/Dpi.h"
#include "resources/resource.h"
#include "shell/DpiChange.h"
#include "shell/HexWindow.h"

namespace {

constexpr int kToolbarPictures = 12;
constexpr int kPictureSize = 16;         // pixels at 96 DPI
constexpr COLORREF kPictureBackground = RGB(192, 192, 192);  // light grey: the button face

// The strip of pictures scaled to `size` pixels a picture. Each pixel of the
// drawn 16-pixel art becomes a block of whole pixels (nearest neighbour), so
// edges stay sharp at 150 % and 200 %; smoothing would blend the background
// into the outlines and leave grey fringes around the mask.
HBITMAP scaledStrip(int size) {
    CGdiObject<HBITMAP> strip(static_cast<HBITMAP>(
        LoadImageA(theInstance, MAKEINTRESOURCEA(IDB_TOOLBAR), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!strip.get()) return nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP scaled = CreateCompatibleBitmap(screen, kToolbarPictures * size, size);
    HDC from = CreateCompatibleDC(screen), to = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldFrom = SelectObject(from, strip.get()), oldTo = SelectObject(to, scaled);
    SetStretchBltMode(to, COLORONCOLOR);
    StretchBlt(to, 0, 0, kToolbarPictures * size, size, from, 0, 0, kToolbarPictures * kPictureSize, kPictureSize,
               SRCCOPY);
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    return scaled;
}

}  // namespace

// At 96 DPI the toolbar keeps the strip CreateToolbarEx gave it (nothing is
// made at start); at any other DPI, or back at 96 after a change, it gets an
// image list of the scaled pictures and buttons to fit them.
void setToolbarPictures(CToolbar& toolbar, unsigned dpi) {
    if (!toolbar.hwnd || (dpi == kBaseDpi && !toolbar.images.get())) return;
    const int size = scaleToDpi(kPictureSize, dpi);
    CGdiObject<HBITMAP> strip(scaledStrip(size));
    HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, kToolbarPictures, 0);
    if (!strip.get() || !list) {
        if (list) ImageList_Destroy(list);
        return;
    }
    ImageList_AddMasked(list, strip.get(), kPictureBackground);
    SendMessageA(toolbar.hwnd, TB_SETBITMAPSIZE, 0, MAKELPARAM(size, size));
    SendMessageA(toolbar.hwnd, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
    toolbar.images.reset(list);  // after the toolbar let go of the older list
    SendMessageA(toolbar.hwnd, TB_SETBUTTONSIZE, 0, MAKELPARAM(scaleToDpi(16, dpi), scaleToDpi(17, dpi)));
    SendMessageA(toolbar.hwnd, TB_AUTOSIZE, 0, 0);
}

// The bar draws with the system's status font, made for the system's DPI:
// at another DPI it is given that font at the window's.
void setStatusbarFont(HWND bar, CGdiObject<HFONT>& owned, unsigned dpi, unsigned systemDpi) {
    if (!bar) return;
    HFONT font = nullptr;
    LOGFONTA logFont;
    if (dpi != systemDpi && statusFontForDpi(logFont, dpi)) font = CreateFontIndirectA(&logFont);
    if (!font && !owned.get()) return;  // the system's font, as the bar has it
    SendMessageA(bar, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    owned.reset(font);
}

unsigned systemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? unsigned(dpi) : kBaseDpi;
}

void CHexWindow::onDpiChanged(unsigned newDpi, const RECT* suggested) {
    if (newDpi == 0) return;
    dpi = newDpi;
    setToolbarPictures(toolbar, dpi);
    setStatusbarFont(statusbar.hwnd, statusbarFont, dpi, systemDpi());
    // The status bar's height follows its font; its parts are fitted anew
    // with its texts measured in it.
    if (statusbar.hwnd) SendMessageA(statusbar.hwnd, WM_SIZE, 0, 0);
    statusFitWidth = -1;
    if (suggested)
        SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    applyViewOptions();  // the view font at the new DPI, the layout, the caret and a repaint
}
