#include "integration/ShellText.h"

#include <cstring>
#include <string>

#include "base/WideNames.h"

namespace shell {
namespace {

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string withoutTrailingBackslash(const std::string& path) {
    // A lone backslash is kept, as removing it would leave an empty path. "C:\" becomes "C:", so
    // the two compare equal.
    if (path.size() > 1 && path.back() == '\\') return path.substr(0, path.size() - 1);
    return path;
}

}  // namespace

std::string lowestFreeValueName(const std::vector<std::string>& names) {
    // n names can take at most n of the numbers 0..n, so one of them is free.
    std::vector<bool> taken(names.size() + 1, false);
    for (const std::string& name : names) {
        // At most 10 digits, so n below cannot overflow 64 bits.
        if (name.empty() || name.size() > 10) continue;
        if (name.size() > 1 && name[0] == '0') continue;  // "01" is not "1"
        unsigned long long n = 0;
        bool digits = true;
        for (char c : name) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            n = n * 10 + unsigned(c - '0');
        }
        // Names "0", "1" and "3" give four slots with only slot 2 free, so the result is "2".
        // Numbers past the end cannot affect the answer and are ignored.
        if (digits && n < taken.size()) taken[size_t(n)] = true;
    }
    size_t n = 0;
    while (taken[n]) ++n;
    return std::to_string(n);
}

std::string linkPathFor(const std::string& folder) {
    if (folder.empty()) return "";
    std::string path = folder;
    if (path.back() != '\\') path += '\\';
    path += kLinkName;
    if (names::toUtf16(path).size() > kMaxFolderLength) return "";  // characters, not UTF-8 bytes
    return path;
}

bool sameFolder(const std::string& a, const std::string& b) {
    std::string x = withoutTrailingBackslash(a), y = withoutTrailingBackslash(b);
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (foldAscii(x[i]) != foldAscii(y[i])) return false;
    return true;
}

bool folderOfValue(const RegistryValue& value, std::string* folder) {
    if (!value.isString) return false;
    size_t end = value.data.find('\0');
    std::string text = value.data.substr(0, end);
    if (text.empty() || names::toUtf16(text).size() > kMaxFolderLength) return false;
    *folder = text;
    return true;
}

std::vector<std::string> valuesNamingFolder(const std::vector<RegistryValue>& values,
                                            const std::string& folder) {
    std::vector<std::string> names;
    for (const RegistryValue& value : values) {
        std::string held;
        if (folderOfValue(value, &held) && sameFolder(held, folder)) names.push_back(value.name);
    }
    return names;
}

std::string verbKeyPath(const std::string& prefix, const std::string& root) {
    return prefix + root + "\\shell\\Open in Velmor";
}

std::string commandKeyPath(const std::string& prefix, const std::string& root) {
    return verbKeyPath(prefix, root) + "\\command";
}

size_t contextCommandLine(const char* exePath, char* out, size_t size) {
    if (!out || size == 0) return 0;
    out[0] = 0;
    // A quotation mark inside the path would end the quoted program name early.
    if (!exePath || !*exePath || std::strchr(exePath, '"')) return 0;
    size_t length = std::strlen(exePath) + 5;  // two quotes, " %1"
    if (length + 1 > size) return 0;
    out[0] = '"';
    std::memcpy(out + 1, exePath, length - 5);
    // For an 8-character path length is 13: the path fills 1 to 8, and these five bytes,
    // terminator included, fill 9 to 13.
    std::memcpy(out + length - 4, "\" %1", 5);
    return length;
}

}  // namespace shell
