// The door's own clock for the caller's time: minutes counted from the
// midnight before the door started, the minutes left until LogoffMinute,
// and the time state (minutes allowed, log-off minute, time left, warning
// level) that the time limit and the chat credit change.
#ifndef BOARDFOLIO_DOOR_DOOR_CLOCK_H_
#define BOARDFOLIO_DOOR_DOOR_CLOCK_H_

#include <ctime>

namespace door {

struct TimeState {
  int MinutesAllowed = 0;
  int LogoffMinute = 0;  // minute of the day the time runs out; may pass 1439
  int TimeLeft = 0;
  int CreditMinutes = 0;
  int WarningLevel = 0;  // 0, 5, 3, 1, or 99 after the end
};

// When the door started.
struct DoorClock {
  bool started = false;
  std::time_t startTime = 0;
  int startSecond = 0;  // second of the day at the start
};

// The caller's time and the door clock of the current session
// (door/session.h).
TimeState& Time();
DoorClock& Clock();

// Minutes until LogoffMinute, never below 0.
//
// LogoffMinute counts minutes from the midnight before the door started, so
// it passes 1439 for a run that crosses midnight. The current minute is
// counted on the same scale: the minute of the day at the start plus the
// time elapsed since (DoorMinute), so time left falls by one a minute across
// midnight (and across a clock change) instead of jumping by a day. A caller
// whose time has run out gets 0, never a day of minutes back.
int MinutesLeft();
// The pure rule behind MinutesLeft.
int MinutesLeftAt(long doorMinute, int logoffMinute);
// Marks the door's start (OpenDoor) and returns the minute of the day.
int StartDoorClock();
// Minutes from the midnight before the start to now; before StartDoorClock,
// the minute of the day.
long DoorMinute();

}  // namespace door

#endif  // BOARDFOLIO_DOOR_DOOR_CLOCK_H_
