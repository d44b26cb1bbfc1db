// The status bar's tool tips: the whole text of each part, also where the
// part shows it shortened. The tool tip window is made the first time the
// mouse comes over the bar, not with the bar: under Wine making it costs the
// start some milliseconds, and most starts never hover the bar. Until then
// the texts are only kept.
#pragma once

#include <windows.h>

#include <string>

#include "base/Owners.h"

class CStatusTips {
public:
    static constexpr int kParts = 3;

    CStatusTips() = default;
    ~CStatusTips() { destroy(); }
    VELMOR_NO_COPY(CStatusTips);

    // The whole text of part (tabs and all as the tip shows it).
    void setText(int part, const std::string& text);
    // The parts of bar have moved: the tips follow their rectangles.
    void follow(HWND bar);
    // Makes the tool tip window over bar's parts, once (the mouse is over the bar).
    void create(HWND bar);
    void destroy();

    HWND window() const { return tip; }
    const std::string& text(int part) const { return texts[part]; }

private:
    HWND tip = nullptr;
    HWND bar = nullptr;
    std::string texts[kParts];
};
