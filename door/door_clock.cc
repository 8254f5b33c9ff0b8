#include "door/door_clock.h"

#include <algorithm>
#include <ctime>

namespace door {
namespace {

int SecondOfDay(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

}  // namespace

int MinutesLeftAt(long doorMinute, int logoffMinute) {
  long left = logoffMinute - doorMinute;
  return left > 0 ? static_cast<int>(left) : 0;
}

int StartDoorClock() {
  DoorClock& clock = Clock();
  clock.startTime = std::time(nullptr);
  clock.startSecond = SecondOfDay(clock.startTime);
  clock.started = true;
  return clock.startSecond / 60;
}

long DoorMinute() {
  const DoorClock& clock = Clock();
  std::time_t now = std::time(nullptr);
  if (!clock.started) return SecondOfDay(now) / 60;
  // Elapsed real time, so that midnight and clock changes do not move it;
  // a clock set backwards counts as no time passing.
  long elapsed = std::max<long>(0, static_cast<long>(now - clock.startTime));
  return (clock.startSecond + elapsed) / 60;
}

int MinutesLeft() {
  return MinutesLeftAt(DoorMinute(), Time().LogoffMinute);
}

}  // namespace door
