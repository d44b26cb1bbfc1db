// Names, paths and command lines of the shell integration: the folder list
// of the shortcuts and the Explorer's "Open in Velmor" entries. Window-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace shell {

// The longest folder path the shortcut list keeps (the shell's MAX_PATH - 1).
constexpr size_t kMaxFolderLength = 259;
// The file name of every shortcut.
constexpr const char* kLinkName = "Velmor.lnk";

// The lowest decimal value name ("0", "1", ...) that is not among names.
std::string lowestFreeValueName(const std::vector<std::string>& names);

// folder + "\" (only when missing) + "Velmor.lnk"; "" when the folder is
// empty or the result would not fit a shell path (259 characters).
std::string linkPathFor(const std::string& folder);

// Whether two folder paths name the same folder for the list: equal without
// regard to the case of ASCII letters and to one trailing backslash.
bool sameFolder(const std::string& a, const std::string& b);

// A registry value as enumerated.
struct RegistryValue {
    std::string name;
    bool isString;      // REG_SZ
    std::string data;   // the bytes as read, terminator or not
};

// The folder held by a string value: its data up to the first zero byte.
// False for other types, an empty folder or one longer than kMaxFolderLength.
bool folderOfValue(const RegistryValue& value, std::string* folder);

// The names of every string value that holds this folder, so that all of
// them can be deleted after the enumeration.
std::vector<std::string> valuesNamingFolder(const std::vector<RegistryValue>& values,
                                            const std::string& folder);

// Whether a module-path call returned a whole path: 0 < length < bufferSize
// (0 is a failure, bufferSize or more a cut path).
inline bool wholeModulePath(uint32_t length, uint32_t bufferSize) {
    return length > 0 && length < bufferSize;
}

// The verb key and its command key for a verb root ("*" or "Unknown"),
// below prefix (the classes key, ending in a backslash or empty).
std::string verbKeyPath(const std::string& prefix, const std::string& root);
std::string commandKeyPath(const std::string& prefix, const std::string& root);

// "\"" + exePath + "\" %1" into out (size bytes with the terminator).
// Returns its length, or 0 when exePath is empty, holds a quotation mark or
// the line does not fit (out is then "").
size_t contextCommandLine(const char* exePath, char* out, size_t size);

}  // namespace shell
