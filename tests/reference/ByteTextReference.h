// Escaped byte text written the plain way, one character at a time with a
// tag buffer of 15 characters: the reference the fast code is compared with
// in the unit tests and the fuzz targets.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Turns bytes into printable text and back. The encoder keeps a printable byte as it is and writes
// the rest, along with '.' and '<', as a <bh:xx> tag, so a '<' in its output opens a tag of its
// own. The decoder collects what follows a '<' and hands it to referenceDecodeTag at the closing
// '>'; a refused tag is copied through with its brackets.
inline std::string referenceEncode(const std::vector<uint8_t>& bytes) {
    std::string out;
    for (uint8_t b : bytes) {
        bool plain = (b >= 0x20 && b <= 0x7E) || b == 0x91 || b == 0x92 || b >= 0xA0;
        if (plain && b != '.' && b != '<') {
            out += char(b);
        } else {
            char tag[8];
            snprintf(tag, sizeof tag, "<bh:%02x>", unsigned(b));
            out += tag;
        }
    }
    return out;
}

// Splits at the first colon; without one the value is empty, so "bh" alone gives byte 0. *byte is
// written only on success.
inline bool referenceDecodeTag(const std::string& tag, uint8_t* byte) {
    size_t colon = tag.find(':');
    std::string name = tag.substr(0, colon);
    std::string value = colon == std::string::npos ? std::string() : tag.substr(colon + 1);
    uint32_t v = 0;
    if (name == "bh") {
        for (char c : value) {
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return false;
            v = v * 16u + uint32_t(d);
        }
    } else if (name == "bd") {
        size_t k = 0;
        while (k < value.size() && (value[k] == ' ' || (value[k] >= '\t' && value[k] <= '\r'))) ++k;
        bool negative = false;
        if (k < value.size() && (value[k] == '+' || value[k] == '-')) negative = value[k++] == '-';
        while (k < value.size() && value[k] >= '0' && value[k] <= '9') v = v * 10u + uint32_t(value[k++] - '0');
        // -1 becomes 0xFFFFFFFF, whose low byte is 0xFF.
        if (negative) v = 0u - v;
    } else {
        return false;
    }
    *byte = uint8_t(v & 0xFF);
    return true;
}

inline std::vector<uint8_t> referenceDecode(const std::string& text) {
    std::vector<uint8_t> out;
    bool inTag = false;
    std::string tag;
    for (char c : text) {
        // A '<' inside an open tag starts over and drops what was collected: a<b<bh:41> gives 'a'
        // and 0x41.
        if (c == '<') {
            tag.clear();
            inTag = true;
        } else if (inTag && c == '>') {
            uint8_t byte;
            if (referenceDecodeTag(tag, &byte)) {
                out.push_back(byte);
            } else {
                out.push_back('<');
                out.insert(out.end(), tag.begin(), tag.end());
                out.push_back('>');
            }
            inTag = false;
        } else if (inTag && tag.size() == 15) {
            // The test for '>' comes first, so fifteen characters can still close a tag; a
            // sixteenth makes it plain text.
            out.push_back('<');
            out.insert(out.end(), tag.begin(), tag.end());
            out.push_back(uint8_t(c));
            inTag = false;
        } else if (inTag) {
            tag += c;
        } else {
            out.push_back(uint8_t(c));
        }
    }
    // A tag still open here is dropped.
    return out;
}
