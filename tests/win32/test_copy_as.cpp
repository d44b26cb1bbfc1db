// Copy As's Base64 from the system (CryptBinaryToStringA) is the text the
// window-free encoder makes, for every length modulo 3 and every byte value.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/CopyAsSystem.h"
#include "tools/CopyAsText.h"

TEST(CopyAs, SystemBase64IsTheWindowFreeText) {
    EXPECT_EQ(GetModuleHandleA("crypt32.dll"), nullptr);  // loaded at the first call only
    std::vector<uint8_t> bytes(3000);
    uint32_t x = 7;
    for (auto& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = uint8_t(x >> 16);
    }
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 64; ++n) lengths.push_back(n);
    for (size_t n : {size_t(2998), size_t(2999), size_t(3000)}) lengths.push_back(n);
    for (size_t n : lengths) {
        std::string system;
        ASSERT_TRUE(copyas::systemBase64(bytes.data(), n, &system)) << n << " bytes";
        EXPECT_EQ(system, copyas::base64(bytes.data(), n)) << n << " bytes";
        EXPECT_EQ(system.size(), (n + 2) / 3 * 4);
    }
    EXPECT_NE(GetModuleHandleA("crypt32.dll"), nullptr);
    std::vector<uint8_t> every(256);
    for (int i = 0; i < 256; ++i) every[size_t(i)] = uint8_t(255 - i);
    for (size_t start = 0; start < 3; ++start) {
        std::string system;
        ASSERT_TRUE(copyas::systemBase64(every.data() + start, every.size() - start, &system));
        EXPECT_EQ(system, copyas::base64(every.data() + start, every.size() - start));
    }
}
