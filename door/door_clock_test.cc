#include "door/door_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <thread>

#include "door/door_state.h"

namespace door {
namespace {

TEST(DoorClockTest, MinutesLeftCountsOnAcrossMidnight) {
  // doorMinute counts from the midnight before the door started.
  const struct {
    long doorMinute;
    int logoff;
    int left;
  } cases[] = {
      {1430, 1450, 20},  // 23:50, log-off ten past midnight
      {1440, 1450, 10},  // midnight
      {1450, 1450, 0},   // 00:10
      {5, 10, 5},        // 00:05
      {5, 4, 0},         // run out: no day of minutes back
      {1500, 1450, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MinutesLeftAt(c.doorMinute, c.logoff), c.left) << c.doorMinute << " " << c.logoff;
  }
}

// Runs only under faketime (its ctest entry starts the clock at 23:59:50
// and runs it ten times fast), so midnight passes within the test.
TEST(MinutesLeftClock, TimeLeftNeverJumpsAtMidnight) {
  if (std::getenv("FAKETIME") == nullptr) GTEST_SKIP() << "needs faketime";
  int start = StartDoorClock();
  ASSERT_EQ(start, 1439);
  Time().LogoffMinute = start + 2;
  EXPECT_EQ(MinutesLeft(), 2);
  for (;;) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    if (local.tm_hour == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(MinutesLeft(), 1);
  Time().LogoffMinute = start;  // ran out at 23:59
  EXPECT_EQ(MinutesLeft(), 0);
}

}  // namespace
}  // namespace door
