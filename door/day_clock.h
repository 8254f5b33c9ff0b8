// The time of day as the door counts it: whole seconds since local
// midnight, and the "HH:MM" text shown to callers and on the status line.
#ifndef BOARDFOLIO_DOOR_DAY_CLOCK_H_
#define BOARDFOLIO_DOOR_DAY_CLOCK_H_

#include <string>

namespace door {

inline constexpr int kSecondsPerDay = 86400;

int SecondOfDay();
std::string ClockText();  // "HH:MM"
// Seconds from `start` to `now`, both seconds of the day; a clock that has
// passed midnight since `start` counts on into the next day.
int SecondsSince(int start, int now);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_DAY_CLOCK_H_
