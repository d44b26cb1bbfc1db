#include "harness/FileTest.h"

#include <cstdio>

namespace harness {

void FileTest::load(const std::string& path, uint32_t offset, uint32_t length, int partial) {
    char name[kPathSize];
    std::snprintf(name, sizeof(name), "%s", path.c_str());
    theEditor->loadFile(name, offset, length, partial);
    pump();
}

std::vector<uint8_t> FileTest::part(const std::vector<uint8_t>& v, size_t from, size_t to) {
    return std::vector<uint8_t>(v.begin() + from, v.begin() + to);
}

}  // namespace harness
