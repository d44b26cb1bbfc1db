// Window-free composition of the frame title and its modified mark.
#pragma once

#include <string>

namespace title {

// "Velmor - [path]", " - #P" for a partial open, "*" when modified.
std::string frameTitle(const char* path, bool partial, bool modified);

// The title with one trailing "*" (added unless already there).
std::string withModifiedMark(const std::string& title);
// The title without its trailing "*" (if any).
std::string withoutModifiedMark(const std::string& title);

}  // namespace title
