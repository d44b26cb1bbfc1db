#include "tools/CopyAsSystem.h"

#include <windows.h>
#include <wincrypt.h>

#include "base/LateLibraries.h"

bool copyas::systemBase64(const uint8_t* data, size_t length, std::string* text) {
    text->clear();
    if (length == 0) return true;  // the system refuses an empty input
    if (length > 0xC0000000u / 4 * 3) return false;
    const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    DWORD size = 0;
    if (!late::CryptBinaryToStringA(data, DWORD(length), flags, nullptr, &size) || size == 0) return false;
    text->resize(size);  // with room for the terminating zero
    if (!late::CryptBinaryToStringA(data, DWORD(length), flags, &(*text)[0], &size)) return false;
    text->resize(size);  // the length without the zero
    return true;
}
