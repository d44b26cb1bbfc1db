/*
 * Builds the three texts of the status bar from a State and works out from a click's pixel
 * position which Action it stands for. clickTarget finds the words again by searching the click's
 * text for the separators that caretText and modeText write (four spaces, a colon, two tabs,
 * commas, slashes), so a change to those formats has to be made on both sides. Targets are only
 * returned here, not carried out. No state is kept between calls.
 */
#include "shell/StatusText.h"

#include <cstdio>

namespace status {

std::string formatGrouped(uint64_t value, size_t room) {
    std::string digits = std::to_string(value);
    const size_t n = digits.size();
    // A 64-bit value has at most 20 digits, and 20 + 5 stays below the default room of 32, so only
    // a smaller room leaves a long number ungrouped.
    if (n <= 3 || n + n / 4 >= room) return digits;
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        // A stop goes in where the digits still to come are a multiple of three: for 1048576 at i
        // = 1 (6 left) and i = 4 (3 left).
        if (i > 0 && (n - i) % 3 == 0) out.push_back('.');
        out.push_back(digits[i]);
    }
    return out;
}

std::string formatBits(uint8_t byte) {
    std::string bits(8, '0');
    for (int i = 0; i < 8; ++i)
        if (byte & (0x80 >> i)) bits[size_t(i)] = '1';
    return bits;
}

namespace {

// The formats passed in have one conversion, so b is a surplus argument that snprintf ignores.
// That conversion must be a long long one.
std::string printf1(const char* format, long long a, long long b) {
    char buffer[128];
    std::snprintf(buffer, sizeof(buffer), format, a, b);
    return buffer;
}

// An offset as "decimal=0xhex". Below 2^32 the decimal is the signed 32-bit
// reading the status bar has always shown; beyond, both are the 64-bit value.
std::string offsetPair(uint64_t v) {
    // The longest text (20 digits, "=0x", 16 hex digits) is 39 characters and fits. 0xffffffff
    // gives "-1=0xffffffff", 2^32 gives "4294967296=0x100000000".
    char buffer[48];
    if (v <= UINT32_MAX)
        std::snprintf(buffer, sizeof(buffer), "%d=0x%x", int32_t(uint32_t(v)), unsigned(v));
    else
        std::snprintf(buffer, sizeof(buffer), "%llu=0x%llx", (unsigned long long)v, (unsigned long long)v);
    return buffer;
}

// A byte count as the Size part shows it: signed 32-bit below 2^32, as before.
std::string countText(uint64_t n) {
    return n <= UINT32_MAX ? std::to_string(int32_t(uint32_t(n))) : std::to_string(n);
}

}  // namespace

namespace {
uint8_t caretByte(const State& s) {
    uint8_t byte = 0;
    s.bytes->read(s.caretOffset, 1, &byte);
    return byte;
}
}  // namespace

std::string caretText(const State& s) {
    char buffer[256];
    if (s.selectionActive) {
        // The anchor may lie after the end, and both ends belong to the selection: anchor 5 and
        // end 2 give lo 2, hi 5 and a count of 4.
        const uint64_t lo = s.selectionAnchor < s.selectionEnd ? s.selectionAnchor : s.selectionEnd;
        const uint64_t hi = s.selectionAnchor < s.selectionEnd ? s.selectionEnd : s.selectionAnchor;
        const uint64_t count = hi - lo + 1;
        int n = std::snprintf(buffer, sizeof(buffer), "Start Offset: %s   End Offset: %s", offsetPair(lo).c_str(),
                              offsetPair(hi).c_str());
        if (count > 1)
            std::snprintf(buffer + n, sizeof(buffer) - size_t(n), "   Size: %s Bytes", countText(count).c_str());
        else
            std::snprintf(buffer + n, sizeof(buffer) - size_t(n), "   Size: 1 Byte");
        return buffer;
    }
    const uint64_t size = s.size, c = s.caretOffset;
    // A caret beyond the end slot (never after placeCaret) is shown as on it.
    const bool onByte = s.bytes && size >= 1 && c < size - 1;
    std::string text;
    if (!onByte) {
        std::snprintf(buffer, sizeof(buffer), "Offset: %s", offsetPair(c).c_str());
        text = buffer;
        text += "\t\tEND";
        return text;
    }
    std::snprintf(buffer, sizeof(buffer), "Offset: %s    Bits: %s", offsetPair(c).c_str(),
                  formatBits(caretByte(s)).c_str());
    text = buffer;
    const uint64_t left = size - c;  // positions from the caret on, the end slot included
    uint8_t b[4] = {};
    // This asks for four bytes even when fewer remain; the tests on left below keep values that
    // would reach past the end out of the text.
    s.bytes->read(c, sizeof(b), b);
    if (s.unsignedMode)
        text += printf1("\t\tUnsigned  B:%lld", b[0], 0);
    else
        text += printf1("\t\tSigned  B:%lld", int8_t(b[0]), 0);
    // left counts the end slot, so two bytes need left > 2 and four need left > 4: in a document
    // of 3 bytes, caret 0 shows B and W, caret 2 only B. Bytes 01 02 read as 513 little-endian,
    // 258 big-endian.
    if (left > 2) {
        uint16_t w = s.littleEndian ? uint16_t(b[0] | (b[1] << 8)) : uint16_t((b[0] << 8) | b[1]);
        text += s.unsignedMode ? printf1(", W:%lld", w, 0) : printf1(", W:%lld", int16_t(w), 0);
    }
    if (left > 4) {
        uint32_t l = s.littleEndian
                         ? uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24
                         : uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
        text += s.unsignedMode ? printf1(", L:%lld", l, 0) : printf1(", L:%lld", int32_t(l), 0);
    }
    return text;
}

std::string sizeText(const State& s) {
    // size must be at least 1, or this wraps around; an empty document has size 1 and shows "0
    // Byte".
    const uint64_t n = s.size - 1;
    char buffer[128];
    if (n > 1)
        std::snprintf(buffer, sizeof(buffer), "\tFile Size: %s Bytes; M = %i", formatGrouped(n).c_str(),
                      s.storageKind);
    else
        std::snprintf(buffer, sizeof(buffer), "\tFile Size: %s Byte", formatGrouped(n).c_str());
    return buffer;
}

std::string modeText(const State& s) {
    std::string text = s.littleEndian ? "\tLITTLE" : "\tBIG";
    text += s.oemCharset ? " / OEM" : " / ANSI";
    text += s.readOnly ? " / READ" : s.overwrite ? " / OVR" : " / INS";
    return text;
}

size_t charPosition(const std::string& text, int width, const Measure& measure) {
    // A character that fits only partly is not counted, so the result is also the index of the
    // character under the point: at 7 pixels each, width 20 gives 2.
    size_t n = 0;
    while (n < text.size() && measure(text.c_str(), n + 1) <= width) ++n;
    return n;
}

namespace {

Target make(Action a, int arg = 0) { return {a, arg}; }

Target leftTextTarget(const Click& c, const std::string& text, const Measure& measure) {
    const size_t k = text.find("    ");
    if (k == std::string::npos) return {};
    const int textEnd = c.partLeft + measure(text.c_str(), text.size());
    const size_t pos = c.x >= c.partLeft ? charPosition(text, c.x - c.partLeft, measure) : 0;
    // The blank stretch more than 2 pixels past the text counts as the offset too. This comes
    // before the read-only test, because going to an offset changes nothing.
    if (c.x > textEnd + 2 || pos <= k) return c.left ? make(Action::GotoOffset) : Target{};
    if (c.selectionActive || c.readOnly) return {};
    if (pos <= k + 3) return {};
    const size_t colon = text.find(':', k);
    if (colon == std::string::npos) return {};
    if (pos <= colon) return make(Action::ModifyBits);
    // Skips the colon and the space after it to the first bit digit.
    const size_t digits = colon + 2;
    if (digits > text.size()) return {};
    const int x0 = c.partLeft + measure(text.c_str(), digits);
    const std::string bits = text.substr(digits, 8);
    for (int l = 0; l < 8; ++l) {
        size_t n = size_t(l) + 1 < bits.size() ? size_t(l) + 1 : bits.size();
        // Takes the first digit whose right edge, plus one pixel, reaches the click; a click
        // beyond them all falls to digit 7 below.
        if (c.x <= x0 + measure(bits.c_str(), n) + 1) return make(Action::ToggleBit, l);
    }
    return make(Action::ToggleBit, 7);
}

Target rightTextTarget(const Click& c, const std::string& text, int start, const Measure& measure) {
    const size_t k = text.find(' ');
    if (k == std::string::npos) return {};
    const size_t pos = charPosition(text, c.x - start, measure);
    if (pos < k) return make(Action::ToggleDataMode);
    if (pos == k || c.selectionActive || c.readOnly) return {};
    // The commas before the click tell the value, which relies on the order B, W, L: none means 1
    // byte, one means 2, more mean 4.
    int commas = 0;
    for (size_t i = k + 2; i < pos && i < text.size(); ++i)
        if (text[i] == ',') ++commas;
    return make(Action::EnterDecimal, commas == 0 ? 1 : commas == 1 ? 2 : 4);
}

Target caretPartTarget(const Click& c, const Measure& measure) {
    const std::string& text = c.text;
    if (c.selectionActive) {
        if (c.left && c.x < measure(text.c_str(), text.size())) return make(Action::SelectBlock);
        return make(Action::SelectAll);
    }
    if (c.documentEmpty) return make(Action::AppendBytes);
    if (c.caretOnEndSlot) return c.left ? make(Action::GotoOffset) : Target{};
    const size_t tabs = text.find("\t\t");
    if (tabs == std::string::npos) return {};
    const std::string leftText = text.substr(0, tabs), rightText = text.substr(tabs + 2);
    // Two tabs make the status bar align what follows to the right, so the right text starts its
    // own width before the part's edge.
    const int rightStart = c.partRight - measure(rightText.c_str(), rightText.size());
    if (c.x > rightStart) return rightTextTarget(c, rightText, rightStart, measure);
    return leftTextTarget(c, leftText, measure);
}

Target modePartTarget(const Click& c, const Measure& measure) {
    const int width = measure(c.text.c_str(), c.text.size());
    // One leading tab centres the text, so it starts at half of what is left over: edges 400 and
    // 600 with a text 100 wide give 900 / 2 = 450.
    const int xs = int(unsigned(c.partLeft - width + c.partRight) % 65536u) / 2;
    int slashes = 0;
    if (c.x > xs) {
        size_t pos = charPosition(c.text, c.x - xs, measure);
        for (size_t i = 0; i < pos && i < c.text.size(); ++i)
            if (c.text[i] == '/') ++slashes;
    }
    switch (slashes) {
    case 0: return make(c.left ? Action::ToggleByteOrder : Action::BinaryModeDialog);
    case 1:
        if (!c.left) return make(Action::CharacterSetDialog);
        return c.selectionActive ? Target{} : make(Action::ToggleCharset);
    case 2: return make(c.left ? Action::TypingModeForward : Action::TypingModeBackward);
    default: return {};
    }
}

}  // namespace

Target clickTarget(const Click& click, const Measure& measure) {
    switch (click.part) {
    case 0: return caretPartTarget(click, measure);
    case 1: return make(click.left ? Action::AppendBytes : Action::FileProperties);
    case 2: return modePartTarget(click, measure);
    default: return {};
    }
}

uint8_t toggleBitDigit(uint8_t byte, int digit) {
    if (digit < 0 || digit > 7) return byte;
    // Digit 0 is the top bit: toggling it turns 0x01 into 0x81.
    return uint8_t(byte ^ (0x80 >> digit));
}

// Leaving READ sets overwriteMode afresh in both directions, so its value during READ has no
// effect on the next step. Only the value 1 counts as set.
void stepTypingMode(uint32_t& readOnly, uint32_t& overwriteMode, bool forward) {
    if (forward) {
        if (readOnly == 1) {
            readOnly = 0;
            overwriteMode = 1;
        } else if (overwriteMode == 1) {
            overwriteMode = 0;
        } else {
            readOnly = 1;
        }
    } else {
        if (readOnly == 1) {
            readOnly = 0;
            overwriteMode = 0;
        } else if (overwriteMode == 1) {
            readOnly = 1;
        } else {
            overwriteMode = 1;
        }
    }
}

}  // namespace status
