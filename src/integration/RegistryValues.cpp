#include "integration/RegistryValues.h"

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
    std::vector<char> name(kNameRoom);
    for (DWORD index = 0; index < kMaxIndex; ++index) {
        DWORD nameLength = kNameRoom;
        DWORD type = 0, size = 0;
        LONG result = RegEnumValueA(key, index, name.data(), &nameLength, nullptr, &type, nullptr, &size);
        if (result == ERROR_NO_MORE_ITEMS) break;
        if (result != ERROR_SUCCESS) continue;
        shell::RegistryValue value;
        value.name.assign(name.data(), nameLength);
        value.isString = type == REG_SZ;
        if (value.isString && size <= kDataRoom) {
            char data[kDataRoom];
            DWORD got = sizeof(data);
            DWORD readType = 0;
            if (RegQueryValueExA(key, value.name.c_str(), nullptr, &readType, reinterpret_cast<BYTE*>(data),
                                 &got) == ERROR_SUCCESS &&
                readType == REG_SZ && got <= sizeof(data))
                value.data.assign(data, got);
        }
        values.push_back(std::move(value));
    }
    return values;
}
