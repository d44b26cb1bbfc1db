// Searching and replacing written the plain way: every candidate compared
// in order, and the replace pass as one removal and one insertion per hit on
// a vector. The references the fast code is compared with.
#pragma once

#include <cstdint>
#include <vector>

inline bool referenceEqual(uint8_t a, uint8_t b, bool matchCase) {
    if (!matchCase) {
        if (a >= 'A' && a <= 'Z') a = uint8_t(a + 32);
        if (b >= 'A' && b <= 'Z') b = uint8_t(b + 32);
    }
    return a == b;
}

inline bool referenceMatchAt(const std::vector<uint8_t>& doc, uint64_t p, const std::vector<uint8_t>& pat,
                             bool matchCase) {
    if (p + pat.size() > doc.size()) return false;
    for (size_t k = 0; k < pat.size(); ++k)
        if (!referenceEqual(doc[p + k], pat[k], matchCase)) return false;
    return true;
}

// Smallest p >= start with p + len <= size; 0xFFFFFFFF when none.
inline uint32_t referenceForward(const std::vector<uint8_t>& doc, uint32_t start, const std::vector<uint8_t>& pat,
                                 bool matchCase) {
    if (pat.empty()) return 0xFFFFFFFFu;
    for (uint64_t p = start; p + pat.size() <= doc.size(); ++p)
        if (referenceMatchAt(doc, p, pat, matchCase)) return uint32_t(p);
    return 0xFFFFFFFFu;
}

// Largest p with p + len <= min(start, size).
inline uint32_t referenceBackward(const std::vector<uint8_t>& doc, uint32_t start, const std::vector<uint8_t>& pat,
                                  bool matchCase) {
    if (pat.empty()) return 0xFFFFFFFFu;
    uint64_t end = start < doc.size() ? start : doc.size();
    if (end < pat.size()) return 0xFFFFFFFFu;
    for (int64_t p = int64_t(end - pat.size()); p >= 0; --p)
        if (referenceMatchAt(doc, uint64_t(p), pat, matchCase)) return uint32_t(p);
    return 0xFFFFFFFFu;
}

struct ReferenceReplace {
    std::vector<uint8_t> doc;
    uint32_t count = 0;
    uint32_t caret = 0;
};

// The pass as the dialog describes it: search, remove the occurrence,
// insert the replacement, go on after it (downwards) or before it (upwards).
// Upwards with a selection starts after the selection's last possible
// occurrence and stops before its first byte.
inline ReferenceReplace referenceReplace(std::vector<uint8_t> doc, uint32_t low, uint32_t high, bool selection,
                                         bool downwards, const std::vector<uint8_t>& pat,
                                         const std::vector<uint8_t>& repl, bool matchCase) {
    ReferenceReplace r;
    if (pat.empty()) {
        r.doc = doc;
        return r;
    }
    auto replaceAt = [&](uint32_t hit) {
        doc.erase(doc.begin() + hit, doc.begin() + hit + pat.size());
        doc.insert(doc.begin() + hit, repl.begin(), repl.end());
        ++r.count;
        r.caret = hit;
    };
    if (downwards) {
        int64_t top = high;
        for (uint32_t pos = low;;) {
            uint32_t hit = referenceForward(doc, pos, pat, matchCase);
            if (hit == 0xFFFFFFFFu || int64_t(hit) > top) break;
            replaceAt(hit);
            pos = hit + uint32_t(repl.size());
            top += int64_t(repl.size()) - int64_t(pat.size());
        }
    } else {
        uint64_t start = selection ? uint64_t(high) + pat.size() : low;
        uint32_t pos = uint32_t(start > doc.size() ? doc.size() : start);
        for (;;) {
            uint32_t hit = referenceBackward(doc, pos, pat, matchCase);
            if (hit == 0xFFFFFFFFu || (selection && hit < low)) break;
            replaceAt(hit);
            pos = hit;
        }
    }
    r.doc = doc;
    return r;
}
