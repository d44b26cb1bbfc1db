/*
 * Builds a lookup from byte to code point for a system code page, with lead bytes and failed
 * conversions mapped to kNoCharacter.
 */
#include "tools/InspectorCodePages.h"

#include <windows.h>

#include <array>
#include <memory>

namespace inspector {

CodePage systemCodePage(bool oem) {
    const UINT page = oem ? GetOEMCP() : GetACP();
    // The 256 answers are asked once, when the code page is made.
    auto table = std::make_shared<std::array<uint32_t, 256>>();
    for (unsigned b = 0; b < 256; ++b) {
        const char byte = char(b);
        WCHAR wide[2];
        int n = IsDBCSLeadByteEx(page, BYTE(b)) ? 0
                                                : MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, &byte, 1, wide, 2);
        (*table)[b] = n == 1 ? uint32_t(wide[0]) : kNoCharacter;
    }
    // The lambda shares ownership of the table, which therefore outlives this call.
    return [table](uint8_t b) { return (*table)[b]; };
}

}  // namespace inspector
