// Window-free texts of the status bar and the mapping of status-bar clicks
// to what they do, given a way to measure text widths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "base/Constants.h"
#include "base/Spans.h"

namespace status {

// Decimal text with a full stop between groups of three digits (1.048.576).
// Texts of up to three characters, or whose length plus a quarter of it
// reaches `room`, stay ungrouped.
std::string formatGrouped(uint64_t value, size_t room = 32);

// Eight "0"/"1" characters, most significant bit first.
std::string formatBits(uint8_t byte);

// What the status bar reports on.
struct State {
    const CSpanReader* bytes = nullptr;  // the document (size - 1 bytes); null: none
    uint64_t size = 1;               // store size: document length + 1
    uint64_t caretOffset = 0;
    bool selectionActive = false;
    uint64_t selectionAnchor = kNoAnchor;
    uint64_t selectionEnd = uint64_t(kNoOffset);
    bool unsignedMode = true;        // dataMode 1
    bool littleEndian = true;        // binaryMode 1
    bool oemCharset = false;         // characterSet != 0
    bool readOnly = false;
    bool overwrite = true;
    int storageKind = 0;
};

std::string caretText(const State& s);     // part 0
std::string sizeText(const State& s);      // part 1
std::string modeText(const State& s);      // part 2

// What a click on the status bar does.
enum class Action {
    None,
    SelectBlock,
    SelectAll,
    AppendBytes,
    GotoOffset,
    ModifyBits,
    ToggleBit,         // arg: digit 0 … 7, 0 = most significant
    ToggleDataMode,
    EnterDecimal,      // arg: value size 1, 2 or 4
    FileProperties,
    ToggleByteOrder,
    BinaryModeDialog,
    ToggleCharset,
    CharacterSetDialog,
    TypingModeForward,   // READ → OVR → INS → READ
    TypingModeBackward,  // READ → INS → OVR → READ
};

struct Target {
    Action action = Action::None;
    int arg = 0;
};

// Width in pixels of the first n characters of text.
using Measure = std::function<int(const char* text, size_t n)>;

struct Click {
    int part = -1;            // the part whose rectangle holds the point, -1 none
    int x = 0;                // status-bar client x
    int partLeft = 0, partRight = 0;
    bool left = true;         // left button (else right)
    std::string text;         // the part's text as read back
    bool selectionActive = false;
    bool documentEmpty = false;
    bool caretOnEndSlot = false;
    bool readOnly = false;
};

// Characters of text that fit completely within `width` pixels.
size_t charPosition(const std::string& text, int width, const Measure& measure);

Target clickTarget(const Click& click, const Measure& measure);

// Byte after toggling one bit digit (0 = most significant).
uint8_t toggleBitDigit(uint8_t byte, int digit);

// Steps the typing mode; forward is the left button's direction.
void stepTypingMode(uint32_t& readOnly, uint32_t& overwriteMode, bool forward);

}  // namespace status
