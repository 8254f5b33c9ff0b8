/*
 * Compares the built strings byte for byte, with unequal sides, with mirrored sides and with a
 * count of zero.
 */
#include "common/frame.h"

#include <gtest/gtest.h>

namespace bbs {
namespace {

TEST(FrameTest, ShadeFrameRampsUpToTheMiddleAndBackDown) {
  EXPECT_EQ(ShadeFrame({.light = 2, .medium = 1, .dark = 1, .full = 1}, " Menu ",
                       {.light = 1, .medium = 2, .dark = 0, .full = 1}),
            "\xB0\xB0\xB1\xB2\xDB Menu \xDB\xB1\xB1\xB0");
  // Shades left out count 0, so the ramp goes straight from light to dark.
  EXPECT_EQ(ShadeFrame({.light = 1, .dark = 1}, "x"), "\xB0\xB2x\xB2\xB0");
  EXPECT_EQ(DoubleRule(), std::string(79, '\xCD'));
  EXPECT_EQ(Repeat('-', 0), "");
}

}  // namespace
}  // namespace bbs
