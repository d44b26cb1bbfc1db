// The five checksums of files made by checksum_files.sh, against the digests
// md5sum, sha1sum, sha256sum, sha512sum and Python's zlib gave for them; and
// bcrypt.dll loaded only when the first system hasher is made.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/Spans.h"
#include "tools/Checksums.h"
#include "tools/ChecksumsCng.h"

using namespace checksums;

namespace {

// A Unix path reaches Wine through drive Z:.
std::string filesDir() {
    const char* build = std::getenv("VELMOR_BUILD");
    if (!build) return "";
    return std::string(build[0] == '/' ? "Z:" : "") + build + "/checksum-files/";
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// First, before any other test made a hasher.
TEST(Checksums, BcryptLoadsAtTheFirstSystemHasher) {
    EXPECT_EQ(GetModuleHandleA("bcrypt.dll"), nullptr);
    std::unique_ptr<CHasher> sha = makeSystemHasher(Digest::Sha256);
    EXPECT_NE(GetModuleHandleA("bcrypt.dll"), nullptr);
    sha->update(reinterpret_cast<const uint8_t*>("abc"), 3);
    EXPECT_EQ(digestText(sha->finish()), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Checksums, FilesAgainstTheSystemTools) {
    const std::string dir = filesDir();
    ASSERT_FALSE(dir.empty()) << "VELMOR_BUILD is not set";
    std::ifstream list(dir + "digests.txt");
    ASSERT_TRUE(list.good()) << dir << "digests.txt";
    int files = 0;
    for (std::string line; std::getline(list, line);) {
        std::istringstream fields(line);
        std::string name;
        std::vector<std::string> expected(5);
        fields >> name;
        for (std::string& e : expected) fields >> e;
        std::vector<uint8_t> bytes = readFile(dir + name);
        // Spans that are not a multiple of the chunk: chunks end early at
        // every span border.
        for (size_t span : {size_t(100003), size_t(SIZE_MAX)}) {
            SCOPED_TRACE(name + " in spans of " + std::to_string(span));
            CMemorySpans spans(bytes, span);
            std::vector<std::unique_ptr<CHasher>> set = makeChecksumSet();
            std::vector<CHasher*> hashers;
            for (auto& h : set) hashers.push_back(h.get());
            ASSERT_TRUE(hashRange(spans, 0, spans.size(), hashers));
            const char* names[] = {"CRC-32", "MD5", "SHA-1", "SHA-256", "SHA-512"};
            for (size_t i = 0; i < 5; ++i) {
                EXPECT_STREQ(set[i]->name(), names[i]);
                EXPECT_EQ(digestText(set[i]->finish()), expected[i]) << names[i];
            }
        }
        ++files;
    }
    EXPECT_EQ(files, 3);
}
