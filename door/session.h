// One run of the door: the caller's record, the caller's line, the time
// allowed and the door clock, the local screen and the sysop's console.
// Door(), Line(), Time(), Screen() and TheConsole() reach the parts of the
// current session, which OpenDoor fills; a unit test starts a fresh one
// with StartFreshSession rather than resetting each part by hand.
#ifndef BOARDFOLIO_DOOR_SESSION_H_
#define BOARDFOLIO_DOOR_SESSION_H_

#include <memory>

#include "door/console.h"
#include "door/door_clock.h"
#include "door/door_state.h"
#include "door/line/caller_line.h"
#include "door/local_screen.h"

namespace door {

struct Session {
  CallerInfo caller;
  CallerLine line;
  TimeState time;
  DoorClock clock;
  LocalScreen screen;
  std::unique_ptr<Console> console;  // null without a sysop's terminal
};

Session& CurrentSession();
// Gives back the current session's line and console and starts a new,
// empty session in its place.
void StartFreshSession();

}  // namespace door

#endif  // BOARDFOLIO_DOOR_SESSION_H_
