#include <gtest/gtest.h>
#include "document/ByteStore.h"
TEST(ByteStoreSmoke, NewStore) { CByteStore s; EXPECT_EQ(s.getSize(), 0xFFFFFFFFu); ASSERT_EQ(s.create(1), 1); EXPECT_EQ(s.getSize(), 1u); }
