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

ParsedPosition parsePositionText(const char* text) {
    if (!text) text = "";
    const bool hex = text[0] == 'x' || text[0] == 'X';
    const unsigned base = hex ? 16 : 10;
    uint64_t value = 0;
    bool beyond = false;
    for (const char* c = hex ? text + 1 : text; *c; ++c) {
        const int digit = hex ? hexDigit(*c) : (*c >= '0' && *c <= '9' ? *c - '0' : -1);
        if (digit < 0) return {0, false, hex ? NumberError::InvalidHex : NumberError::InvalidDecimal};
        // Past kMaxPosition stays past it, whatever the wrapped value does.
        if (value > (kMaxPosition - unsigned(digit)) / base) beyond = true;
        value = value * base + unsigned(digit);
    }
    return {value, beyond, NumberError::None};
}

uint64_t positionValue(const ParsedPosition& parsed, uint64_t documentSize) {
    if (documentSize <= UINT32_MAX) return uint32_t(parsed.value);
    return parsed.beyond ? UINT64_MAX : parsed.value;
}

unsigned positionFieldLimit(uint64_t documentSize) { return documentSize <= UINT32_MAX ? 10 : 20; }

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
