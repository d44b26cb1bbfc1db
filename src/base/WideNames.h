// File names as the program holds them (UTF-8 in narrow strings) and as the
// wide Windows calls take them (UTF-16). Window-free: the rules of the
// conversion, of the long-path form and of the command line's argument part
// are plain functions over strings.
#pragma once

#include <functional>
#include <string>

namespace names {

// UTF-8 to UTF-16. A byte that starts no valid sequence (a stray
// continuation byte, an overlong form, an encoded surrogate, a value beyond
// U+10FFFF, a sequence cut short) becomes one U+FFFD per maximal invalid
// part, as Unicode recommends; the rest is kept.
std::u16string toUtf16(const std::string& utf8);

// UTF-16 to UTF-8. An unpaired surrogate becomes U+FFFD.
std::string fromUtf16(const std::u16string& utf16);

// Whether every byte of text belongs to a valid UTF-8 sequence.
bool isUtf8(const std::string& text);

// Paths from this length on get the long-path form: the ordinary calls stop
// at 260 characters for files and at 248 for folders (CreateDirectory keeps
// room for an 8.3 name), so folder and file alike are covered.
constexpr size_t kLongPathFrom = 248;

// The form of a full path that the wide file calls take at any length:
// "\\?\C:\..." for a drive path, "\\?\UNC\server\share\..." for a UNC path,
// slashes turned into backslashes (the prefix turns off that conversion).
// Paths shorter than kLongPathFrom, paths already in a "\\?\" or "\\.\" form
// and paths that are not full (relative, "C:name", "\name") come back as
// they are: only a full path may be prefixed, since the prefix also turns
// off the folding of "." and ".." parts.
std::u16string longPathForm(const std::u16string& fullPath);

// The reverse for display and storage: "\\?\C:\..." to "C:\...",
// "\\?\UNC\server\..." to "\\server\...", anything else unchanged.
std::u16string plainPathForm(const std::u16string& path);

// The stored spelling of a full path (UTF-8): each part after the root as
// found(path up to and including that part) names it on disk (its case, its
// long form for an 8.3 name); false when no such file or folder can be
// found. From the first part not found, or one holding a wildcard, the rest
// stays as given. The root is "X:\" with its letter upper-cased, or
// "\\server\share\" as given; a path in a "\\?\" or "\\.\" form comes back
// as it is.
using StoredPart = std::function<bool(const std::string& path, std::string* stored)>;
std::string storedSpelling(const std::string& fullPath, const StoredPart& found);

// The arguments of a whole Windows command line: what follows the program's
// name (quoted or up to the first blank or tab) and the blanks after it, as
// the C runtime hands it to WinMain.
std::u16string commandLineArguments(const std::u16string& commandLine);

}  // namespace names
