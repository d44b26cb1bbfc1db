// The piece store's bytes read in one call, for the tests that compare them
// whole (others read them by spans or through a save on purpose).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "document/PieceStore.h"

inline std::vector<uint8_t> contents(const CPieceStore& s) {
    std::vector<uint8_t> out(size_t(s.size()));
    EXPECT_EQ(s.read(0, out.size(), out.data()), out.size());
    return out;
}
