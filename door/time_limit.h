// The caller's time limit: a warning in each of the minutes 5, 3 and 1,
// and the end of the door when the time is used up.
#ifndef BOARDFOLIO_DOOR_TIME_LIMIT_H_
#define BOARDFOLIO_DOOR_TIME_LIMIT_H_

namespace door {

// Warnings at 5, 3 and 1 minutes left and the end at 0 (uses TimeLeft).
void TimeLimitCheck();

}  // namespace door

#endif  // BOARDFOLIO_DOOR_TIME_LIMIT_H_
