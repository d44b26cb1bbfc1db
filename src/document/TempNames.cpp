/*
 * Builds the names of a save's side files and recognises its temporaries again. tempPattern is
 * only a coarse filter, as its star matches more than a tag, so listed names still need isTempOf,
 * which takes names without a folder (see fileNamePart).
 */
#include "document/TempNames.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace tempnames {

namespace {

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // The casts matter: tolower is undefined for negative char values other than EOF.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool endsWith(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    return s.size() >= n && sameName(s.substr(s.size() - n), tail);
}

}  // namespace

std::string tempPath(const std::string& target, uint32_t tag) {
    char hex[16];
    std::snprintf(hex, sizeof(hex), ".%08x", unsigned(tag));
    return target + hex + kTempMark;
}

std::string recoveryPath(const std::string& target) { return target + kRecoveryMark; }

std::string tempPattern(const std::string& target) { return target + ".*" + kTempMark; }

std::string fileNamePart(const std::string& path) {
    size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool isTempOf(const std::string& fileName, const std::string& document) {
    // Without the empty check, a bare ".0000002a.velmor-tmp" would match an empty document name.
    if (document.empty() || !endsWith(fileName, kTempMark)) return false;
    // For "a.txt.0000002a.velmor-tmp" this leaves 14 characters: the dot is at index 5, eight hex
    // digits follow, and cutting nine leaves "a.txt".
    std::string rest = fileName.substr(0, fileName.size() - std::strlen(kTempMark));
    if (rest.size() < 9 || rest[rest.size() - 9] != '.') return false;
    for (size_t i = rest.size() - 8; i < rest.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(rest[i]))) return false;
    rest.resize(rest.size() - 9);
    return sameName(rest, document) || sameName(rest, document + ".bak");
}

}  // namespace tempnames
