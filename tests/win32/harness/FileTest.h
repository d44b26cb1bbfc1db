// Fixture for the tests of loading and saving: a fresh folder of files and
// loads by path through the editor's own loadFile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "harness/Harness.h"

namespace harness {

// Saves a shell shortcut at link that leads to target.
bool makeShortcut(const std::string& link, const std::string& target);

class FileTest : public EditorTest {
protected:
    // loadFile on a copy of path (whole, or with partial 1 the block of
    // length bytes at offset), then the messages it left are dispatched.
    void load(const std::string& path, uint64_t offset = 0, uint64_t length = 0, int partial = 0);
    // Bytes from up to (not including) to of v.
    static std::vector<uint8_t> part(const std::vector<uint8_t>& v, size_t from, size_t to);

    TempDir dir;
};

}  // namespace harness
