#include "base/NumberEntry.h"

#include "base/MessageBoxes.h"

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
