#include "base/WideNames.h"

namespace names {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void appendUtf16(std::u16string& out, char32_t c) {
    if (c >= 0x10000) {
        c -= 0x10000;
        out.push_back(char16_t(0xD800 + (c >> 10)));
        out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
    } else {
        out.push_back(char16_t(c));
    }
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// Decodes one sequence at text[i] into out; sets used to the bytes taken
// (at least 1). False for an invalid sequence: out is then kReplacement and
// used covers the maximal invalid part, the lead byte and the continuation
// bytes that were still allowed after it.
bool decodeOne(const std::string& text, size_t i, size_t* used, char32_t* out) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    *used = 1;
    *out = kReplacement;
    if (lead < 0x80) {
        *out = lead;
        return true;
    }
    int length = 0;
    char32_t c = 0;
    // The second byte's allowed range shuts out overlong forms, surrogates
    // and values beyond U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return false;
    }
    for (int k = 1; k < length; ++k) {
        if (i + size_t(k) >= text.size()) return false;
        const unsigned char next = static_cast<unsigned char>(text[i + size_t(k)]);
        if (next < low || next > high) return false;
        low = 0x80;
        high = 0xBF;
        c = (c << 6) | (next & 0x3F);
        *used = size_t(k) + 1;
    }
    *out = c;
    return true;
}

bool startsWith(const std::u16string& s, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() || s[i] != char16_t(prefix[i])) return false;
    return true;
}

bool isSlash(char16_t c) { return c == u'\\' || c == u'/'; }

bool isDriveLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

}  // namespace

std::u16string toUtf16(const std::string& utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        size_t used = 1;
        char32_t c = kReplacement;
        decodeOne(utf8, i, &used, &c);
        appendUtf16(out, c);
        i += used;
    }
    return out;
}

std::string fromUtf16(const std::u16string& utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

bool isUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        size_t used = 1;
        char32_t c = 0;
        if (!decodeOne(text, i, &used, &c)) return false;
        i += used;
    }
    return true;
}

std::u16string longPathForm(const std::u16string& fullPath) {
    if (fullPath.size() < kLongPathFrom) return fullPath;
    if (startsWith(fullPath, "\\\\?\\") || startsWith(fullPath, "\\\\.\\")) return fullPath;
    std::u16string out;
    if (fullPath.size() >= 3 && isDriveLetter(fullPath[0]) && fullPath[1] == u':' && isSlash(fullPath[2])) {
        out = u"\\\\?\\";
        out += fullPath;
    } else if (fullPath.size() >= 3 && isSlash(fullPath[0]) && isSlash(fullPath[1]) && !isSlash(fullPath[2])) {
        out = u"\\\\?\\UNC\\";
        out += fullPath.substr(2);
    } else {
        return fullPath;
    }
    for (char16_t& c : out)
        if (c == u'/') c = u'\\';
    return out;
}

std::u16string plainPathForm(const std::u16string& path) {
    if (startsWith(path, "\\\\?\\UNC\\")) return u"\\\\" + path.substr(8);
    if (startsWith(path, "\\\\?\\") && path.size() >= 6 && isDriveLetter(path[4]) && path[5] == u':')
        return path.substr(4);
    return path;
}

std::u16string commandLineArguments(const std::u16string& commandLine) {
    size_t i = 0;
    if (i < commandLine.size() && commandLine[i] == u'"') {
        ++i;
        while (i < commandLine.size() && commandLine[i] != u'"') ++i;
        if (i < commandLine.size()) ++i;  // the closing quote
    } else {
        while (i < commandLine.size() && commandLine[i] != u' ' && commandLine[i] != u'\t') ++i;
    }
    while (i < commandLine.size() && (commandLine[i] == u' ' || commandLine[i] == u'\t')) ++i;
    return commandLine.substr(i);
}

namespace {

// The length of a full path's root ("X:\", "\\server\share\"); 0 for any
// other form.
size_t rootLength(const std::string& path) {
    if (path.size() >= 3 && path[1] == ':' && path[2] == '\\') return 3;
    if (path.size() < 2 || path[0] != '\\' || path[1] != '\\') return 0;
    if (path.size() > 2 && (path[2] == '?' || path[2] == '.') && path.size() > 3 && path[3] == '\\') return 0;
    const size_t server = path.find('\\', 2);
    if (server == std::string::npos || server == 2) return 0;
    const size_t share = path.find('\\', server + 1);
    if (share == server + 1) return 0;
    return share == std::string::npos ? path.size() : share + 1;
}

}  // namespace

std::string storedSpelling(const std::string& fullPath, const StoredPart& found) {
    const size_t root = rootLength(fullPath);
    if (root == 0) return fullPath;
    std::string result = fullPath.substr(0, root);
    if (root == 3 && result[0] >= 'a' && result[0] <= 'z') result[0] = char(result[0] - 'a' + 'A');
    size_t at = root;
    while (at < fullPath.size()) {
        size_t end = fullPath.find('\\', at);
        if (end == std::string::npos) end = fullPath.size();
        const std::string part = fullPath.substr(at, end - at);
        std::string stored;
        if (part.empty() || part.find_first_of("*?") != std::string::npos || !found(result + part, &stored) ||
            stored.empty() || stored.find('\\') != std::string::npos)
            return result + fullPath.substr(at);
        result += stored;
        if (end < fullPath.size()) result += '\\';
        at = end + 1;
    }
    return result;
}

}  // namespace names
