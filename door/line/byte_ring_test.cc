/*
 * Checks that the ring keeps byte order across the end of its storage and stores only what fits.
 */
#include "door/line/byte_ring.h"

#include <gtest/gtest.h>

namespace door::serial {
namespace {

TEST(ByteRingTest, KeepsOrderAcrossTheWrapAndDropsWhenFull) {
  ByteRing ring;
  ASSERT_EQ(ring.Push(std::string(8000, '.')), 8000u);
  ASSERT_EQ(ring.Take(7990).size(), 7990u);
  std::string across;
  for (int i = 0; i < 300; ++i) across.push_back(static_cast<char>('a' + i % 26));
  // The ten dots left begin at index 7990, so 192 of these bytes go in up to the end and 108 at
  // the start.
  EXPECT_EQ(ring.Push(across), 300u);  // runs over the end of the storage
  EXPECT_EQ(ring.Take(10), std::string(10, '.'));
  EXPECT_EQ(ring.Take(1000), across);
  EXPECT_EQ(ring.Count(), 0u);

  EXPECT_EQ(ring.Push(std::string(kRingSize - 1, 'x')), kRingSize - 1);
  EXPECT_EQ(ring.Push("yz"), 1u);  // only the first fits
  EXPECT_EQ(ring.Take(kRingSize).back(), 'y');
}

}  // namespace
}  // namespace door::serial
