// Base64 of Copy As made by the system (CryptBinaryToStringA of crypt32.dll,
// loaded at the first call): one line, "=" padded, as copyas::base64 makes
// it in the window-free code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace copyas {

// false when the system cannot make it (crypt32 missing, or out of memory).
bool systemBase64(const uint8_t* data, size_t length, std::string* text);

}  // namespace copyas
