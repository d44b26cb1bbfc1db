#include "harness/FileTest.h"

#include <windows.h>

#include <cstdio>

#include "base/ShellLink.h"

namespace harness {

void FileTest::load(const std::string& path, uint64_t offset, uint64_t length, int partial) {
    char name[kPathSize];
    std::snprintf(name, sizeof(name), "%s", path.c_str());
    theEditor->loadFile(name, offset, length, partial);
    pump();
}

std::vector<uint8_t> FileTest::part(const std::vector<uint8_t>& v, size_t from, size_t to) {
    // No range check is made: from <= to <= v.size() must hold.
    return std::vector<uint8_t>(v.begin() + from, v.begin() + to);
}

bool makeShortcut(const std::string& link, const std::string& target) {
    // An old link is removed first, so that the file found afterwards was made by this call.
    DeleteFileA(link.c_str());
    createShellLink(target.c_str(), link.c_str());
    return GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace harness
