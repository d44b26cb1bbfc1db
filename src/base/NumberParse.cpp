#include "base/NumberParse.h"

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') c = char(c - 'A' + 'a');
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

int parseHexDigits(const char* text, uint32_t* value) {
    if (!text) return 0;
    uint32_t result = 0;
    for (const char* c = text; *c; ++c) {
        int digit = hexDigit(*c);
        if (digit < 0) return 0;
        result = result * 16u + uint32_t(digit);
    }
    if (value) *value = result;
    return 1;
}

ParsedNumber parseNumberText(const char* text) {
    if (!text) text = "";
    if (text[0] == 'x' || text[0] == 'X') {
        uint32_t value = 0;
        if (!parseHexDigits(text + 1, &value)) return {kInvalidNumber, NumberError::InvalidHex};
        return {value, NumberError::None};
    }
    uint32_t value = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return {kInvalidNumber, NumberError::InvalidDecimal};
        value = value * 10u + uint32_t(*c - '0');
    }
    return {value, NumberError::None};
}
