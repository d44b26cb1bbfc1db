#include "integration/RegistryValues.h"

#include <vector>

#include "base/WideFiles.h"

namespace {
// A value name can be 16383 characters long.
constexpr DWORD kNameRoom = 16384;
// A folder of kMaxFolderLength characters, its terminator and one byte more
// to tell a longer value apart.
constexpr DWORD kDataRoom = shell::kMaxFolderLength + 2;
// Enough for any key the program writes; stops a misbehaving enumeration.
constexpr DWORD kMaxIndex = 100000;
}  // namespace

void deleteKeyIfEmpty(HKEY root, const char* path) {
    CRegKey key;
    if (!key.open(root, path, KEY_READ)) return;
    DWORD keys = 0, values = 0;
    if (RegQueryInfoKeyA(key.key, nullptr, nullptr, nullptr, &keys, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
        return;
    key.close();
    if (keys == 0 && values == 0) RegDeleteKeyA(root, path);
}

std::vector<shell::RegistryValue> readValues(HKEY key) {
    std::vector<shell::RegistryValue> values;
    // Read wide and kept as UTF-8: a folder's name may hold any character.
    std::vector<wchar_t> name(kNameRoom);
    for (DWORD index = 0; index < kMaxIndex; ++index) {
        DWORD nameLength = kNameRoom;
        DWORD type = 0, size = 0;
        LONG result = RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type, nullptr, &size);
        if (result == ERROR_NO_MORE_ITEMS) break;
        if (result != ERROR_SUCCESS) continue;
        shell::RegistryValue value;
        const std::wstring wideName(name.data(), nameLength);
        value.name = wide::utf8(wideName);
        value.isString = type == REG_SZ;
        if (value.isString && size <= kDataRoom * sizeof(wchar_t)) {
            std::vector<wchar_t> data(kDataRoom);
            DWORD got = DWORD(data.size() * sizeof(wchar_t));
            DWORD readType = 0;
            if (RegQueryValueExW(key, wideName.c_str(), nullptr, &readType, reinterpret_cast<BYTE*>(data.data()),
                                 &got) == ERROR_SUCCESS &&
                readType == REG_SZ && got <= data.size() * sizeof(wchar_t)) {
                // Its zero and anything after it stay, as the folder rules expect.
                value.data = wide::utf8(std::wstring(data.data(), got / sizeof(wchar_t)));
            }
        }
        values.push_back(std::move(value));
    }
    return values;
}
