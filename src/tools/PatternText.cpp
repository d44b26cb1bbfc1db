/*
 * Copies a dialog box's text into a malloc block and converts byte patterns between the ANSI code
 * page and UTF-16. The three readers set their output length to 0 before anything can fail, so
 * after a false return the length is 0 even where a buffer was already filled. Results are counted
 * by that length, and narrowPattern runs its candidate back through widenPattern before accepting
 * it.
 */
#include "tools/PatternText.h"

#include <climits>
#include <cstring>

bool readFieldText(HWND dlg, int id, FieldText* out) {
    HWND control = GetDlgItem(dlg, id);
    int n = control ? GetWindowTextLengthA(control) : 0;
    if (n < 0) n = 0;
    // The extra byte holds the terminator, so an empty box still gets a block and a null pointer
    // means only that malloc failed.
    out->text.reset(static_cast<char*>(std::malloc(size_t(n) + 1)));
    out->length = 0;
    if (!out->text) return false;
    // The length asked for may be more than the text holds (double-byte
    // code pages): the count that comes back is what counts.
    int got = n ? GetWindowTextA(control, out->text.get(), n + 1) : 0;
    out->length = got > 0 ? uint32_t(got) : 0;
    out->text[out->length] = 0;
    return true;
}

bool widenPattern(const uint8_t* bytes, uint32_t count, CMallocBytes* wide, uint32_t* wideLength) {
    *wideLength = 0;
    const char* narrow = reinterpret_cast<const char*>(bytes);
    int units = count && count <= INT_MAX ? MultiByteToWideChar(CP_ACP, 0, narrow, int(count), nullptr, 0) : 0;
    wide->reset(static_cast<uint8_t*>(std::malloc(units > 0 ? size_t(units) * 2 : 1)));
    if (!*wide) return false;
    if (units <= 0) return true;
    wchar_t* out = static_cast<wchar_t*>(std::malloc(size_t(units) * sizeof(wchar_t)));
    if (!out) return false;
    units = MultiByteToWideChar(CP_ACP, 0, narrow, int(count), out, units);
    // Low byte first whatever the host order: 0x0041 becomes 41 00.
    for (int i = 0; i < units; ++i) {
        (*wide)[2 * i] = uint8_t(out[i] & 0xFF);
        (*wide)[2 * i + 1] = uint8_t(out[i] >> 8);
    }
    std::free(out);
    *wideLength = uint32_t(units > 0 ? units : 0) * 2;
    return true;
}

bool narrowPattern(const uint8_t* bytes, uint32_t count, CMallocBytes* narrow, uint32_t* narrowLength) {
    *narrowLength = 0;
    if (count == 0 || count % 2 || count / 2 > INT_MAX / 4) return false;
    const int units = int(count / 2);
    std::unique_ptr<wchar_t[], FreeDeleter> wide(static_cast<wchar_t*>(std::malloc(size_t(units) * sizeof(wchar_t))));
    if (!wide) return false;
    for (int i = 0; i < units; ++i) wide[i] = wchar_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    BOOL lossy = FALSE;
    // The sizing call also sets lossy when a character has no place in the code page, so such a
    // pattern is refused before allocating.
    int n = WideCharToMultiByte(CP_ACP, 0, wide.get(), units, nullptr, 0, nullptr, &lossy);
    if (n <= 0 || lossy) return false;
    narrow->reset(static_cast<uint8_t*>(std::malloc(size_t(n))));
    if (!*narrow) return false;
    WideCharToMultiByte(CP_ACP, 0, wide.get(), units, reinterpret_cast<char*>(narrow->get()), n, nullptr, &lossy);
    // Only a text that widens back to the very same bytes stands for them.
    CMallocBytes back;
    uint32_t backLength = 0;
    // Best-fit mapping can swap a character for a lookalike without setting lossy; the comparison
    // catches that. Lengths are compared first so memcmp stays inside back.
    if (lossy || !widenPattern(narrow->get(), uint32_t(n), &back, &backLength) || backLength != count ||
        std::memcmp(back.get(), bytes, count) != 0)
        return false;
    *narrowLength = uint32_t(n);
    return true;
}

void raiseTextLimit(HWND dlg, int id) { SendDlgItemMessageA(dlg, id, EM_SETLIMITTEXT, 0x7FFFFFFE, 0); }
