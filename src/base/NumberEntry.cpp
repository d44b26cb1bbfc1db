#include "base/NumberEntry.h"

#include "base/MessageBoxes.h"

bool parsePosition(const char* text, HWND owner, uint64_t documentSize, uint64_t* value) {
    const ParsedPosition parsed = parsePositionText(text);
    switch (parsed.error) {
    case NumberError::InvalidHex:
        showErrorBox(owner, "There are invalid characters in a hex value!");
        return false;
    case NumberError::InvalidDecimal:
        showErrorBox(owner, "There are invalid characters in a value!");
        return false;
    case NumberError::None:
        break;
    }
    *value = positionValue(parsed, documentSize);
    return documentSize > UINT32_MAX || *value != kInvalidNumber;
}

uint32_t parseNumber(const char* text, HWND owner) {
    ParsedNumber parsed = parseNumberText(text);
    switch (parsed.error) {
    case NumberError::InvalidHex:
        showErrorBox(owner, "There are invalid characters in a hex value!");
        return kInvalidNumber;
    case NumberError::InvalidDecimal:
        showErrorBox(owner, "There are invalid characters in a value!");
        return kInvalidNumber;
    case NumberError::None:
        break;
    }
    return parsed.value;
}
