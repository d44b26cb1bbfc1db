// Taking over the settings an older version kept per machine
// (HKEY_LOCAL_MACHINE) into the current user's keys, once.
#pragma once

#include <windows.h>

#include <cstddef>

// One key to take over: every value of from is copied into to.
struct KeyTakeOver {
    HKEY fromRoot;
    const char* fromPath;
    HKEY toRoot;
    const char* toPath;
};

// For each pair whose source key can be read, creates the target key and
// copies every value of the source into it (name, type and data as they
// are); the source is only read. Values the target holds already are
// overwritten. True when the first pair's source existed and its values
// were written: the settings are taken over then. Called only while the
// first pair's target does not exist, so it runs once per user.
bool takeOverKeys(const KeyTakeOver* pairs, size_t count);
