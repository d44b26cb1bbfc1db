/*
 * Composes the frame title and adds or strips its trailing star, working on strings alone so the
 * caller decides whether to update the window.
 */
#include "shell/TitleText.h"

namespace title {

std::string frameTitle(const char* path, bool partial, bool modified) {
    std::string text = "Velmor - [";
    text += path ? path : "Untitled";
    text += "]";
    if (partial) text += " - #P";
    if (modified) text += "*";
    return text;
}

std::string withModifiedMark(const std::string& title) {
    // Marking twice leaves one star, and an empty title becomes "*".
    if (!title.empty() && title.back() == '*') return title;
    return title + "*";
}

std::string withoutModifiedMark(const std::string& title) {
    if (!title.empty() && title.back() == '*') return title.substr(0, title.size() - 1);
    return title;
}

}  // namespace title
