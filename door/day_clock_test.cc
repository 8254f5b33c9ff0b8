/*
 * Checks SecondsSince with fixed seconds of the day, so the result does not depend on when the
 * test runs.
 */
#include "door/day_clock.h"

#include <gtest/gtest.h>

namespace door {
namespace {

TEST(DayClockTest, SecondsSinceCountsOnPastMidnight) {
  struct Case {
    int start, now, want;
  } cases[] = {
      {100, 100, 0}, {100, 160, 60}, {86399, 0, 1}, {86340, 180, 240},  // 23:59 to 00:03
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SecondsSince(c.start, c.now), c.want) << c.start << " to " << c.now;
  }
}

}  // namespace
}  // namespace door
