// The door's own clock for the caller's time: minutes counted from the
// midnight before the door started, and the minutes left until LogoffMinute.
#ifndef BOARDFOLIO_DOOR_DOOR_CLOCK_H_
#define BOARDFOLIO_DOOR_DOOR_CLOCK_H_

namespace door {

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
