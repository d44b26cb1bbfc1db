/*
 * Copies registry values from old keys into new ones, pair by pair. takeOverKeys opens both keys
 * of a pair and hands them to copyValues; only the first pair's outcome reaches the caller, so a
 * failure in a later pair goes unreported.
 */
#include "settings/SettingsTakeOver.h"

#include <vector>

#include "base/Owners.h"

namespace {

// Copies every value of from into to; false when an enumeration or a write
// fails. Names and data are taken at the sizes the key reports.
bool copyValues(HKEY from, HKEY to) {
    DWORD count = 0, longestName = 0, longestData = 0;
    if (RegQueryInfoKeyA(from, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &longestName,
                         &longestData, nullptr, nullptr) != ERROR_SUCCESS)
        return false;
    // The reported name length leaves out the terminating null, so the buffer must be longer.
    std::vector<char> name(size_t(longestName) + 2);
    std::vector<BYTE> data(size_t(longestData) + 2);
    bool ok = true;
    for (DWORD index = 0; index < count; ++index) {
        // RegEnumValueA replaces each capacity with the length it read, so both are set anew for
        // every value.
        DWORD nameLength = DWORD(name.size()), dataLength = DWORD(data.size()), type = 0;
        if (RegEnumValueA(from, index, name.data(), &nameLength, nullptr, &type, data.data(), &dataLength) !=
            ERROR_SUCCESS) {
            ok = false;
            continue;
        }
        name[nameLength] = 0;
        if (RegSetValueExA(to, name.data(), 0, type, data.data(), dataLength) != ERROR_SUCCESS) ok = false;
    }
    return ok;
}

}  // namespace

bool takeOverKeys(const KeyTakeOver* pairs, size_t count) {
    bool first = false;
    for (size_t i = 0; i < count; ++i) {
        const KeyTakeOver& p = pairs[i];
        CRegKey from, to;
        // A first pair that can't be opened leaves first false; a source without values counts as
        // copied.
        if (!from.open(p.fromRoot, p.fromPath, KEY_READ) || !to.openOrCreate(p.toRoot, p.toPath)) continue;
        const bool copied = copyValues(from.key, to.key);
        if (i == 0) first = copied;
    }
    return first;
}
