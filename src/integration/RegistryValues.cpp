/*
 * Wraps the registry calls so that a failed open leaves the caller's CRegKey empty and a listing
 * is complete before anyone acts on it. Callers can therefore delete values while walking the
 * result of readValues, which no longer depends on the enumeration index.
 */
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

bool openKey(HKEY root, const char* path, REGSAM access, CRegKey* key) {
    // The handle is overwritten below, so one held from an earlier use has to be released first.
    key->close();
    if (RegOpenKeyExA(root, path, 0, access, &key->key) == ERROR_SUCCESS) return true;
    key->key = nullptr;
    return false;
}

bool openOrCreateKey(HKEY root, const char* path, CRegKey* key) {
    if (openKey(root, path, KEY_ALL_ACCESS, key)) return true;
    // This call also opens an existing key, so one that refuses full access gets a second try with
    // fewer rights.
    if (RegCreateKeyExA(root, path, 0, const_cast<char*>(""), REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_WRITE, nullptr, &key->key, nullptr) == ERROR_SUCCESS)
        return true;
    key->key = nullptr;
    return false;
}

void deleteKeyIfEmpty(HKEY root, const char* path) {
    CRegKey key;
    if (!openKey(root, path, KEY_READ, &key)) return;
    DWORD keys = 0, values = 0;
    if (RegQueryInfoKeyA(key.key, nullptr, nullptr, nullptr, &keys, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
        return;
    // An open handle would keep the deleted key alive until it is closed.
    key.close();
    if (keys == 0 && values == 0) RegDeleteKeyA(root, path);
}

std::vector<shell::RegistryValue> readValues(HKEY key) {
    std::vector<shell::RegistryValue> values;
    std::vector<char> name(kNameRoom);
    for (DWORD index = 0; index < kMaxIndex; ++index) {
        // The call replaces the room given with the length found, so it is set anew for each
        // value.
        DWORD nameLength = kNameRoom;
        DWORD type = 0, size = 0;
        LONG result = RegEnumValueA(key, index, name.data(), &nameLength, nullptr, &type, nullptr, &size);
        if (result == ERROR_NO_MORE_ITEMS) break;
        if (result != ERROR_SUCCESS) continue;
        shell::RegistryValue value;
        value.name.assign(name.data(), nameLength);
        value.isString = type == REG_SZ;
        // A folder of 259 characters takes 260 bytes with its terminator and passes the limit of
        // 261. A longer string stays in the result with empty data, so its name still counts as
        // taken.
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
