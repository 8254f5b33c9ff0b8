#include "door/day_clock.h"

#include <cstdio>
#include <ctime>

namespace door {
namespace {

std::tm LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return parts;
}

}  // namespace

int SecondOfDay() {
  std::tm t = LocalNow();
  return t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
}

std::string ClockText() {
  // Read before every line shown: the local time is worked out once a second.
  static std::time_t shownSecond = -1;
  static char text[8];
  if (std::time_t now = std::time(nullptr); now != shownSecond) {
    std::tm t = LocalNow();
    std::snprintf(text, sizeof text, "%02d:%02d", t.tm_hour, t.tm_min);
    shownSecond = now;
  }
  return text;
}

int SecondsSince(int start, int now) {
  return now >= start ? now - start : now + kSecondsPerDay - start;
}

}  // namespace door
